// The orientation groups of the fourth year: the four positions of every pupil over the whole
// level, the stream scores recomputed from the grade lines first.
#include "orientation/GroupRanking.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "tests/support/school/School.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace g = orientation::groups;
using testsupport::Row;

// Checks the ranking of a whole level on its four stream scores, first as a plain function and
// then against a fixture database. positions turns one list of scores into one list of places,
// while rank works on the stored results sheets, and the tests read the Notes table back to see
// what it wrote. The fixture builds a new school before each of its tests, so a test may delete
// rows or add a trigger without disturbing the next. Stale scores and places are seeded on some
// sheets, which tells a rewritten field from one left alone.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(GroupPositions, BestFirstTiesInCodeOrderBlanksLast)
{
    // A blank is not a zero: in {none, 0.0, none, 3.25} the 3.25 comes first, the 0.0 second, and
    // the two blanks take 3 and 4 from left to right.
    const std::nullopt_t none = std::nullopt;
    struct Case
    {
        const char *what;
        std::vector<data::Value> scores; // in code order
        // expected[i] is the place of the pupil who owns scores[i], not a list of pupils in rank
        // order. For {12, 15, 12, 9} the 15 is first, the two 12s take 2 and 3, and the 9 takes 4,
        // hence {2, 1, 3, 4}.
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"nobody", {}, {}},
        {"one", {12.5}, {1}},
        {"a tie takes two positions, the lower code first", {12, 15, 12, 9}, {2, 1, 3, 4}},
        {"blanks after every score, zero included", {none, 0.0, none, 3.25}, {3, 2, 4, 1}},
        {"all blank: code order", {none, none, none}, {1, 2, 3}},
        {"close scores are not ties", {10.01, 10.0, 10.02}, {2, 3, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(g::positions(c.scores), c.expected);
    }
}

// Level 4, two classes, scores as stored (no grade lines) except "24/0004", whose lines are
// all marked 8 with letters and science coefficients 1 under stale stored scores of 19.
//
//          class  ML2   MS2   ML    MS
// 24/0001    1    12    -     14    10
// 24/0002    2    15    11    14    -
// 24/0003    1    12    11     9    10
// 24/0004    2    (8)   (8)   (8)   (8)   stored 19 everywhere
// 24/0005    1    -     -     -     -
// 24/0009 is in the third year with a letters score of 20: outside the ranking.
class GroupRankingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        school = std::make_unique<testsupport::School>();
        school->addLevel(3, 1);
        school->addLevel(4, 2);
        sheet("24/0001", 4, 1, {{"ML2", 12}, {"ML", 14}, {"MS", 10}});
        sheet("24/0002", 4, 2, {{"ML2", 15}, {"MS2", 11}, {"ML", 14}});
        sheet("24/0003", 4, 1, {{"ML2", 12}, {"MS2", 11}, {"ML", 9}, {"MS", 10}});
        sheet("24/0004", 4, 2,
              {{"ML2", 19}, {"MS2", 19}, {"ML", 19}, {"MS", 19}, {"NumL", 1}});
        for (const int subject : {10, 20, 40})
            school->addGradeLine(u("24/0004"), subject, marks(8));
        // The old place 2 has no score behind it; ranking must replace it with 5, the last of the
        // five.
        sheet("24/0005", 4, 1, {{"NumL", 2}});
        sheet("24/0009", 3, 1, {{"ML", 20}, {"NumL", 7}});
    }

    void sheet(const char *mat, int level, int classNumber, const Row &fields)
    {
        school->addPupil({{"Mat", u(mat)}, {"Niv", level}, {"NumClass", classNumber}});
        school->addResultsSheet(u(mat), fields);
    }

    static Row marks(double mark)
    {
        // M3am and the twelve fields A1 to C3 all hold the same mark, so the average equals that
        // mark however the fields are weighted.
        Row row{{"M3am", mark}, {"Coof_L", 1}, {"Coof_S", 1}};
        for (const char *family : {"A", "B", "D", "C"}) {
            for (int t = 1; t <= 3; ++t)
                row.insert(QString::fromLatin1(family) + QString::number(t), mark);
        }
        return row;
    }

    QVariant notes(const char *mat, const char *field)
    {
        return school->value(u("Notes"), QString::fromLatin1(field), {{"Mat", u(mat)}});
    }

    std::unique_ptr<testsupport::School> school;
};

