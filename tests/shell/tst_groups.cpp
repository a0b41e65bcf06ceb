#include "data/schema/Schema.h"
#include "platform/db/Db.h"
#include "shell/Groups.h"
#include "tests/support/school/School.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

#include <map>
#include <memory>
#include <string>

namespace groups = shell::groups;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QStringList names(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The dealt pupils as "a1 b2 …": each pupil with his group, in the order dealt.
std::string written(const groups::Dealt &dealt)
{
    QStringList out;
    for (const auto &[mat, group] : dealt)
        out << mat + QString::number(group);
    return out.join(QLatin1Char(' ')).toStdString();
}

TEST(GroupDealing, ABandTakesTheRankingsInTurnsAndFlipsEveryTurn)
{
    const struct
    {
        const char *name;
        const char *science;
        const char *physics;
        bool groupOneFirst;
        std::string dealt;
        bool groupOneFirstAfter;
    } cases[] = {
        // Best in 20 to group 1, best left in 30 to group 2, then group 2 first: best left in 20
        // to group 2, the last one in 30 to group 1; the third turn finds both spent.
        {"four pupils in both rankings", "a b c d", "b a d c", true, "a1 b2 c2 d1", false},
        {"the same band with group 2 first", "a b c d", "b a d c", false, "a2 b1 c1 d2", true},
        // Two turns: the second finds both spent, so group 1 is first again.
        {"two pupils", "a b", "a b", true, "a1 b2", true},
        // Pupils with a line in one subject only: the other ranking gives nobody.
        {"science only", "a b c", "", true, "a1 b2 c1", true},
        {"physics only", "", "a b c", true, "a2 b1 c2", true},
        {"a pupil dealt from one ranking drops out of the other", "a b", "a c", true,
         "a1 c2 b2", false},
        {"an empty band still takes one turn", "", "", true, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        groups::Alternation alternation{c.groupOneFirst};
        EXPECT_EQ(written(groups::dealBand(names(c.science), names(c.physics), alternation)),
                  c.dealt);
        EXPECT_EQ(alternation.groupOneFirst, c.groupOneFirstAfter);
    }
}

TEST(GroupDealing, FirstYearsGoInPairsLowestAverageFirst)
{
    const struct
    {
        const char *ranking;
        bool groupOneFirst;
        std::string dealt;
        bool groupOneFirstAfter;
    } cases[] = {
        {"a b c d e", true, "a1 b2 c2 d1 e1", false},
        {"a b c d", true, "a1 b2 c2 d1", false},
        {"a b", false, "a2 b1", false},
        {"", true, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ranking);
        groups::Alternation alternation{c.groupOneFirst};
        EXPECT_EQ(written(groups::dealFirstYears(names(c.ranking), alternation)), c.dealt);
        EXPECT_EQ(alternation.groupOneFirst, c.groupOneFirstAfter);
    }
}

TEST(GroupDealing, PupilsLeftAfterTheBandsGoWhereTheyBalanceTheClass)
{
    // 5 in group 1, 6 in group 2 and two left: the first sees 7 outside group 2 against 6, the
    // second 6 against 7.
    EXPECT_EQ(groups::groupAfterBands(7, 6), 2);
    EXPECT_EQ(groups::groupAfterBands(6, 7), 1);
    EXPECT_EQ(groups::groupAfterBands(6, 6), 1);
    EXPECT_EQ(groups::groupAfterBands(1, 0), 2);
}

const QString boy = u("ذكر");
const QString girl = u("أنثى");
const QString yes = u("نعم");

// A school of 2024-2025 whose year folder 2023-2024 holds last year's grade lines.
class GroupFormationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        school = std::make_unique<testsupport::School>();
        school->setYear(2024);
        previous = school->workDir().filePath(u("2023-2024"));
        schema::createEmptySchool(previous);
        lastYear = std::make_unique<db::Database>(u("LastYear"), previous);
    }
    void TearDown() override
    {
        lastYear.reset();
        school.reset();
    }

    db::Database &database() { return school->database(); }

    QString pupil(const char *mat, int niv, int numClass, const QString &sex,
                  const QVariant &redoublant = u("لا"), const QVariant &madm7 = {})
    {
        return school->addPupil({{"Mat", u(mat)},
                                 {"Niv", niv},
                                 {"NumClass", numClass},
                                 {"Sex", sex},
                                 {"Redoublant", redoublant},
                                 {"Madm7", madm7},
                                 {"Groupe", 0}});
    }
    void lastYearLine(const char *mat, int matiere, const QVariant &ma)
    {
        lastYear->execSql(u("INSERT INTO Note_Lig (Mat, Matiere, MA) VALUES (:m, :s, :a)"),
                          {{u("m"), u(mat)}, {u("s"), matiere}, {u("a"), ma}});
    }
    int groupOf(const char *mat)
    {
        return school->value(u("Eleves"), u("Groupe"), {{"Mat", u(mat)}}).toInt();
    }
    std::map<std::string, int> allGroups()
    {
        std::map<std::string, int> out;
        db::Query rows(&database(), u("SELECT Mat, Groupe FROM Eleves"));
        rows.open();
        for (rows.first(); !rows.eof(); rows.next())
            out[rows.field(0).asString().toStdString()] = int(rows.field(1).asInteger());
        return out;
    }

    std::unique_ptr<testsupport::School> school;
    QString previous;
    std::unique_ptr<db::Database> lastYear;
};

