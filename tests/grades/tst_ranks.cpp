// Class, subject and level ranks, the stored ranking key and the best-tenth rule.
#include "grades/Ranks.h"
#include "tests/grades/PreparationTest.h"

namespace {

// Holds the tables and data sources that the ranking functions receive. A test adds its pupils,
// calls open() to choose the class and level, runs one ranking function and reads the sheets back
// with sheet() or column().
class RanksTest : public PreparationTest
{
protected:
    // The results sheets as the grade-sheet window holds them, and a class or level to rank.
    void open(int level, int classNumber = 1)
    {
        // Lets open() be called again in the same test, as the best-tenth test does once for each
        // level.
        release();
        classes = std::make_unique<db::Table>(&school->database(), u("Classes"));
        classes->setIndexFieldNames(u("Niv;Numclass"));
        classes->open();
        // The class to rank is passed as the current row of this table, so the cursor has to stand
        // on it before the source is used. The level below works the same way.
        ASSERT_TRUE(classes->locate(u("Niv;Numclass"), {level, classNumber}));
        classSource = std::make_unique<db::DataSource>(classes.get());
        levels = std::make_unique<db::Table>(&school->database(), u("Divs"));
        levels->setIndexFieldNames(u("Niv"));
        levels->open();
        ASSERT_TRUE(levels->locate(u("Niv"), level));
        levelSource = std::make_unique<db::DataSource>(levels.get());
        // Unlike the two tables above, the sheets are handed over without being opened, indexed or
        // positioned here.
        sheets = std::make_unique<db::Table>(&school->database(), u("Notes"));
    }
    void TearDown() override
    {
        // The tables point into the school's database, so they go before the base class tears
        // down.
        release();
        PreparationTest::TearDown();
    }
    // Frees in the reverse of the order open() builds in, so that no data source outlives the
    // table it points to. Resetting an empty pointer does nothing, which makes the first call
    // harmless.
    void release()
    {
        sheets.reset();
        levelSource.reset();
        levels.reset();
        classSource.reset();
        classes.reset();
    }

    // A pupil of the class with his results sheet.
    QString pupil(int level, int classNumber, const testsupport::Row &sheetFields)
    {
        const QString mat = school->addPupil({{"Niv", level}, {"NumClass", classNumber}});
        school->addResultsSheet(mat, sheetFields);
        return mat;
    }
    // Gives the field of each pupil as text, in the order of mats, so that a whole ranking is
    // compared in one check. A field without a value reads as "empty".
    QStringList column(const QStringList &mats, const QString &field)
    {
        QStringList values;
        for (const QString &mat : mats)
            values << text(sheet(mat, field));
        return values;
    }

    // Declared in the order of their dependence, table before source: members are destroyed in
    // reverse, which matches release().
    std::unique_ptr<db::Table> classes;
    std::unique_ptr<db::DataSource> classSource;
    std::unique_ptr<db::Table> levels;
    std::unique_ptr<db::DataSource> levelSource;
    std::unique_ptr<db::Table> sheets;
};

} // namespace

