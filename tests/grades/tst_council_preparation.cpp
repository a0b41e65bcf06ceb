// The class-council preparation of a level: stored averages, remarks, distinctions, the
// eliminatory downgrade, decisions, orientation proposals, ranks, the scale reseed, and one
// transaction for the whole.
#include "grades/CouncilPreparation.h"
#include "grades/SubjectPreparation.h"
#include "tests/grades/CouncilTest.h"

#include <stdexcept>

namespace {

using grades::CouncilOptions;

// One row of the distinction scale: num is the distinction given to an average between from and
// to.
struct ScaleSeed
{
    int num;
    double from;
    double to;
};

// Adds the remark labels and a few readers to the council fixture. The level-wide tests share one
// path: levels, classes and pupils with marks go into the database, start() puts the data module
// on a level, the council runs, and the results are read back pupil by pupil. Expected lists
// follow the order in which the pupils were created, so inserting a pupil in the middle shifts the
// lists of that test.
class CouncilPreparationTest : public CouncilTest
{
protected:
    void SetUp() override
    {
        CouncilTest::SetUp();
        for (const auto &[code, label] : {std::pair{1, "ممتاز"}, std::pair{2, "جيد جدا"},
                                          std::pair{3, "جيد"}, std::pair{5, "مقبول"},
                                          std::pair{7, "ضعيف"}, std::pair{8, "ضعيف جدا"}})
            school->insert(u("Observat"), {{"Num", code}, {"Label", u(label)}});
    }

    // Builds a fresh preparation for each run and checks first that the grade tables are free. A
    // failed assertion here ends only this helper, and the test goes on.
    void runCouncil(const CouncilOptions &options, const grades::CouncilProgress &progress = {})
    {
        grades::CouncilPreparation council(*Data1);
        ASSERT_TRUE(council.gradeTablesFree());
        council.run(options, progress);
    }
    // One value per pupil, in the order of mats; a null reads as the word empty.
    QStringList sheets(const QStringList &mats, const char *field)
    {
        QStringList values;
        for (const QString &mat : mats)
            values << text(sheet(mat, u(field)));
        return values;
    }
    QStringList lineValues(const QStringList &mats, int subject, const char *field)
    {
        QStringList values;
        for (const QString &mat : mats)
            values << text(line(mat, subject, u(field)));
        return values;
    }
    // A column name cannot be a bound parameter, so it is put into the statement and only the
    // value is bound. This writes to the database directly: a data module already open has to
    // refresh Prefers to see it.
    void setPrefers(const testsupport::Row &fields)
    {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            school->database().execSql(QStringLiteral("UPDATE Prefers SET \"%1\" = :v")
                                           .arg(it.key()),
                                       {{"v", it.value()}});
        }
    }
};

} // namespace

// A pupil born after the reference date gets code 2, one born on it or before gets 3. The
// reference lies sixteen years back: 31 December 2008 from the first year of 2024-2025, or 31
// August 2009 from the second when the last argument is 20.
TEST(CouncilRules, AgeReferenceAndCode)
{
    // School year 2024-2025.
    EXPECT_EQ(grades::councilAgeReference(2024, 2025, 10), QDate(2008, 12, 31));
    EXPECT_EQ(grades::councilAgeReference(2024, 2025, 0), QDate(2008, 12, 31));
    EXPECT_EQ(grades::councilAgeReference(2024, 2025, 20), QDate(2009, 8, 31));
    struct Case
    {
        const char *ness;
        QDate date;
        data::Value year;
        int anim;
        int code;
    };
    // The date counts only when ness is D, and then a missing date gives 3 without falling back on
    // the year. Otherwise the year alone decides against 2024 - 16 = 2008, which itself still
    // gives 2, unlike a full date of 31 December 2008.
    const Case cases[] = {
        {"D", {2009, 1, 1}, 2009.0, 10, 2},
        {"D", {2008, 12, 31}, 2008.0, 10, 3}, // born on the reference date
        {"D", {2009, 3, 1}, 2009.0, 10, 2},
        {"D", {2009, 3, 1}, 2009.0, 20, 3},   // by school entry, 31 August 2009
        {"D", {2009, 9, 1}, 2009.0, 20, 2},
        {"D", {}, 2010.0, 10, 3},             // a full date announced but missing
        {"", {}, 2008.0, 10, 2},              // only the year: 2024 - 16 and later
        {"", {}, 2007.0, 10, 3},
        {"A", {2012, 1, 1}, 2007.0, 20, 3},   // the year rule whatever the date says
        {"", {}, {}, 10, 3},
    };
    for (const Case &c : cases) {
        data::Birth birth;
        birth.ness = QString::fromUtf8(c.ness);
        birth.date = c.date;
        birth.year = c.year;
        EXPECT_EQ(grades::ageCode(birth, grades::councilAgeReference(2024, 2025, c.anim), 2024),
                  c.code)
            << c.ness << " " << c.date.toString().toStdString() << " anim " << c.anim;
    }
}