TEST_F(GroupFormationTest, AClassIsBalancedBandByBandThenByCount)
{
    school->addLevel(2, 1);
    school->addClass(2, 1);
    // Four boys repeating, ranked in 20: r1 r2 r3 r4, in 30: r2 r1 r4 r3.
    for (const char *mat : {"r1", "r2", "r3", "r4"})
        pupil(mat, 2, 1, boy, yes);
    const std::pair<const char *, std::pair<double, double>> marks[] = {
        {"r1", {15, 12}}, {"r2", {14, 16}}, {"r3", {13, 9}}, {"r4", {12, 11}}};
    for (const auto &[mat, ma] : marks) {
        lastYearLine(mat, 20, ma.first);
        lastYearLine(mat, 30, ma.second);
    }
    // Two girls: the band of four flipped three times, so group 2 takes the first of them.
    pupil("g1", 2, 1, girl);
    pupil("g2", 2, 1, girl);
    lastYearLine("g1", 20, 10);
    lastYearLine("g2", 20, 11);
    // An empty sex counts with the girls, an empty mark is ranked last.
    pupil("g3", 2, 1, QString());
    lastYearLine("g3", 20, QVariant());
    // New to the school: no line last year, placed after the bands in code order.
    pupil("n1", 2, 1, boy);
    pupil("n2", 2, 1, boy);

    groups::Alternation alternation;
    QList<int> bar;
    const groups::Outcome outcome = groups::formGroups(
        database(), u("2023-2024"), alternation, [&](int value) { bar << value; });
    EXPECT_EQ(outcome.pupils, 9);
    EXPECT_EQ(outcome.afterBands, 2);
    // Boys repeating: r1 to 1, r2 to 2, then (group 2 first) r3 to 2 and r4 to 1; three
    // turns. Every empty band takes one turn, so the girls start with group 2: g2 (11) to 2,
    // g1 to 1, g3 (no mark) to 2. Then 5 outside group 2 (r1 r4 g1 n1 n2) against 4: n1 to 2;
    // n2 sees 4 against 5: to 1.
    const std::map<std::string, int> expected = {{"r1", 1}, {"r2", 2}, {"r3", 2}, {"r4", 1},
                                                 {"g2", 2}, {"g1", 1}, {"g3", 2}, {"n1", 2},
                                                 {"n2", 1}};
    EXPECT_EQ(allGroups(), expected);
    ASSERT_FALSE(bar.isEmpty());
    EXPECT_EQ(bar.first(), 10);
    EXPECT_EQ(bar.last(), 0);
}