TEST(Ranks, CompetitionRanksCompareNeighbours)
{
    struct Case
    {
        // The values are compared as text and have to be in ranking order already. A value equal
        // to the one just before it takes the same rank, any other takes its position counted from
        // 1: in 15, 14, 14, 13 the third keeps 2 and the fourth gets 4.
        QStringList ties;
        std::vector<int> ranks;
    };
    const Case cases[] = {
        {{"15", "15", "14"}, {1, 1, 3}},
        {{"15", "14", "14", "13"}, {1, 2, 2, 4}},
        {{"12", "12", "12"}, {1, 1, 1}},
        {{"15", "14", "15"}, {1, 2, 3}}, // equal values apart do not share a rank
        {{"", ""}, {1, 1}},
        {{}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(grades::competitionRanks(c.ties), c.ranks) << c.ties.join(',').toStdString();
}

TEST(Ranks, BestTenthPlacesRoundHalvesToEven)
{
    // A tenth of the pupils, rounded to the nearest whole number, with halves going to the even
    // one: 15 gives 1.5 and so 2, 25 gives 2.5 and also 2, 45 gives 4.5 and so 4. Up to 5 pupils
    // there is no place at all.
    const int cases[][2] = {{19, 2}, {15, 2}, {25, 2}, {35, 4}, {5, 0}, {4, 0}, {6, 1},
                            {0, 0},  {10, 1}, {14, 1}, {16, 2}, {45, 4}, {55, 6}};
    for (const auto &c : cases)
        EXPECT_EQ(grades::bestTenthPlaces(c[0]), c[1]) << c[0];
}

TEST(Ranks, RankingKeyPutsTheCertificateFirst)
{
    const data::Value empty;
    struct Case
    {
        data::Value certificate, admission, key;
    };
    // From 10 upwards the certificate average counts double: 10.5 gives 21 and exactly 10 gives
    // 20, whatever the admission average. Below 10, or without a certificate, the key is the
    // admission average, and it is empty when that is missing too.
    const Case cases[] = {{10.5, 9.0, 21.0},   {10.0, 4.0, 20.0}, {9.9, 11.2, 11.2},
                          {0.0, 12.0, 12.0},   {empty, 8.5, 8.5}, {9.99, empty, empty},
                          {empty, empty, empty}};
    for (const Case &c : cases)
        EXPECT_EQ(grades::rankingKey(c.certificate, c.admission), c.key);
}

// The tie is judged on the average the rows are ordered by, as stored and printed beside the
// rank: the term's sum (rounded from the unrounded total) and the year's sum of subject
// averages would contradict it.
TEST_F(RanksTest, ClassRanksTieOnThePrintedAverage)
{
    // The sums contradict the averages on purpose. Pupils one and two have the same SMT2 but 13.67
    // and 13.66 in M2, so they must not share a term rank; in the year they share 15.88 although
    // their SMA differ.
    school->addLevel(2, 2);
    school->addClass(2, 1);
    school->addClass(2, 2);
    const QStringList mats = {
        pupil(2, 1, {{"M2", 13.67}, {"SMT2", 13.67}, {"MA", 15.88}, {"SMA", 200.1}}),
        pupil(2, 1, {{"M2", 13.66}, {"SMT2", 13.67}, {"MA", 15.88}, {"SMA", 198.3}}),
        pupil(2, 1, {{"M2", 12.47}, {"SMT2", 12.47}, {"MA", 15.13}, {"SMA", 190.0}}),
        pupil(2, 1, {{"M2", 12.46}, {"SMT2", 12.47}, {"MA", 15.12}, {"SMA", 190.0}}),
        pupil(2, 1, {{"M2", 12.46}, {"SMT2", 12.46}, {"MA", 10.0}, {"SMA", 100.0}}),
        pupil(2, 1, {{"SMT2", 12.46}}),
    };
    // A pupil of the other class with the best average and a rank of 7 already stored: he must
    // neither push the others down nor be given a new rank.
    const QString otherClass = pupil(2, 2, {{"M2", 19.0}, {"SMT2", 19.0}, {"PosT2", 7}});
    open(2, 1);
    grades::classRanks(*sheets, *classSource, 2);

    // 13.67 13.66 12.47 12.46 12.46, then no average.
    EXPECT_EQ(column(mats, u("PosT2")), (QStringList{"1", "2", "3", "4", "4", "6"}));
    // The yearly rank is written in the same call, from MA: 15.88 twice, 15.13, 15.12, 10.0 and
    // none give 1, 1, 3, 4, 5, 6.
    EXPECT_EQ(column(mats, u("PosT")), (QStringList{"1", "1", "3", "4", "5", "6"}));
    // Ranking term 2 must leave the ranks of term 1 untouched.
    EXPECT_EQ(column(mats, u("PosT1")), (QStringList{"empty", "empty", "empty", "empty",
                                                     "empty", "empty"}));
    EXPECT_EQ(sheet(otherClass, u("PosT2")).toInt(), 7);
}

TEST_F(RanksTest, SubjectRanksLeaveAmazighAlone)
{
    school->addLevel(1, 1);
    school->addClass(1, 1);
    const QString a = school->addPupil({{"Niv", 1}});
    const QString b = school->addPupil({{"Niv", 1}});
    const QString c = school->addPupil({{"Niv", 1}});
    // Has the best average, 20, but sits in class 2. His stored rank of 9 has to survive the
    // ranking of class 1.
    const QString other = school->addPupil({{"Niv", 1}, {"NumClass", 2}});
    // 14.004 and 14.0 both read 14.00 at two decimals, so a and b share rank 2 behind the 16.
    school->addGradeLine(a, 10, {{"M3", 14.004}});
    school->addGradeLine(b, 10, {{"M3", 14.0}});
    school->addGradeLine(c, 10, {{"M3", 16.0}});
    school->addGradeLine(other, 10, {{"M3", 20.0}, {"P", 9.0}});
    school->addGradeLine(a, 40, {{"M3", 8.0}});
    school->addGradeLine(b, 40, {{"M3", 9.5}});
    // Subject 120 is the one left alone. One line has a rank beforehand and the other has none, so
    // both a rewritten and a newly given rank would be seen.
    school->addGradeLine(a, 120, {{"M3", 18.0}, {"P", 5.0}});
    school->addGradeLine(b, 120, {{"M3", 12.0}});
    grades::subjectRanks(school->database(), 1, 1, 3);

    // Each subject from 1; averages equal to two decimals share a rank.
    EXPECT_EQ(line(c, 10, u("P")).toInt(), 1);
    EXPECT_EQ(line(a, 10, u("P")).toInt(), 2);
    EXPECT_EQ(line(b, 10, u("P")).toInt(), 2);
    EXPECT_EQ(line(b, 40, u("P")).toInt(), 1);
    EXPECT_EQ(line(a, 40, u("P")).toInt(), 2);
    EXPECT_EQ(line(a, 120, u("P")).toInt(), 5);
    EXPECT_TRUE(line(b, 120, u("P")).isNull());
    EXPECT_EQ(line(other, 10, u("P")).toInt(), 9);
}

// An empty average is empty text: it never shares the rank of a real 0.00, while two empty
// averages share theirs, after every average.
TEST_F(RanksTest, AnEmptySubjectAverageIsNoZero)
{
    school->addLevel(1, 1);
    school->addClass(1, 1);
    // 0.001 rounds to 0.00 and shares rank 2 with the real zero. Three pupils are then placed, so
    // both empty averages get 4.
    const struct
    {
        QVariant average;
        int rank;
    } cases[] = {{12.0, 1}, {0.0, 2}, {0.001, 2}, {QVariant(), 4}, {QVariant(), 4}};
    QStringList mats;
    for (const auto &c : cases) {
        mats << school->addPupil({{"Niv", 1}});
        school->addGradeLine(mats.last(), 60, {{"M2", c.average}});
    }
    grades::subjectRanks(school->database(), 1, 1, 2);
    for (int i = 0; i < mats.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(line(mats[i], 60, u("P")).toInt(), cases[i].rank);
    }
}

TEST_F(RanksTest, LevelRanksAndTheRankingKey)
{
    school->addLevel(4, 2);
    school->addLevel(3, 1);
    // levelRanks() is given the level alone, but open() also locates a class, so class 1 has to
    // exist.
    school->addClass(4, 1);
    // The pupils are spread over classes 1 and 2. The first two have equal M1 and MA but different
    // sums, and the last starts with a key of 3 that must be cleared because he has neither a
    // certificate nor an admission average.
    const QStringList mats = {
        pupil(4, 1, {{"M1", 13.0}, {"SMT1", 13.01}, {"PASS", 11.2}, {"M_BEF", 9.9},
                     {"MA", 12.0}, {"SMA", 12.0}}),
        pupil(4, 2, {{"M1", 13.0}, {"SMT1", 13.0}, {"PASS", 10.0}, {"M_BEF", 10.5},
                     {"MA", 12.0}, {"SMA", 11.5}}),
        pupil(4, 1, {{"M1", 11.0}, {"SMT1", 11.0}, {"PASS", 11.2}, {"M_BEF", 12.0},
                     {"MA", 14.0}, {"SMA", 14.0}}),
        pupil(4, 2, {{"M1", 9.0}, {"SMT1", 9.0}, {"MA", 8.0}, {"SMA", 8.0},
                     {"M_Pass", 3.0}}),
    };
    const QString otherLevel = pupil(3, 1, {{"M1", 18.0}, {"SMT1", 18.0}, {"M_Pass", 4.0}});
    open(4, 1);
    grades::levelRanks(*sheets, *levelSource, 1);

    // Across the classes of the level; equal averages share, whatever their sums.
    EXPECT_EQ(column(mats, u("PosA1")), (QStringList{"1", "1", "3", "4"}));
    // Pos ranks the admission average PASS: 11.2, 10.0, 11.2 and none give 1, 3, 1, 4.
    EXPECT_EQ(column(mats, u("Pos")), (QStringList{"1", "3", "1", "4"}));
    EXPECT_EQ(column(mats, u("PosA")), (QStringList{"2", "2", "1", "4"}));
    // 9.9 keeps its admission average 11.2; 10.5 gives 21; 12 gives 24; no average, no key.
    EXPECT_EQ(column(mats, u("M_Pass")), (QStringList{"11.2", "21", "24", "empty"}));
    // The pupil of level 3 keeps his key of 4, and no rank is written for him.
    EXPECT_EQ(sheet(otherLevel, u("M_Pass")).toDouble(), 4.0);
    EXPECT_TRUE(sheet(otherLevel, u("PosA1")).isNull());
}

TEST_F(RanksTest, BestTenthOfThePromotedPupils)
{
    struct Case
    {
        int promoted;
        int places;
    };
    const Case cases[] = {{19, 2}, {5, 0}, {15, 2}};
    // Each case gets a level of its own, because the pupils of the earlier cases stay in the
    // database and would otherwise be counted again.
    int level = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.promoted);
        ++level;
        school->addLevel(level, 1);
        school->addClass(level, 1);
        QStringList promoted;
        for (int i = 0; i < c.promoted; ++i) {
            // The exam averages climb with i: the last ones are the best.
            promoted << pupil(level, 1, {{"N_DesConsProf", 1}, {"M_BEF", 8.0 + i * 0.25},
                                         {"N_ChoixEleve1", 11 + i % 2}, {"N_ChoixFinal", 0}});
        }
        // Better averages, not proposed for promotion: never chosen.
        const QString repeats = pupil(level, 1, {{"N_DesConsProf", 2}, {"M_BEF", 19.0},
                                                 {"N_ChoixEleve1", 12}, {"N_ChoixFinal", 0}});
        const QString kept = pupil(level, 1, {{"N_DesConsProf", 33}, {"M_BEF", 19.5},
                                              {"N_ChoixEleve1", 12}, {"N_ChoixFinal", 0}});
        open(level);
        grades::bestTenth(*sheets, *levelSource);

        int given = 0;
        for (int i = 0; i < c.promoted; ++i) {
            const QString &mat = promoted.at(i);
            // With 19 promoted pupils and 2 places these are i = 17 and 18. Each gets his own
            // first choice, 12 and 11; the choices alternate so that a constant written to all
            // would fail.
            const bool best = i >= c.promoted - c.places;
            EXPECT_EQ(sheet(mat, u("N_ChoixFinal")).toInt(), best ? 11 + i % 2 : 0) << i;
            given += sheet(mat, u("N_ChoixFinal")).toInt() != 0;
        }
        EXPECT_EQ(given, c.places);
        EXPECT_EQ(sheet(repeats, u("N_ChoixFinal")).toInt(), 0);
        EXPECT_EQ(sheet(kept, u("N_ChoixFinal")).toInt(), 0);
        // The table is shared with the caller, so a filter set during the selection must not
        // remain on it.
        EXPECT_FALSE(sheets->isFiltered());
    }
}