// The plain rules behind the level-wide runs, taken at their limits. Levels 1 to 3 are judged on
// the yearly average, level 4 on the certificate and admission averages; where nothing promotes, a
// 33 already given is kept before the age code is used.
TEST(CouncilRules, DecisionsStreamsAndDowngrade)
{
    const data::Value none;
    struct Decision
    {
        int current, level;
        data::Value year, certificate, admission;
        int age, expected;
    };
    const Decision decisions[] = {
        {0, 2, 12.0, none, none, 2, 1},
        {0, 1, 10.0, none, none, 3, 1},
        {0, 3, 9.99, none, none, 3, 3},
        {33, 2, 9.5, none, none, 2, 33},
        {33, 2, 12.0, none, none, 2, 1},
        {1, 2, 9.5, none, none, 2, 2},      // a promotion is not kept below 10
        {1, 4, 19.0, 0.0, 9.5, 3, 3},       // the results rule's 9 is not the council's 10
        {0, 4, 8.0, 10.5, 10.5, 2, 1},
        {0, 4, 8.0, 9.0, 10.0, 2, 1},
        {33, 4, 8.0, 9.0, 9.99, 2, 33},
        {5, 5, 15.0, none, none, 2, 5},     // other levels keep theirs
    };
    for (const Decision &c : decisions) {
        EXPECT_EQ(grades::councilDecision(c.current, c.level, c.year, c.certificate,
                                          c.admission, c.age),
                  c.expected)
            << c.current << " level " << c.level;
    }

    struct Stream
    {
        data::Value a, b, sciences, letters;
        int preliminary, final;
    };
    // preliminary: terms 1 and 2; final: certificate and yearly average.
    const Stream streams[] = {
        {10.0, 10.0, 12.0, 12.0, 12, 12},
        {12.0, 8.0, 11.0, 12.0, 11, 11},
        {11.0, 8.99, 14.0, 9.0, 2, 12},
        {none, none, 14.0, 9.0, 2, 2},
        {9.0, 9.0, 14.0, 9.0, 2, 2},
    };
    for (const Stream &c : streams) {
        EXPECT_EQ(grades::preliminaryStream(c.a, c.b, c.sciences, c.letters, 2), c.preliminary);
        EXPECT_EQ(grades::finalStream(c.a, c.b, c.sciences, c.letters, 2), c.final);
    }

    const int downgrades[][2] = {{7, 6}, {4, 3}, {3, 3}, {1, 1}, {0, 0}};
    for (const auto &c : downgrades)
        EXPECT_EQ(grades::downgraded(c[0]), c[1]);
}

