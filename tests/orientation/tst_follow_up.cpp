// The follow-up card's preparation: work tables, coefficients, recomputed stream scores and
// positions of the fourth-year pupils.
#include "orientation/FollowUp.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "tests/support/school/School.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace f = orientation::followup;
using testsupport::Row;

QString u(const char *text)
{
    // The labels below are Arabic, so the bytes must be read as UTF-8; Latin-1, used elsewhere for
    // ASCII column names, would garble them.
    return QString::fromUtf8(text);
}

// The two dates fall on either side of the end-of-year switch: endOfYear is false in April and
// true in June, which decides how many periods prepare fills.
const QDate april(2025, 4, 20);
const QDate june(2025, 6, 10);

// Four level-4 pupils are prepared, and one level-3 pupil must stay untouched. Each test gets a
// new school, so stale scores, triggers or a first run never reach the next test.
class FollowUpTest : public ::testing::Test
{
protected:
    // The order of creation matters: good and same have equal scores, and the ranking test expects
    // good, created first, to come out ahead.
    void SetUp() override
    {
        school = std::make_unique<testsupport::School>();
        school->addLevel(3, 1);
        school->addLevel(4, 1);
        // Every mark of a line equal: its term, annual and orientation averages are that mark.
        good = pupil(15, {10, 20, 30, 40, 50, 60, 70});
        weak = pupil(8, {10, 20, 30, 40, 50, 60, 70});
        same = pupil(15, {10, 20, 30, 40, 50, 60, 70});
        // Lacks French (60) and has 999 instead, a subject with neither an orientation coefficient
        // nor a column on the card.
        noFrench = pupil(12, {10, 20, 30, 40, 50, 70, 999});
        // Stale stored scores: the weak pupil's must not rank him first.
        school->database().execSql(u("UPDATE Notes SET ML = 19, MS = 19, ML2 = 19, MS2 = 19,"
                                     " NumL = 7 WHERE Mat = :m"),
                                   {{u("m"), weak}});
        // A term-1 mark of 0 in Arabic for the weak pupil, a year average of 0 for music.
        school->database().execSql(u("UPDATE Note_Lig SET A1 = 0, B1 = 0, D1 = 0, C1 = 0"
                                     " WHERE Mat = :m AND Matiere = 40"),
                                   {{u("m"), weak}});
        school->addGradeLine(weak, 90, marks(0));
        // Only subject 10 gets a usable exam mark, so the exam row must fill M10 and leave M20
        // empty. The 999 mark below has no column to go to.
        school->insert(u("BEF"), {{"Mat", good}, {"Matiere", 10}, {"Order", 2}, {"Note", 16.5}});
        school->insert(u("BEF"), {{"Mat", good}, {"Matiere", 999}, {"Order", 3}, {"Note", 5}});
        school->database().execSql(u("UPDATE Notes SET M_BEF = 14.75 WHERE Mat = :m"),
                                   {{u("m"), good}});
        // Not prepared.
        other = school->addPupil({{"Niv", 3}});
        // A position of 5 is one that ranking the four prepared pupils cannot give, so finding it
        // afterwards shows that this record was left alone.
        school->addResultsSheet(other, {{"NumL", 5}});
        school->addGradeLine(other, 10, marks(11));
    }

    // Fills M3am and the twelve term columns A1 to C3 with one value, so that an average comes out
    // as the mark itself whatever the weights.
    static Row marks(double mark)
    {
        Row row{{"M3am", mark}};
        for (const char *family : {"A", "B", "D", "C"}) {
            for (int t = 1; t <= 3; ++t)
                row.insert(QString::fromLatin1(family) + QString::number(t), mark);
        }
        return row;
    }

    QString pupil(double mark, const QList<int> &subjects)
    {
        const QString mat = school->addPupil({{"Niv", 4}});
        for (const int subject : subjects)
            school->addGradeLine(mat, subject, marks(mark));
        // The stored sums of the results record, as the council leaves them.
        Row sheet;
        // Each term's sum of products over its sum of coefficients gives back the mark: for 15,
        // 150 / 10 = 15, the MA expected of the term rows.
        for (int t = 1; t <= 3; ++t) {
            sheet.insert(QStringLiteral("SCoof%1").arg(t), 10);
            sheet.insert(QStringLiteral("Smcf%1").arg(t), 10 * mark);
        }
        sheet.insert("M3am", mark);
        school->addResultsSheet(mat, sheet);
        return mat;
    }

    // Reads one cell of the pupil's row for a period; the field is a column name such as M10 or
    // MA, and Mat with Trim picks the row.
    QVariant cycles(const QString &mat, int trim, const char *field)
    {
        return school->value(u("Cycles"), QString::fromLatin1(field),
                             {{"Mat", mat}, {"Trim", trim}});
    }
    QVariant notes(const QString &mat, const char *field)
    {
        return school->value(u("Notes"), QString::fromLatin1(field), {{"Mat", mat}});
    }
    QVariant line(const QString &mat, int subject, const char *field)
    {
        return school->value(u("Note_Lig"), QString::fromLatin1(field),
                             {{"Mat", mat}, {"Matiere", subject}});
    }