TEST_F(GroupRankingTest, FourPassesOverTheWholeLevel)
{
    // Starts at a value the callback cannot report, so a callback that is not called shows up.
    // Five pupils in four passes make the total of 20, while rank itself returns the five pupils.
    int told = -1;
    EXPECT_EQ(g::rank(school->database(), [&](int done, int total) {
        EXPECT_EQ(total, 20);
        told = done;
    }),
              5);
    EXPECT_EQ(told, 20);
    struct Expected
    {
        const char *mat;
        int numL2, numS2, numL, numS;
    };
    const Expected expected[] = {
        {"24/0001", 2, 4, 1, 1},
        {"24/0002", 1, 1, 2, 4},
        {"24/0003", 3, 2, 3, 2},
        {"24/0004", 4, 3, 4, 3},
        {"24/0005", 5, 5, 5, 5},
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.mat);
        EXPECT_EQ(notes(e.mat, "NumL2").toInt(), e.numL2);
        EXPECT_EQ(notes(e.mat, "NumS2").toInt(), e.numS2);
        EXPECT_EQ(notes(e.mat, "NumL").toInt(), e.numL);
        EXPECT_EQ(notes(e.mat, "NumS").toInt(), e.numS);
    }
    // The stale scores were recomputed from the lines; the others kept.
    for (const char *field : {"ML2", "MS2", "ML", "MS"})
        EXPECT_DOUBLE_EQ(notes("24/0004", field).toDouble(), 8) << field;
    // The three grade lines each carry a letters coefficient of 1, which gives 3.
    EXPECT_EQ(notes("24/0004", "SCL").toInt(), 3);
    EXPECT_DOUBLE_EQ(notes("24/0001", "ML").toDouble(), 14);
    EXPECT_TRUE(notes("24/0005", "ML").isNull());
    EXPECT_TRUE(notes("24/0001", "MS2").isNull());
    // The third year untouched.
    EXPECT_EQ(notes("24/0009", "NumL").toInt(), 7);
    EXPECT_DOUBLE_EQ(notes("24/0009", "ML").toDouble(), 20);
}

TEST_F(GroupRankingTest, RankingAgainGivesTheSamePositions)
{
    g::rank(school->database());
    // The first run changes the stale scores of 24/0004, so the reference dump is taken after it
    // and not before.
    const QByteArray first = school->dump();
    g::rank(school->database());
    EXPECT_EQ(school->dump(), first);
}

TEST_F(GroupRankingTest, AFailureChangesNothing)
{
    // In SQLite, RAISE(ABORT) undoes just the statement that failed. The old values checked below
    // therefore survive only if rank also takes back the recomputed scores and the places it had
    // already written.
    school->database().execSql(u("CREATE TRIGGER refuse BEFORE UPDATE OF NumS ON Notes"
                                 " WHEN NEW.Mat = '24/0005'"
                                 " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(g::rank(school->database()), db::Error);
    EXPECT_EQ(notes("24/0004", "NumL").toInt(), 1);
    EXPECT_DOUBLE_EQ(notes("24/0004", "ML").toDouble(), 19);
    EXPECT_TRUE(notes("24/0001", "NumL").isNull());
}

TEST_F(GroupRankingTest, AnEmptyLevelRanksNobody)
{
    // The sheets go but the pupils are not deleted, so the 0 shows that rank counts sheets.
    school->database().execSql(u("DELETE FROM Notes WHERE Niv = 4"));
    EXPECT_EQ(g::rank(school->database()), 0);
    EXPECT_EQ(notes("24/0009", "NumL").toInt(), 7);
}

} // namespace