TEST_F(CouncilPreparationTest, ATermOfALevel)
{
    school->addLevel(2, 1);
    school->addLevel(3, 1);
    school->addClass(2, 1);
    school->addClass(3, 1);
    // Each entry is the subject, its coefficient and the marks of terms 1 to 3. The fifth pupil
    // differs between subjects: (12.25 x 3 + 11 x 2) / 5 = 58.75 / 5 = 11.75.
    const QStringList mats = {
        pupil(2, 1, {{10, 3, 15.5, {}, {}}, {40, 2, 15.5, {}, {}}}),
        pupil(2, 1, {{10, 3, 12.25, {}, {}}, {40, 2, 12.25, {}, {}}}),
        pupil(2, 1, {{10, 3, 8.5, {}, {}}, {40, 2, 8.5, {}, {}}}),
        pupil(2, 1, {{10, 3, 18.0, {}, {}}, {40, 2, 18.0, {}, {}}}),
        pupil(2, 1, {{10, 3, 12.25, {}, {}}, {40, 2, 11.0, {}, {}}}),
    };
    const QString otherLevel = pupil(3, 1, {{10, 3, 15.0, {}, {}}});
    start(2);
    const QString current = Data1->eleves.field(u("Mat")).asString();

    CouncilOptions options;
    options.term = 1;
    options.subjectRemarks = true;
    options.councilRemarks = true;
    options.distinctions = true;
    QList<QPair<int, int>> steps;
    runCouncil(options, [&](int done, int total) { steps << qMakePair(done, total); });

    // The stored averages of the lines and of the sheets.
    EXPECT_EQ(lineValues(mats, 10, "M1"),
              (QStringList{"15.5", "12.25", "8.5", "18", "12.25"}));
    EXPECT_EQ(sheets(mats, "M1"), (QStringList{"15.5", "12.25", "8.5", "18", "11.75"}));
    // The scale: distinctions and remarks of the term.
    EXPECT_EQ(sheets(mats, "N_Ijaza1"), (QStringList{"6", "4", "2", "7", "3"}));
    EXPECT_EQ(sheets(mats, "N_ObsConsProf1"), (QStringList{"2", "3", "7", "1", "5"}));
    EXPECT_EQ(sheets(mats, "N_ObsConseillé1"), (QStringList{"2", "3", "7", "1", "5"}));
    EXPECT_EQ(lineValues(mats, 40, "N_Obs1"), (QStringList{"2", "3", "7", "1", "5"}));
    EXPECT_EQ(lineValues(mats, 40, "Obs1"),
              (QStringList{u("جيد جدا"), u("جيد"), u("ضعيف"), u("ممتاز"), u("مقبول")}));
    // Ranks in the class, the level and each subject.
    EXPECT_EQ(sheets(mats, "PosT1"), (QStringList{"2", "3", "5", "1", "4"}));
    EXPECT_EQ(sheets(mats, "PosA1"), (QStringList{"2", "3", "5", "1", "4"}));
    // Two pupils tie at 12.25 in subject 10: both are third, and the 8.5 that follows is fifth
    // because rank 4 is skipped.
    EXPECT_EQ(lineValues(mats, 10, "P"), (QStringList{"2", "3", "5", "1", "3"}));
    EXPECT_EQ(lineValues(mats, 40, "P"), (QStringList{"2", "3", "5", "1", "4"}));

    // Another level is left alone.
    EXPECT_TRUE(line(otherLevel, 10, u("M1")).isNull());
    EXPECT_EQ(sheet(otherLevel, u("N_Ijaza1")).toInt(), 0);
    EXPECT_TRUE(sheet(otherLevel, u("PosT1")).isNull());

    // Progress by grade line of the class, then reset.
    ASSERT_FALSE(steps.isEmpty());
    // Five pupils with two grade lines each make the total of 10.
    EXPECT_EQ(steps.first(), qMakePair(0, 10));
    EXPECT_TRUE(steps.contains(qMakePair(10, 10)));
    EXPECT_EQ(steps.last(), qMakePair(0, 0));
    // The window finds the data module where it was.
    EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), current);
    EXPECT_EQ(Data1->Divs.field(u("Niv")).asInteger(), 2);
    EXPECT_TRUE(Data1->Divs.filter().isEmpty());
    EXPECT_TRUE(Data1->Note_Lig.isActive());
    EXPECT_EQ(Data1->Notes.field(u("N_Ijaza1")).asString(),
              text(sheet(current, u("N_Ijaza1"))));
}