    std::unique_ptr<testsupport::School> school;
    QString good, weak, same, noFrench, other;
};

TEST_F(FollowUpTest, AprilFillsTheFirstTwoTermsAndTheThirdYearOnly)
{
    EXPECT_EQ(f::prepare(school->database(), april).pupils, 4);
    // Six rows per pupil even in April: the periods not yet reached have their row, with the level
    // but without averages. The level-3 pupil adds none, hence 24.
    EXPECT_EQ(school->count(u("Cycles")), 4 * 6);
    EXPECT_EQ(school->count(u("Cycles"), {{"Mat", good}}), 6);
    EXPECT_EQ(cycles(good, f::Term1, "M10").toDouble(), 15);
    EXPECT_EQ(cycles(good, f::Term2, "M70").toDouble(), 15);
    EXPECT_EQ(cycles(good, f::Term1, "MA").toDouble(), 15);
    EXPECT_EQ(cycles(good, f::ThirdYear, "M40").toDouble(), 15);
    EXPECT_TRUE(cycles(good, f::ThirdYear, "MA").isNull());
    for (const int trim : {f::Term3, f::Year, f::Exam}) {
        SCOPED_TRACE(trim);
        EXPECT_EQ(cycles(good, trim, "Niv").toInt(), 4);
        for (const char *field : {"M10", "M40", "MA"})
            EXPECT_TRUE(cycles(good, trim, field).isNull()) << field;
    }
    // A term-1 average of 0 leaves its column empty.
    EXPECT_TRUE(cycles(weak, f::Term1, "M40").isNull());
    // Only the term-1 marks were set to 0, so term 2 keeps its 8.
    EXPECT_EQ(cycles(weak, f::Term2, "M40").toDouble(), 8);
}

TEST_F(FollowUpTest, JuneFillsAllSixPeriods)
{
    f::prepare(school->database(), june);
    EXPECT_EQ(cycles(good, f::Term3, "M20").toDouble(), 15);
    EXPECT_EQ(cycles(good, f::Term3, "MA").toDouble(), 15);
    EXPECT_EQ(cycles(good, f::Year, "M60").toDouble(), 15);
    EXPECT_EQ(cycles(good, f::Year, "MA").toDouble(), 15);
    // The subject's mark comes from the BEF table, while the overall exam average on the next line
    // comes from M_BEF in Notes.
    EXPECT_EQ(cycles(good, f::Exam, "M10").toDouble(), 16.5);
    EXPECT_EQ(cycles(good, f::Exam, "MA").toDouble(), 14.75);
    EXPECT_TRUE(cycles(good, f::Exam, "M20").isNull()) << "no exam mark";
    // An annual average of 0 is written as 0.
    const QVariant music = cycles(weak, f::Year, "M90");
    EXPECT_FALSE(music.isNull());
    EXPECT_EQ(music.toDouble(), 0);
}

TEST_F(FollowUpTest, CoefficientsComeFromTheOrientationTable)
{
    f::prepare(school->database(), april);
    struct Case
    {
        int subject;
        int letters, sciences;
    };
    // The seeded orientation coefficients; 999 has none.
    const Case cases[] = {{10, 0, 4}, {40, 5, 2}, {60, 4, 0}, {70, 3, 0}, {999, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.subject);
        // Only good has a line in 60 and only noFrench has one in 999; the other subjects are
        // common to both.
        const QString mat = c.subject == 60 ? good : noFrench;
        EXPECT_EQ(line(mat, c.subject, "Coof_L").toInt(), c.letters);
        EXPECT_EQ(line(mat, c.subject, "Coof_S").toInt(), c.sciences);
    }
    // Letters: 40 (5), 50 (2), 60 (4), 70 (3); sciences: 10, 20, 30 (4 each), 40 (2).
    EXPECT_EQ(notes(good, "SCL").toDouble(), 14);
    EXPECT_EQ(notes(good, "SCS").toDouble(), 14);
    // 14 less the 4 of the absent French: 5 + 2 + 3 = 10. Subject 999 adds nothing.
    EXPECT_EQ(notes(noFrench, "SCL").toDouble(), 10);
    // A subject outside the card's fourteen has no column.
    EXPECT_EQ(school->count(u("Cycles"), {{"Mat", noFrench}, {"Trim", f::ThirdYear}}), 1);
}

