// The figures of the orientation and admission minutes for a fixture fourth level.
#include "orientation/MinutesFigures.h"
#include "platform/db/Database.h"
#include "tests/support/school/School.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace m = orientation::minutes;
using testsupport::Row;

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

class MinutesFiguresTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        school = std::make_unique<testsupport::School>();
        school->addLevel(3, 1);
        school->addLevel(4, 2);
    }

    // A fourth-year pupil and his results record: decision, final stream, exam average.
    void pupil(bool girl, int decision, int stream, QVariant exam, int niv = 4)
    {
        const QString mat = school->addPupil(
            {{"Niv", niv}, {"Sex", girl ? u("أنثى") : u("ذكر")}});
        const auto code = [](int c) { return c ? QVariant(c) : QVariant(); };
        school->addResultsSheet(mat, {{"N_DesConsProf", code(decision)},
                                      {"N_ChoixFinal", code(stream)}, {"M_BEF", exam}});
    }
    void departure(bool girl, bool offRoll, bool feesPaid)
    {
        static int number = 0;
        ++number;
        school->insert(u("Sorties"), {{"Mat", QStringLiteral("20/%1").arg(900 + number)},
                                      {"NumSortie", number}, {"Niv", 4},
                                      {"Sex", girl ? u("أنثى") : u("ذكر")},
                                      {"Valid", offRoll}, {"Regle", feesPaid}});
    }

    std::unique_ptr<testsupport::School> school;
};

TEST_F(MinutesFiguresTest, CountsRowsAndSharesOfAFixtureLevel)
{
    // Girls: letters passed 2 (one at exactly 10), sciences admitted 1 (9.99), repeat 1.
    pupil(true, 1, 11, 10.0);
    pupil(true, 1, 11, 14.5);
    pupil(true, 1, 12, 9.99);
    pupil(true, 2, 0, 7.0);
    // Boys: sciences passed 1, letters admitted 1 (8.50), vocational 2 (3 and 4), and one
    // promoted without a stream nor one without a decision: in no row but registered.
    pupil(false, 1, 12, 12.0);
    pupil(false, 1, 11, 8.5);
    pupil(false, 3, 0, 5.0);
    pupil(false, 4, 0, 6.0);
    pupil(false, 1, 0, 11.0);
    pupil(false, 0, 0, QVariant());
    // Another level is not counted.
    pupil(true, 1, 11, 15.0, 3);
    // Struck off: one girl off the roll without her fees, a boy's departure not final.
    departure(true, true, false);
    departure(false, false, true);

    const m::Counts c = m::readCounts(school->database());
    EXPECT_EQ(c.lettersPassed, (m::BySex{2, 0}));
    EXPECT_EQ(c.sciencesPassed, (m::BySex{0, 1}));
    EXPECT_EQ(c.lettersAdmitted, (m::BySex{0, 1}));
    EXPECT_EQ(c.sciencesAdmitted, (m::BySex{1, 0}));
    EXPECT_EQ(c.repeat, (m::BySex{1, 0}));
    EXPECT_EQ(c.leave, (m::BySex{0, 2}));
    EXPECT_EQ(c.struckOff, (m::BySex{1, 0}));
    EXPECT_EQ(c.onRoll, (m::BySex{4, 6}));

    const m::Grid g = m::grid(c, m::Mode::Present);
    struct Case
    {
        int row, girls, boys, total;
        const char *present, *admitted;
    };
    // Present: 11 registered - 1 struck off = 10; admitted: 5.
    const Case cases[] = {
        {0, 5, 6, 11, "", ""},
        {1, 2, 0, 2, "20.00", "40.00"},
        {2, 0, 1, 1, "10.00", "20.00"},
        {3, 2, 1, 3, "30.00", "60.00"},
        {4, 0, 1, 1, "10.00", "20.00"},
        {5, 1, 0, 1, "10.00", "20.00"},
        {6, 1, 1, 2, "20.00", "40.00"},
        {7, 3, 2, 5, "50.00", "50.00"},
        {8, 1, 0, 1, "10.00", "10.00"},
        {9, 0, 2, 2, "20.00", "20.00"},
        {10, 1, 0, 1, "9.09", "9.09"},
    };
    const m::Grid a = m::grid(c, m::Mode::Admitted);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.row);
        EXPECT_EQ(g.girls[k.row], k.girls);
        EXPECT_EQ(g.boys[k.row], k.boys);
        EXPECT_EQ(g.total[k.row], k.total);
        EXPECT_EQ(g.share[k.row], u(k.present));
        EXPECT_EQ(a.total[k.row], k.total);
        // In the admitted mode the stream rows are shares of the five admitted.
        EXPECT_EQ(a.share[k.row], u(k.admitted));
    }

    const m::Present p = m::present(g);
    EXPECT_EQ(p.girls, 4);
    EXPECT_EQ(p.boys, 6);
    EXPECT_EQ(p.total, 10);
    EXPECT_EQ(p.share, u("90.91"));
}