// A class prepared from the subject table, then marked and taken through the council: the
// exempt pupil's new physical-education line keeps its emptied coefficients (no table default
// of 1 in their place), a subject the level has no coefficient for gets no line, and the
// averages count neither.
TEST_F(CouncilPreparationTest, APreparedClassCountsNeitherExemptionsNorSubjectsTheLevelLacks)
{
    school->addLevel(2, 1);
    school->addClass(2, 1);
    school->addSubject(10, 3);
    school->addSubject(100, 2);
    // In the subject table Coof2 is the coefficient at level 2; in a pupil's grade line the same
    // name is that of term 2.
    school->addSubject(60, 4, {{"Coof2", QVariant()}}); // taught at the other levels only
    const QString exempt = school->addPupil({{"Niv", 2}, {"Disponse", u("نعم")}});
    const QString takesIt = school->addPupil({{"Niv", 2}, {"Disponse", u("لا")}});
    grades::SubjectScope scope;
    scope.kind = grades::SubjectScope::Kind::Class;
    scope.level = 2;
    scope.classNumber = 1;
    ASSERT_EQ(grades::prepareSubjects(school->database(), scope, school->yearLabel()), 2);

    struct Stored
    {
        // A reference, so the pupil codes must outlive the table; they are locals of the test.
        const QString &mat;
        int subject;
        const char *coof1, *coof2, *coof3, *coofR, *remark1;
    };
    const Stored stored[] = {
        {exempt, 10, "3", "3", "3", "3", "0"},
        {exempt, 100, "empty", "empty", "empty", "empty", "101"},
        {takesIt, 10, "3", "3", "3", "3", "0"},
        {takesIt, 100, "2", "2", "2", "2", "0"},
    };
    for (const Stored &c : stored) {
        SCOPED_TRACE(c.mat.toStdString() + " " + std::to_string(c.subject));
        EXPECT_EQ(text(line(c.mat, c.subject, u("Coof1"))), u(c.coof1));
        EXPECT_EQ(text(line(c.mat, c.subject, u("Coof2"))), u(c.coof2));
        EXPECT_EQ(text(line(c.mat, c.subject, u("Coof3"))), u(c.coof3));
        EXPECT_EQ(text(line(c.mat, c.subject, u("CoofR"))), u(c.coofR));
        EXPECT_EQ(text(line(c.mat, c.subject, u("N_Obs1"))), u(c.remark1));
    }
    for (const QString &mat : {exempt, takesIt}) {
        EXPECT_EQ(lines(mat), 2);
        EXPECT_EQ(school->count(u("Note_Lig"), {{"Mat", mat}, {"Matiere", 60}}), 0);
    }

    // Term 1: 12 in subject 10 for both (every mark 12), 16 in physical education for the
    // pupil who takes it.
    const auto mark = [&](const QString &mat, int subject, double value) {
        // All three marks of the term get the same value, so the subject's average is that value
        // whatever weight each mark has.
        school->database().execSql(
            u("UPDATE Note_Lig SET A1 = :v, B1 = :v, C1 = :v WHERE Mat = :m AND Matiere = :s"),
            {{u("v"), value}, {u("m"), mat}, {u("s"), subject}});
    };
    mark(exempt, 10, 12.0);
    mark(takesIt, 10, 12.0);
    mark(takesIt, 100, 16.0);
    start(2);
    CouncilOptions options;
    options.term = 1;
    runCouncil(options);
    // Exempt: 12 x 3 / 3 = 12. Takes it: (12 x 3 + 16 x 2) / (3 + 2) = 68 / 5 = 13.6.
    EXPECT_EQ(text(line(exempt, 100, u("M1"))), u("empty"));
    EXPECT_EQ(line(takesIt, 100, u("M1")).toDouble(), 16.0);
    EXPECT_EQ(sheet(exempt, u("SCoof1")).toDouble(), 3.0);
    EXPECT_EQ(sheet(exempt, u("M1")).toDouble(), 12.0);
    EXPECT_EQ(sheet(takesIt, u("SCoof1")).toDouble(), 5.0);
    EXPECT_EQ(sheet(takesIt, u("M1")).toDouble(), 13.6);
    // The emptied coefficients stay empty through the council.
    EXPECT_EQ(text(line(exempt, 100, u("Coof1"))), u("empty"));
}

