/*
 * Checks how pupils are shared out among the classes of a level, first on plain lists and then on
 * a school's database. Grade averages become one ranking per subject, the rankings are dealt band
 * by band, and the class number reached is written to the pupil, his results sheet and his grade
 * lines. Incoming first years wait in Eleves7, are dealt by admission average, and move to Eleves
 * when the registration gives them their final codes. Database tests also check that a failed run
 * changes nothing.
 */
#include "platform/db/Db.h"
#include "shell/ClassFormation.h"
#include "tests/support/school/School.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace formation = shell::formation;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Empty parts are skipped so that an empty text gives an empty ranking and not a ranking of one
// pupil without a name.
QStringList names(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Rankings written as texts of pupil names, best first, in the order of the six subjects.
formation::Rankings rankings(std::initializer_list<const char *> lists)
{
    // The lists fill the slots from the first on, so a subject without pupils still needs its
    // empty text, or the later lists would slide into the wrong subject.
    formation::Rankings out;
    size_t i = 0;
    for (const char *list : lists)
        out[i++] = names(list);
    return out;
}

// A hash has no fixed order; the map gives one, and its plain strings can be printed when a
// comparison fails.
std::map<std::string, int> sorted(const QHash<QString, int> &dealt)
{
    std::map<std::string, int> out;
    for (auto it = dealt.cbegin(); it != dealt.cend(); ++it)
        out[it.key().toStdString()] = it.value();
    return out;
}

struct BandCase
{
    const char *name;
    int classes;
    formation::Rankings rankings;
    // The maps are compared whole, so a pupil missing here must not be dealt at all.
    std::map<std::string, int> expected;
};

// One pass gives each class at most one pupil from one subject's ranking, and a pupil once dealt
// is passed over in the other rankings. With five classes and a, b and c ranked first in three
// subjects, pass 1 goes upwards and puts a in class 1, pass 2 comes down from class 5 with b, and
// pass 3 goes upwards again with c in class 1.
TEST(ClassDealing, BandsAreDealtInSnakeOrderOverTheSixRankings)
{
    const BandCase cases[] = {
        // Pass 1: three best in mathematics to 1, 2, 3; pass 2: three best left in sciences
        // to 3, 2, 1; pass 3: the last one to 1, and every ranking is spent.
        {"seven pupils, three classes",
         3,
         rankings({"a b c d e f g", "g f e d c b a", "a b c d e f g", "a b c d e f g",
                   "a b c d e f g", "a b c d e f g"}),
         {{"a", 1}, {"b", 2}, {"c", 3}, {"g", 3}, {"f", 2}, {"e", 1}, {"d", 1}}},
        // Only mathematics: passes 1 (upwards) and 7 (downwards) of each round deal.
        {"one subject only",
         2,
         rankings({"a b c d e f g h", "", "", "", "", ""}),
         {{"a", 1}, {"b", 2}, {"c", 2}, {"d", 1}, {"e", 1}, {"f", 2}, {"g", 2}, {"h", 1}}},
        // Every pass deals a different subject: French (pass 5) upwards, English (pass 6)
        // downwards, mathematics again (pass 7) downwards.
        {"pupils ranked in one subject each",
         2,
         rankings({"a b c", "", "", "", "f g", "h"}),
         {{"a", 1}, {"b", 2}, {"f", 1}, {"g", 2}, {"h", 2}, {"c", 2}}},
        {"a single class takes everyone",
         1,
         rankings({"a b", "c", "", "d", "", "e"}),
         {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}}},
        {"a band with no pupils", 3, rankings({"", "", "", "", "", ""}), {}},
        // A list exactly as long as the classes is not spent by that pass.
        {"as many pupils as classes", 3, rankings({"a b c", "", "", "", "", ""}),
         {{"a", 1}, {"b", 2}, {"c", 3}}},
        {"more classes than pupils", 5, rankings({"a", "b", "c", "", "", ""}),
         {{"a", 1}, {"b", 5}, {"c", 1}}},
        {"no class", 0, rankings({"a b", "", "", "", "", ""}), {}},
    };
    for (const BandCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sorted(formation::dealBand(c.rankings, c.classes)), c.expected);
    }
}