TEST_F(FollowUpTest, OrientationGroupPairsCarryAveragesCoefficientsAndProducts)
{
    f::prepare(school->database(), april);
    EXPECT_EQ(school->count(u("Cycles3"), {{"Mat", good}}), 4);
    // Second pair: French (60) and physical sciences (30).
    const Row second{{"Mat", good}, {"NumMat1", 60}};
    EXPECT_EQ(school->value(u("Cycles3"), u("NumMat2"), second).toInt(), 30);
    EXPECT_EQ(school->value(u("Cycles3"), u("Mc2L"), second).toDouble(), 15);
    EXPECT_EQ(school->value(u("Cycles3"), u("CoofL"), second).toDouble(), 4);
    // The product is average times coefficient: 15 × 4 = 60, here in letters and below in
    // sciences.
    EXPECT_EQ(school->value(u("Cycles3"), u("Ml"), second).toDouble(), 60);
    EXPECT_EQ(school->value(u("Cycles3"), u("CoofS"), second).toDouble(), 4);
    EXPECT_EQ(school->value(u("Cycles3"), u("Ms2"), second).toDouble(), 60);
    // No French line: zeros in the letters half.
    const Row missing{{"Mat", noFrench}, {"NumMat1", 60}};
    for (const char *field : {"Mc2L", "McL", "CoofL", "Ml2", "Ml"})
        EXPECT_EQ(school->value(u("Cycles3"), QString::fromLatin1(field), missing).toDouble(), 0)
            << field;
    // The sciences half does not depend on the missing French line: 12 × 4 = 48.
    EXPECT_EQ(school->value(u("Cycles3"), u("Ms"), missing).toDouble(), 48);
}

TEST_F(FollowUpTest, PositionsRankRecomputedScoresEqualOnesConsecutively)
{
    f::prepare(school->database(), april);
    // Scores recomputed from the lines: the stale 19 of the weak pupil is gone.
    EXPECT_EQ(notes(good, "ML").toDouble(), 15);
    // Still 12 without French, since the divisor is the pupil's own coefficient sum: 120 / 10.
    // Over the full 14 it would be about 8.57.
    EXPECT_EQ(notes(noFrench, "ML").toDouble(), 12);
    // A bound is enough here: the zero marks can only pull him below 8, and the stale 19 would
    // fail it.
    EXPECT_LT(notes(weak, "ML").toDouble(), 9);
    struct Case
    {
        const char *field;
        QList<int> positions; // good, same, noFrench, weak
    };
    // The tie at 15 takes positions 1 and 2, not 1 and 1, and the next pupil follows at 3.
    const Case cases[] = {{"NumL", {1, 2, 3, 4}}, {"NumS", {1, 2, 3, 4}},
                          {"NumL2", {1, 2, 3, 4}}, {"NumS2", {1, 2, 3, 4}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(notes(good, c.field).toInt(), c.positions[0]);
        EXPECT_EQ(notes(same, c.field).toInt(), c.positions[1]);
        EXPECT_EQ(notes(noFrench, c.field).toInt(), c.positions[2]);
        EXPECT_EQ(notes(weak, c.field).toInt(), c.positions[3]);
    }
    EXPECT_EQ(notes(other, "NumL").toInt(), 5) << "other levels keep theirs";
}

TEST_F(FollowUpTest, RunningAgainGivesTheSameTables)
{
    f::prepare(school->database(), june);
    // The whole database is compared, so rows added twice or positions shifted by the first run's
    // own results would show.
    const QByteArray first = school->dump();
    f::prepare(school->database(), june);
    EXPECT_EQ(school->dump(), first);
}

TEST_F(FollowUpTest, AFailureHalfWayChangesNothing)
{
    f::prepare(school->database(), april);
    // Values that prepare does not give these rows (Arabic has 5 in letters, good ranks first), so
    // a partly kept run would overwrite a 9 and be noticed.
    school->database().execSql(u("UPDATE Note_Lig SET Coof_L = 9; UPDATE Notes SET NumL = 9"));
    // The database refuses the third pupil's group rows.
    school->database().execSql(
        u("CREATE TRIGGER refuse BEFORE INSERT ON Cycles3 WHEN NEW.Mat = '%1'"
          " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
            .arg(same));
    // Taken after the 9s and the trigger are in place, so that equality means the failed run left
    // no trace, even for the pupils handled before the refusal.
    const QByteArray withTrigger = school->dump();
    EXPECT_THROW(f::prepare(school->database(), june), db::Error);
    EXPECT_EQ(school->dump(), withTrigger);
    EXPECT_EQ(line(good, 40, "Coof_L").toInt(), 9);
    EXPECT_EQ(notes(good, "NumL").toInt(), 9);
    EXPECT_EQ(school->count(u("Cycles")), 4 * 6);
    // June would have written 15 here; empty means the rows are still those of the April run.
    EXPECT_TRUE(cycles(good, f::Year, "M10").isNull()) << "the April tables stay";
}

TEST(FollowUp, PeriodLabelsAndEndOfYear)
{
    // Indexed by period number, 1 to 6; the empty strings at both ends stand for 0 and 7, just
    // outside the range, which must give an empty label.
    const char *const labels[] = {"", "الفصل 1", "الفصل 2", "الفصل 3", "معدل سنوي",
                                  "ش.ت.متوسط", "السنة 3 متوسط", ""};
    for (int trim = 0; trim <= 7; ++trim)
        EXPECT_EQ(f::periodLabel(trim), u(labels[trim])) << trim;
    // May and August are the inclusive limits; April and September, right beside them, must be
    // false.
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(f::endOfYear(QDate(2025, month, 1)), month >= 5 && month <= 8) << month;
}

} // namespace