// With default options the run is for term 1 and still stores averages; remarks are a separate
// choice. The second run goes over the same marks and adds them.
TEST_F(CouncilPreparationTest, SubjectRemarksOnlyWhenAsked)
{
    school->addLevel(1, 1);
    school->addClass(1, 1);
    const QString mat = pupil(1, 1, {{10, 1, 14.0, {}, {}}, {40, 1, {}, {}, {}}});
    start(1);
    runCouncil({});
    EXPECT_EQ(line(mat, 10, u("M1")).toDouble(), 14.0);
    EXPECT_EQ(line(mat, 10, u("N_Obs1")).toInt(), 0);
    EXPECT_TRUE(line(mat, 10, u("Obs1")).isNull());

    CouncilOptions options;
    options.subjectRemarks = true;
    runCouncil(options);
    EXPECT_EQ(line(mat, 10, u("N_Obs1")).toInt(), 21);
    // A line without an average gets no remark.
    EXPECT_EQ(line(mat, 40, u("N_Obs1")).toInt(), 0);
}

// Covers the third-term decision from marks and birth fields to the stored code. The cases
// straddle one reference date: young is the day after it, onTheDay the day itself.
TEST_F(CouncilPreparationTest, TermThreeDecisions)
{
    school->addLevel(2, 1);
    school->addLevel(4, 1);
    school->addClass(2, 1);
    school->addClass(4, 1);
    // Sets the reference to 31 December 2008; with 20 it would be 31 August 2009 and young would
    // get 3 instead of 2.
    school->database().execSql(u("UPDATE Societe SET Anim = 10"));
    struct Case
    {
        const char *what;
        int level;
        double average;
        testsupport::Row pupilFields;
        testsupport::Row sheetFields;
        int expected;
    };
    const QDate young(2009, 1, 1);
    const QDate onTheDay(2008, 12, 31);
    // The fourth-year admission average combines year and certificate: (19 + 0) / 2 = 9.5 stays
    // below 10, and the birth in 2007 then gives 3. In the last case (8 + 10.5) / 2 = 9.25 is
    // below 10 too, but the certificate alone is enough.
    const Case cases[] = {
        {"promoted", 2, 12.0, {}, {}, 1},
        {"33 kept below 10", 2, 9.5, {}, {{"N_DesConsProf", 33}}, 33},
        {"33 promoted at 10", 2, 12.0, {}, {{"N_DesConsProf", 33}}, 1},
        {"young repeats", 2, 9.5, {{"Dtness", young}}, {}, 2},
        {"born on the reference date", 2, 9.5, {{"Dtness", onTheDay}}, {}, 3},
        {"birth year only, recent", 2, 9.5, {{"Ness", "A"}, {"AnnNess", 2008}}, {}, 2},
        {"birth year only, older", 2, 9.5, {{"Ness", "A"}, {"AnnNess", 2007}}, {}, 3},
        {"fourth year, admission 9.5", 4, 19.0, {{"Dtness", QDate(2007, 5, 5)}},
         {{"M_BEF", 0.0}}, 3},
        {"fourth year, certificate 10.5", 4, 8.0, {}, {{"M_BEF", 10.5}}, 1},
    };
    QStringList mats;
    // The same value in all three terms makes the yearly average equal to it.
    for (const Case &c : cases)
        mats << pupil(c.level, 1, {{10, 2, c.average, c.average, c.average}}, c.pupilFields,
                      c.sheetFields);
    start(2);

    CouncilOptions options;
    options.term = 3;
    // The data module stands on level 2, so without this the fourth-year pupils would not be
    // reached.
    options.allLevels = true;
    options.decision = true;
    runCouncil(options);
    for (int i = 0; i < mats.size(); ++i)
        EXPECT_EQ(sheet(mats.at(i), u("N_DesConsProf")).toInt(), cases[i].expected)
            << cases[i].what;

    // Without the decision box the results rule's proposal stays: 9 is enough there.
    options.decision = false;
    runCouncil(options);
    // Indexes follow the cases table: 7 is the fourth-year pupil with an admission of 9.5, 3 the
    // young level 2 pupil, whose 9.5 does not promote him even here. Adding a case before them
    // moves both.
    EXPECT_EQ(sheet(mats.at(7), u("N_DesConsProf")).toInt(), 1);
    EXPECT_EQ(sheet(mats.at(3), u("N_DesConsProf")).toInt(), 2);
}