TEST_F(GroupFormationTest, TheAlternationIsCarriedFromClassToClassAndLevelToLevel)
{
    school->addLevel(2, 2);
    school->addLevel(3, 1);
    for (int numClass : {1, 2})
        school->addClass(2, numClass);
    school->addClass(3, 1);
    // Every band takes an odd number of turns but a band of two in both rankings (two).
    const std::pair<const char *, std::pair<int, int>> pupils[] = {
        {"a1", {2, 1}}, {"a2", {2, 1}}, {"b1", {2, 2}}, {"b2", {2, 2}}, {"c1", {3, 1}},
        {"c2", {3, 1}}};
    double mark = 19;
    for (const auto &[mat, at] : pupils) {
        pupil(mat, at.first, at.second, at.first == 3 ? girl : boy);
        lastYearLine(mat, 20, mark);
        lastYearLine(mat, 30, mark);
        mark -= 1;
    }
    groups::Alternation alternation;
    groups::formGroups(database(), u("2023-2024"), alternation);
    // 2.1 from group 1 (two empty bands before): a1 to 1, a2 to 2; five turns in all.
    EXPECT_EQ(groupOf("a1"), 1);
    EXPECT_EQ(groupOf("a2"), 2);
    // So 2.2 starts with group 2.
    EXPECT_EQ(groupOf("b1"), 2);
    EXPECT_EQ(groupOf("b2"), 1);
    // And level 3 with group 1, its girls (the fourth band) with group 2.
    EXPECT_EQ(groupOf("c1"), 2);
    EXPECT_EQ(groupOf("c2"), 1);
    // The next formation starts with group 2.
    EXPECT_FALSE(alternation.groupOneFirst);
}

TEST_F(GroupFormationTest, FirstYearsAreDealtFromTheLowestAdmissionAverage)
{
    school->addLevel(1, 1);
    school->addClass(1, 1);
    pupil("p1", 1, 1, boy, u("لا"), 14.5);
    pupil("p2", 1, 1, boy, u("لا"), 9.25);
    pupil("p3", 1, 1, boy, u("لا"), 12);
    pupil("p4", 1, 1, boy, u("لا"), QVariant());
    pupil("p5", 1, 1, girl, yes, 11);
    // No year folder is needed when only level 1 has classes.
    QDir(previous).removeRecursively();
    groups::Alternation alternation;
    groups::formGroups(database(), u("2023-2024"), alternation);
    // Boys repeating: none (one turn); girls repeating: p5 alone (group 2 first); boys: p4
    // (empty, lowest), p2, p3, p1 from group 1 first.
    const std::map<std::string, int> expected = {
        {"p5", 2}, {"p4", 1}, {"p2", 2}, {"p3", 2}, {"p1", 1}};
    EXPECT_EQ(allGroups(), expected);
}

TEST_F(GroupFormationTest, WithoutLastYearsGradeLinesNothingChanges)
{
    school->addLevel(1, 1);
    school->addLevel(2, 1);
    school->addClass(1, 1);
    school->addClass(2, 1);
    pupil("p1", 1, 1, boy);
    pupil("q1", 2, 1, boy);
    database().execSql(u("UPDATE Eleves SET Groupe = 2"));
    const struct
    {
        const char *name;
        std::function<void()> damage;
    } cases[] = {
        {"no year folder", [&] { QDir(previous).removeRecursively(); }},
        {"a year folder without grade lines",
         [&] {
             schema::createEmptySchool(previous);
             lastYear->execSql(u("DROP TABLE Note_Lig"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        lastYear->close();
        c.damage();
        groups::Alternation alternation;
        QList<int> bar;
        try {
            groups::formGroups(database(), u("2023-2024"), alternation,
                               [&](int value) { bar << value; });
            ADD_FAILURE() << "formed without last year's grade lines";
        } catch (const db::Error &error) {
            EXPECT_TRUE(error.message().contains(u("تعذر قراءة نقاط السنة الدراسية الماضية")))
                << error.message().toStdString();
        }
        EXPECT_EQ(groupOf("p1"), 2);
        EXPECT_EQ(groupOf("q1"), 2);
        EXPECT_TRUE(alternation.groupOneFirst);
        ASSERT_FALSE(bar.isEmpty());
        EXPECT_EQ(bar.last(), 0);
    }
}

} // namespace