// The result holds one class number per pupil in ranking order. The class at each end is used
// twice running as the direction turns: 5 pupils over 2 classes give 1, 2, 2, 1, 1. Without
// classes the list is empty, not filled with zeros.
TEST(ClassDealing, FirstYearsAreDealtInTurns)
{
    const struct
    {
        int count;
        int classes;
        QList<int> expected;
    } cases[] = {
        {10, 4, {1, 2, 3, 4, 4, 3, 2, 1, 1, 2}},
        {3, 1, {1, 1, 1}},
        {5, 2, {1, 2, 2, 1, 1}},
        {0, 3, {}},
        {4, 0, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formation::dealInTurns(c.count, c.classes), c.expected) << c.count << c.classes;
}

const QString boy = u("ذكر");
const QString girl = u("أنثى");
const QString yes = u("نعم");

class ClassFormationTest : public testing::Test
{
protected:
    void SetUp() override { school = std::make_unique<testsupport::School>(); }

    db::Database &database() { return school->database(); }

    // A pupil of the level, in class 5 of the old year, with yearly averages by subject.
    QString pupil(int niv, const QVariant &sex, const QVariant &redoublant,
                  const QList<std::pair<int, QVariant>> &averages)
    {
        // The levels formed in these tests have at most four classes, so a pupil found in class 5
        // afterwards was not touched or was put back.
        const QString mat = school->addPupil(
            {{"Niv", niv}, {"NumClass", 5}, {"Sex", sex}, {"Redoublant", redoublant}});
        // An empty average still makes a grade line, which is not the same as having no line in
        // the subject: the first is ranked last, the second not at all.
        for (const auto &[matiere, ma] : averages)
            school->addGradeLine(mat, matiere, {{"MA", ma}});
        return mat;
    }

    // A null class also reads as 0 here, so a test that must tell the two apart has to look at the
    // value itself.
    int classOf(const QString &mat)
    {
        return school->value(u("Eleves"), u("NumClass"), {{"Mat", mat}}).toInt();
    }

    std::unique_ptr<testsupport::School> school;
};

TEST_F(ClassFormationTest, ALevelIsDealtBandByBandAndItsRecordsFollow)
{
    school->addLevel(2, 2);
    // Boys repeating, girls repeating, boys, girls (an empty sex counts with the girls).
    const QString b1 = pupil(2, boy, yes, {{10, 15}});
    const QString b2 = pupil(2, boy, yes, {{10, 12}});
    const QString g1 = pupil(2, girl, yes, {{10, 10}});
    const QString b3 = pupil(2, boy, u("لا"), {{10, 18}, {20, 10}});
    const QString b4 = pupil(2, boy, u("لا"), {{10, 17}, {20, 5}});
    const QString b5 = pupil(2, boy, QVariant(), {{10, 9}, {20, 19}});
    const QString g2 = pupil(2, girl, u("لا"), {{10, 14}});
    // With 16 this pupil comes before g2 with 14. They get classes 1 and 2 only if they share a
    // band; in bands of their own both would start at class 1.
    const QString g4 = pupil(2, QVariant(), QVariant(), {{10, 16}});
    // Ranked in no main subject: stays out of every class.
    const QString g3 = pupil(2, girl, u("لا"), {{80, 20}});
    // Another level is left alone.
    const QString other = pupil(3, boy, u("لا"), {{10, 11}});
    school->addResultsSheet(b5);
    school->addResultsSheet(g3);

    const formation::Outcome outcome = formation::formLevel(database(), 2);
    EXPECT_EQ(outcome.classes, 2);
    // The unplaced pupil is counted among the nine; the pupil of level 3 is not.
    EXPECT_EQ(outcome.pupils, 9);
    EXPECT_EQ(outcome.unplaced, 1);
    EXPECT_EQ(outcome.firstYears, 0);

    // Each band starts again at class 1. Repeating boys: b1 (15) to 1, b2 (12) to 2. Repeating
    // girls: g1 to 1. Boys: b3 (18) to 1 and b4 (17) to 2, then a pass coming down from class 2
    // gives b5 class 2. Girls: g4 to 1, g2 to 2.
    const std::pair<QString, int> expected[] = {{b1, 1}, {b2, 2}, {g1, 1}, {b3, 1}, {b4, 2},
                                                {b5, 2}, {g4, 1}, {g2, 2}, {g3, 0}, {other, 5}};
    for (const auto &[mat, numClass] : expected)
        EXPECT_EQ(classOf(mat), numClass) << mat.toStdString();
    EXPECT_EQ(school->value(u("Notes"), u("NumClass"), {{"Mat", b5}}).toInt(), 2);
    EXPECT_EQ(school->value(u("Notes"), u("NumClass"), {{"Mat", g3}}).toInt(), 0);
    EXPECT_EQ(school->count(u("Note_Lig"), {{"Mat", b5}, {"NumClass", 2}}), 2);
    EXPECT_EQ(school->count(u("Note_Lig"), {{"Mat", other}, {"NumClass", 5}}), 1);
}

// Every pupil of the level is taken out of his class, also one whose class is empty: unranked,
// he ends in class 0 with his results record and grade lines; a ranked one is dealt.
TEST_F(ClassFormationTest, APupilWithoutAClassIsTakenOutToo)
{
    school->addLevel(2, 2);
    // In SQL a comparison with null is not true, so a condition such as NumClass <> 0 would leave
    // these rows out; the sheet and the grade line are made null for the same reason.
    const QString unranked = school->addPupil({{"Niv", 2}, {"NumClass", QVariant()}});
    school->addResultsSheet(unranked, {{"NumClass", QVariant()}});
    school->addGradeLine(unranked, 80, {{"NumClass", QVariant()}, {"MA", 11}});
    const QString ranked = school->addPupil({{"Niv", 2}, {"NumClass", QVariant()}});
    school->addGradeLine(ranked, 10, {{"MA", 13}});

    const formation::Outcome outcome = formation::formLevel(database(), 2);
    EXPECT_EQ(outcome.unplaced, 1);
    const struct
    {
        const char *table;
        const QString &mat;
        QVariant numClass;
    } cases[] = {{"Eleves", unranked, 0}, {"Notes", unranked, 0}, {"Note_Lig", unranked, 0},
                 {"Eleves", ranked, 1}, {"Note_Lig", ranked, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        const QVariant numClass =
            school->value(u(c.table), u("NumClass"), {{"Mat", c.mat}});
        // Needed beside the number check, because a null left in place would also read as the
        // expected 0.
        EXPECT_FALSE(numClass.isNull());
        EXPECT_EQ(numClass.toInt(), c.numClass.toInt());
    }
}

TEST_F(ClassFormationTest, EqualAveragesGoByCodeAndAnEmptyAverageComesLast)
{
    school->addLevel(3, 2);
    const QString first = pupil(3, boy, u("لا"), {{10, 12}});
    const QString empty = pupil(3, boy, u("لا"), {{10, QVariant()}});
    const QString third = pupil(3, boy, u("لا"), {{10, 12}});

    formation::formLevel(database(), 3);
    // Pass 1 deals the two averages of 12 to classes 1 and 2; pass 7 comes down from class 2.
    EXPECT_EQ(classOf(first), 1);
    EXPECT_EQ(classOf(third), 2);
    EXPECT_EQ(classOf(empty), 2);
}

TEST_F(ClassFormationTest, FormingALevelTwiceGivesTheSameClasses)
{
    school->addLevel(2, 3);
    QStringList pupils;
    for (int i = 0; i < 14; ++i) {
        // The averages repeat on purpose: 8 + i % 7 gives each value from 8 to 14 twice, and
        // subject 40 is the same for everyone, so an unsettled order among equals could differ
        // between the runs. The marks make bands of 1, 2, 6 and 5 pupils.
        pupils << pupil(2, i % 2 ? boy : girl, i % 5 ? u("لا") : yes,
                        {{10, 8 + i % 7}, {20, 20 - i}, {40, 10}, {70, 5 + i % 3}});
    }
    formation::formLevel(database(), 2);
    QList<int> once;
    for (const QString &mat : pupils)
        once << classOf(mat);
    // The second run starts from the classes of the first and no longer from class 5, so the old
    // class must not influence the dealing.
    formation::formLevel(database(), 2);
    QList<int> twice;
    for (const QString &mat : pupils)
        twice << classOf(mat);
    EXPECT_EQ(once, twice);
    EXPECT_FALSE(once.contains(0));
    // 14 pupils over 3 classes is 4 each with 2 left over.
    for (int c = 1; c <= 3; ++c)
        EXPECT_GE(once.count(c), 4) << c;
}

TEST_F(ClassFormationTest, ALevelWithoutClassesIsLeftAsItWas)
{
    school->addLevel(2, 0);
    const QString two = pupil(2, boy, u("لا"), {{10, 12}});
    const QString four = pupil(4, boy, u("لا"), {{10, 12}});
    school->insert(u("Eleves7"), {{"Mat", "P1"}, {"Sex", boy}, {"NumClass", 3}});

    EXPECT_EQ(formation::formLevel(database(), 2).classes, 0);
    // Level 4 has no row at all.
    EXPECT_EQ(formation::formLevel(database(), 4).classes, 0);
    EXPECT_EQ(classOf(two), 5);
    EXPECT_EQ(classOf(four), 5);
    // Level 1 also places the first years of Eleves7, so the pupil waiting there must keep class 3
    // when there is no class to deal to.
    school->addLevel(1, 0);
    EXPECT_EQ(formation::formLevel(database(), 1).classes, 0);
    EXPECT_EQ(school->value(u("Eleves7"), u("NumClass"), {{"Mat", "P1"}}).toInt(), 3);
}

TEST_F(ClassFormationTest, AFailureLeavesEveryPupilInHisClass)
{
    school->addLevel(2, 2);
    const QString a = pupil(2, boy, u("لا"), {{10, 12}});
    const QString b = pupil(2, girl, u("لا"), {{10, 14}});
    school->addResultsSheet(b);
    // A table that cannot be written, near the end of the run.
    database().execSql(u("CREATE TRIGGER refuse BEFORE UPDATE ON Note_Lig"
                         " BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    // RAISE(ABORT) undoes just the statement that failed. Finding class 5 again in Eleves and
    // Notes therefore shows that the whole run is one transaction, rolled back when the error
    // leaves it.
    EXPECT_THROW(formation::formLevel(database(), 2), db::Error);
    EXPECT_EQ(classOf(a), 5);
    EXPECT_EQ(classOf(b), 5);
    EXPECT_EQ(school->value(u("Notes"), u("NumClass"), {{"Mat", b}}).toInt(), 5);
}

TEST_F(ClassFormationTest, LevelOnePlacesTheIncomingFirstYears)
{
    school->addLevel(1, 4);
    const QString repeater = pupil(1, boy, yes, {{10, 9}});
    // Ten boys, entered out of order; their admission averages deal them.
    const double averages[] = {13, 19, 11, 17, 15, 10, 18, 12, 16, 14};
    for (int i = 0; i < 10; ++i) {
        // Level 0 and class 9 are values the run cannot give, so a row it missed would show.
        school->insert(u("Eleves7"), {{"Mat", QStringLiteral("B%1").arg(i)},
                                      {"Sex", boy},
                                      {"Madm7", averages[i]},
                                      {"Niv", 0},
                                      {"NumClass", 9}});
    }
    school->insert(u("Eleves7"), {{"Mat", "G1"}, {"Sex", girl}, {"Madm7", 12}});
    school->insert(u("Eleves7"), {{"Mat", "G2"}, {"Sex", girl}});
    school->insert(u("Eleves7"), {{"Mat", "G3"}, {"Sex", girl}, {"Madm7", 15}});

    const formation::Outcome outcome = formation::formLevel(database(), 1);
    EXPECT_EQ(outcome.firstYears, 13);
    EXPECT_EQ(classOf(repeater), 1);

    // Boys by average 19 down to 10: classes 1, 2, 3, 4, 4, 3, 2, 1, 1, 2.
    const std::map<double, int> boys = {{19, 1}, {18, 2}, {17, 3}, {16, 4}, {15, 4},
                                        {14, 3}, {13, 2}, {12, 1}, {11, 1}, {10, 2}};
    for (int i = 0; i < 10; ++i) {
        const testsupport::Row row{{"Mat", QStringLiteral("B%1").arg(i)}};
        EXPECT_EQ(school->value(u("Eleves7"), u("NumClass"), row).toInt(),
                  boys.at(averages[i]))
            << averages[i];
        EXPECT_EQ(school->value(u("Eleves7"), u("Niv"), row).toInt(), 1);
    }
    // The girls start again at class 1; no average comes last.
    const std::pair<const char *, int> girls[] = {{"G3", 1}, {"G1", 2}, {"G2", 3}};
    for (const auto &[mat, numClass] : girls)
        EXPECT_EQ(school->value(u("Eleves7"), u("NumClass"), {{"Mat", mat}}).toInt(), numClass)
            << mat;
}

TEST_F(ClassFormationTest, TheFinalRegistrationNumbersAndMovesTheFirstYears)
{
    school->addLevel(1, 2);
    const QString old = school->addPupil({{"Niv", 2}, {"Redoublant", QVariant()}});
    // The three are entered in neither the order of their final numbers nor that of their old
    // codes. The class decides first: this pupil of class 2 is entered first and still becomes
    // number 3, after both pupils of class 1.
    school->insert(u("Eleves7"), {{"Mat", "X9"}, {"Niv", 1}, {"NumClass", 2}, {"Nom", u("باهي")},
                                  {"Sex", boy}, {"Sys", 2}, {"Madm7", 14.5},
                                  {"n_secur", "1234"}});
    school->insert(u("Eleves7"), {{"Mat", "X1"}, {"Niv", 1}, {"NumClass", 1}, {"Nom", u("تومي")},
                                  {"Sex", girl}, {"Redoublant", yes}});
    school->insert(u("Eleves7"), {{"Mat", "X5"}, {"Niv", 1}, {"NumClass", 1}, {"Nom", u("أحمد")},
                                  {"Prenom", u("علي")}, {"Sex", boy}});

    // The year passed is 2021, and the codes given start with 23.
    EXPECT_EQ(formation::registerFirstYears(database(), 2021), 3);
    EXPECT_EQ(school->count(u("Eleves7")), 0);
    EXPECT_EQ(school->count(u("Eleves")), 4);
    const struct
    {
        const char *mat;
        int num;
        const char *nom;
        int numClass;
        // A Sys of 2 is carried over, while the two pupils entered without one get 1. The repeater
        // mark works alike: "yes" is kept and an empty one becomes "no".
        int sys;
        const char *redoublant;
    } expected[] = {{"23/1", 1, "أحمد", 1, 1, "لا"},
                    {"23/2", 2, "تومي", 1, 1, "نعم"},
                    {"23/3", 3, "باهي", 2, 2, "لا"}};
    for (const auto &e : expected) {
        SCOPED_TRACE(e.mat);
        const testsupport::Row row{{"Mat", QString::fromLatin1(e.mat)}};
        EXPECT_EQ(school->value(u("Eleves"), u("Num"), row).toInt(), e.num);
        EXPECT_EQ(school->value(u("Eleves"), u("Nom"), row).toString(), u(e.nom));
        EXPECT_EQ(school->value(u("Eleves"), u("NumClass"), row).toInt(), e.numClass);
        EXPECT_EQ(school->value(u("Eleves"), u("Sys"), row).toInt(), e.sys);
        EXPECT_EQ(school->value(u("Eleves"), u("Redoublant"), row).toString(), u(e.redoublant));
        EXPECT_EQ(school->value(u("Eleves"), u("Disponse"), row).toString(), u("لا"));
    }
    EXPECT_DOUBLE_EQ(school->value(u("Eleves"), u("Madm7"), {{"Mat", "23/3"}}).toDouble(), 14.5);
    // Only the fields the registration hands over.
    EXPECT_TRUE(school->value(u("Eleves"), u("n_secur"), {{"Mat", "23/3"}}).isNull());
    // Every pupil's empty repeater mark.
    EXPECT_EQ(school->value(u("Eleves"), u("Redoublant"), {{"Mat", old}}).toString(), u("لا"));
}

TEST_F(ClassFormationTest, ACodeAlreadyGivenStopsTheRegistrationWithNothingChanged)
{
    // The two waiting pupils would become 23/1 and 23/2. The first code is free and the second is
    // taken by this pupil, so the registration fails halfway and has to take back what it did for
    // the first.
    school->addPupil({{"Mat", "23/2"}, {"Niv", 2}});
    school->insert(u("Eleves7"), {{"Mat", "X1"}, {"Niv", 1}, {"NumClass", 1}, {"Nom", u("أ")}});
    school->insert(u("Eleves7"), {{"Mat", "X2"}, {"Niv", 1}, {"NumClass", 1}, {"Nom", u("ب")}});

    EXPECT_THROW(formation::registerFirstYears(database(), 2021), db::Error);
    EXPECT_EQ(school->count(u("Eleves")), 1);
    EXPECT_EQ(school->count(u("Eleves7")), 2);
    EXPECT_EQ(school->count(u("Eleves7"), {{"Mat", "X1"}}), 1);
    EXPECT_EQ(school->count(u("Eleves7"), {{"Mat", "X2"}}), 1);
}

TEST_F(ClassFormationTest, TheRegistrationRefusesAYearThatIsNoYear)
{
    school->insert(u("Eleves7"), {{"Mat", "X1"}, {"Niv", 1}, {"NumClass", 1}});
    // Too few digits is not the only ground for refusal: 9998 has four and is refused too. The
    // waiting pupil must still be there after each attempt.
    for (int ann2 : {0, 99, 9998}) {
        EXPECT_THROW(formation::registerFirstYears(database(), ann2), db::Error) << ann2;
        EXPECT_EQ(school->count(u("Eleves7"), {{"Mat", "X1"}}), 1);
    }
}

} // namespace