TEST_F(CouncilPreparationTest, EliminatoryMarksLowerTheAward)
{
    school->addLevel(1, 1);
    school->addClass(1, 1);
    const QVariant none;
    // Weights 1 and 9 keep the average in its band despite the low mark: (4.5 + 13 x 9) / 10 =
    // 121.5 / 10 = 12.15, still distinction 4 before any downgrade.
    const QStringList mats = {
        // 12.15: "لوحة شرف" (4) with a 4.50 in one subject.
        pupil(1, 1, {{10, 1, none, 4.5, none}, {40, 9, none, 13.0, none}}),
        // 10.35: 3 stays 3.
        pupil(1, 1, {{10, 1, none, 4.5, none}, {40, 9, none, 11.0, none}}),
        // A subject without marks and without exemption counts as 0.
        pupil(1, 1, {{10, 1, none, none, none}, {40, 9, none, 13.4, none}}),
        // Nothing low: 4 stays.
        pupil(1, 1, {{10, 1, none, 12.0, none}, {40, 9, none, 12.5, none}}),
    };
    // Exempt from a subject for term 2: that line is no eliminatory mark.
    const QString exempt = pupil(1, 1, {{40, 9, none, 12.5, none}});
    // The exemption is told by remark 101 and an empty coefficient for term 2; a plain line
    // without marks would count as 0 and cost the pupil his 4.
    school->addGradeLine(exempt, 10, {{"N_Obs2", 101}, {"Coof2", QVariant()}});
    const QStringList all = mats + QStringList{exempt};
    start(1);

    CouncilOptions options;
    options.term = 2;
    options.distinctions = true;
    runCouncil(options);
    EXPECT_EQ(sheets(all, "N_Ijaza2"), (QStringList{"4", "3", "4", "4", "4"}));

    setPrefers({{"NoteElimMoyene", 1}, {"NoteElimVal", 5.0}});
    // The module was opened before the update, so without a refresh the run could still see the
    // old setting.
    Data1->Prefers.refresh();
    // Awards must be the same after a second run: the downgrade does not add up.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        runCouncil(options);
        EXPECT_EQ(sheets(all, "N_Ijaza2"), (QStringList{"3", "3", "3", "4", "4"}));
    }
}