// Passed ("M_BEF>=10") or admitted without passing ("M_BEF<10"), one promoted pupil at a time:
// one without an exam average is in neither count.
TEST_F(MinutesFiguresTest, PassedOrAdmittedByTheExamAverage)
{
    struct Case
    {
        bool girl;
        int stream;
        QVariant exam;
        int passed;   // in the stream's passed count of his sex
        int admitted; // in its admitted count
    };
    const Case cases[] = {
        {false, 11, QVariant(), 0, 0}, {true, 12, QVariant(), 0, 0},
        {false, 11, 9.99, 0, 1},       {true, 12, 0.0, 0, 1},
        {false, 12, 10.0, 1, 0},       {true, 11, 15.5, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.girl << " " << c.stream << " "
                                        << c.exam.toString().toStdString());
        school->database().execSql(u("DELETE FROM Notes"));
        school->database().execSql(u("DELETE FROM Eleves"));
        pupil(c.girl, 1, c.stream, c.exam);
        const m::Counts counts = m::readCounts(school->database());
        const int sex = c.girl ? 0 : 1;
        const m::BySex &passed = c.stream == 11 ? counts.lettersPassed : counts.sciencesPassed;
        const m::BySex &admitted =
            c.stream == 11 ? counts.lettersAdmitted : counts.sciencesAdmitted;
        EXPECT_EQ(passed[sex], c.passed);
        EXPECT_EQ(admitted[sex], c.admitted);
        // Nothing in the other stream nor the other sex.
        const m::BySex &otherPassed =
            c.stream == 11 ? counts.sciencesPassed : counts.lettersPassed;
        const m::BySex &otherAdmitted =
            c.stream == 11 ? counts.sciencesAdmitted : counts.lettersAdmitted;
        EXPECT_EQ(otherPassed, (m::BySex{0, 0}));
        EXPECT_EQ(otherAdmitted, (m::BySex{0, 0}));
        EXPECT_EQ(passed[1 - sex] + admitted[1 - sex], 0);
        // Registered all the same.
        EXPECT_EQ(counts.onRoll[sex], 1);
    }
}

TEST_F(MinutesFiguresTest, AnEmptyLevelLeavesEveryShareEmpty)
{
    pupil(true, 1, 11, 12.0, 3);
    const m::Counts c = m::readCounts(school->database());
    for (const m::Mode mode : {m::Mode::Present, m::Mode::Admitted}) {
        const m::Grid g = m::grid(c, mode);
        for (int r = 0; r <= 10; ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(g.total[r], 0);
            EXPECT_TRUE(g.share[r].isEmpty());
        }
    }
    EXPECT_TRUE(m::present(m::grid(c, m::Mode::Present)).share.isEmpty());
}

TEST_F(MinutesFiguresTest, NobodyAdmittedLeavesTheStreamSharesEmptyInTheAdmittedMode)
{
    pupil(true, 2, 0, 8.0);
    pupil(false, 4, 0, 6.0);
    const m::Grid g = m::grid(m::readCounts(school->database()), m::Mode::Admitted);
    for (int r = 1; r <= 6; ++r)
        EXPECT_TRUE(g.share[r].isEmpty()) << r;
    EXPECT_EQ(g.share[7], u("0.00"));
    EXPECT_EQ(g.share[8], u("50.00"));
    EXPECT_EQ(g.share[9], u("50.00"));
    EXPECT_EQ(g.share[10], u("0.00"));
}

TEST(MinutesShare, RoundsToTwoDecimalsAndGuardsZero)
{
    EXPECT_EQ(m::share(1, 3), u("33.33"));
    EXPECT_EQ(m::share(2, 3), u("66.67"));
    EXPECT_EQ(m::share(0, 7), u("0.00"));
    EXPECT_EQ(m::share(5, 0), u(""));
}

} // namespace