// Follows the final stream being cleared in term 1, then the preliminary stream being proposed in
// term 2. The final stream is seeded with real codes so that a 0 afterwards proves it was emptied.
TEST_F(CouncilPreparationTest, FourthYearOrientation)
{
    school->addLevel(4, 1);
    school->addClass(4, 1);
    // Letters and sciences scores come from the stream coefficients of the lines.
    const auto fourth = [&](double term1, double term2, bool sciences,
                            const testsupport::Row &sheetFields) {
        const QString mat = pupil(4, 1, {}, {{"Dtness", QDate(2009, 6, 1)}}, sheetFields);
        // Subject 10 carries the stream wanted and subject 40 stays at 10. In term 2 the sciences
        // pupil's weights give (14 x 4 + 10) / 5 = 13.2 for sciences against (14 + 10 x 4) / 5 =
        // 10.8 for letters; the letters pupil has them swapped.
        school->addGradeLine(mat, 10, {{"A1", term1}, {"B1", term1}, {"C1", term1},
                                       {"A2", term2}, {"B2", term2}, {"C2", term2},
                                       {"Coof1", 4}, {"Coof2", 4}, {"Coof3", 4},
                                       {"Coof_S", sciences ? 4 : 1},
                                       {"Coof_L", sciences ? 1 : 4}});
        school->addGradeLine(mat, 40, {{"A1", 10.0}, {"B1", 10.0}, {"C1", 10.0},
                                       {"A2", 10.0}, {"B2", 10.0}, {"C2", 10.0},
                                       {"Coof1", 4}, {"Coof2", 4}, {"Coof3", 4},
                                       {"Coof_S", sciences ? 1 : 4},
                                       {"Coof_L", sciences ? 4 : 1}});
        return mat;
    };
    const QString science = fourth(16.0, 14.0, true, {{"N_ChoixFinal", 12}});
    const QString letters = fourth(16.0, 14.0, false, {{"N_ChoixFinal", 11}});
    // His terms average (8 x 4 + 10 x 4) / 8 = 9, below the 10 needed for a stream, so the age
    // code is expected instead.
    const QString weak = fourth(8.0, 8.0, true, {{"N_ChoixFinal", 12}});
    start(4);

    // A first-term run empties the final stream, whatever the options.
    runCouncil({});
    for (const QString &mat : {science, letters, weak})
        EXPECT_EQ(sheet(mat, u("N_ChoixFinal")).toInt(), 0);
    EXPECT_EQ(sheet(science, u("N_PreOrio")).toInt(), 0);

    CouncilOptions options;
    options.term = 2;
    options.preliminaryOrientation = true;
    runCouncil(options);
    EXPECT_EQ(sheet(science, u("N_PreOrio")).toInt(), 12);
    EXPECT_EQ(sheet(letters, u("N_PreOrio")).toInt(), 11);
    EXPECT_EQ(sheet(weak, u("N_PreOrio")).toInt(), 2); // born after 31/12/2008
}

TEST_F(CouncilPreparationTest, TheScaleIsReseededOnlyWhenItHasMoreThanEightRows)
{
    school->addLevel(1, 1);
    school->addClass(1, 1);
    struct Case
    {
        const char *what;
        int extraRows;  // beyond the seven seeded
        bool emptyScale;
        int rowsAfter;
        int distinction; // of a 14.00 average
    };
    const Case cases[] = {
        {"nine rows become the seven default ones", 2, false, 7, 5},
        {"eight rows stay", 1, false, 8, 9},
        {"an empty scale stays empty", 0, true, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        school->database().execSql(u("DELETE FROM Titres"));
        if (!c.emptyScale) {
            for (const ScaleSeed &row : {ScaleSeed{1, 0, 9.99}, ScaleSeed{3, 10, 11.99},
                                         ScaleSeed{4, 12, 13.49}, ScaleSeed{5, 13.5, 14.99},
                                         ScaleSeed{6, 15, 17.99}, ScaleSeed{7, 18, 20},
                                         ScaleSeed{2, 8, 9.99}})
                school->insert(u("Titres"), {{"Num", row.num}, {"Du", row.from},
                                             {"Au", row.to}, {"NumObs", 0}, {"Niv", 0}});
            // The extra rows start at 13.9 and 14.9 and reach 20, so 14.00 falls both in the first
            // of them and in the 13.5 to 14.99 row. The kept scale gives 9; after a reseed the
            // extra rows are gone and 5 is given, which shows the reseed comes before the
            // distinctions.
            for (int i = 0; i < c.extraRows; ++i)
                school->insert(u("Titres"), {{"Num", 9}, {"Du", 13.9 + i}, {"Au", 20.0},
                                             {"NumObs", 0}, {"Niv", 0}});
        }
        const QString mat = pupil(1, 1, {{10, 1, 14.0, {}, {}}});
        start(1);
        CouncilOptions options;
        options.distinctions = true;
        runCouncil(options);
        EXPECT_EQ(school->count(u("Titres")), c.rowsAfter);
        EXPECT_EQ(sheet(mat, u("N_Ijaza1")).toInt(), c.distinction);
        if (c.rowsAfter == 7) {
            EXPECT_EQ(school->value(u("Titres"), u("Label"), {{"Num", 7}}).toString(),
                      u("تهنئة بامتياز"));
            EXPECT_EQ(school->value(u("Titres"), u("NumObs"), {{"Num", 5}}).toInt(), 21);
        }
        // The next case rewrites the scale in the database, so it starts from a new data module.
        destroyData1();
    }
}

TEST_F(CouncilPreparationTest, AFailureHalfWayLeavesTheLevelAsItWas)
{
    school->addLevel(2, 2);
    school->addClass(2, 1);
    school->addClass(2, 2);
    // Nine rows: the scale would be reseeded by a completed run.
    school->insert(u("Titres"), {{"Num", 9}, {"Du", 0.0}, {"Au", 20.0}, {"NumObs", 0}});
    school->insert(u("Titres"), {{"Num", 9}, {"Du", 1.0}, {"Au", 20.0}, {"NumObs", 0}});
    const QString first = pupil(2, 1, {{10, 2, 14.0, {}, {}}}, {}, {{"N_DesConsProf", 33}});
    const QString second = pupil(2, 2, {{10, 2, 11.0, {}, {}}});
    start(2);
    const QString current = Data1->eleves.field(u("Mat")).asString();

    CouncilOptions options;
    options.distinctions = true;
    options.subjectRemarks = true;
    int classes = 0;
    grades::CouncilPreparation council(*Data1);
    // The second class fails after the first was prepared and ranked.
    EXPECT_THROW(council.run(options,
                             [&](int done, int total) {
                                 // A class begins with a report of 0 out of a positive total; the
                                 // closing (0, 0) is not counted. The counter moves only on such a
                                 // report, so the throw comes at the start of the second class.
                                 if (done == 0 && total > 0 && ++classes == 2)
                                     throw std::runtime_error("power cut");
                             }),
                 std::runtime_error);

    EXPECT_EQ(school->count(u("Titres")), 9);
    for (const QString &mat : {first, second}) {
        EXPECT_TRUE(line(mat, 10, u("M1")).isNull());
        EXPECT_EQ(line(mat, 10, u("N_Obs1")).toInt(), 0);
        EXPECT_TRUE(line(mat, 10, u("P")).isNull());
        EXPECT_EQ(sheet(mat, u("N_Ijaza1")).toInt(), 0);
        EXPECT_TRUE(sheet(mat, u("SCoof1")).isNull());
        EXPECT_TRUE(sheet(mat, u("PosT1")).isNull());
    }
    EXPECT_EQ(sheet(first, u("N_DesConsProf")).toInt(), 33);
    // The data module shows what the database holds, where the user was.
    EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), current);
    // A table left in edit mode could later post values that were rolled back.
    EXPECT_FALSE(Data1->Notes.isEditing());
    EXPECT_TRUE(Data1->Notes.field(u("SCoof1")).isNull());
    EXPECT_TRUE(Data1->Divs.filter().isEmpty());

    // Run again to the end: done, and the scale reseeded.
    council.run(options);
    EXPECT_EQ(school->count(u("Titres")), 7);
    EXPECT_EQ(line(second, 10, u("M1")).toDouble(), 11.0);
}
