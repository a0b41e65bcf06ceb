// Staff derived fields over plain values: period lengths, names, echelon, family status and
// the transfer-movement score.
#include "data/StaffRules.h"
#include "tst_data1_fixture.h"

#include <gtest/gtest.h>

using data::DayCarry;
using data::Period;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QDate d(int day, int month, int year)
{
    return QDate(year, month, day);
}

} // namespace

inline void PrintTo(const Period &p, std::ostream *os)
{
    *os << p.years << "y " << p.months << "m " << p.days << "d";
}

TEST(StaffPeriods, WorkedExamples)
{
    struct Case
    {
        QDate start;
        QDate end;
        Period first;  // days beyond the month are kept
        Period second; // they are dropped
    };
    const Case cases[] = {
        // 20/05/2020 -> 10/05/2023: 10 < 20 borrows c = 30 (April): days 30 + 10 - 20 + 1 =
        // 21; May is not after May: months 0 + 11 = 11, years 3 - 1 = 2.
        {d(20, 5, 2020), d(10, 5, 2023), {2, 11, 21}, {2, 11, 21}},
        // 01/02 -> 31/03: days 31 - 1 + 1 = 31, months 1; 31 >= 28 (February) adds a month:
        // the first keeps 31 - 28 = 3 days, the second 0.
        {d(1, 2, 2023), d(31, 3, 2023), {0, 2, 3}, {0, 2, 0}},
        // 01/03 -> 10/03: the end day counts, 10 days.
        {d(1, 3, 2023), d(10, 3, 2023), {0, 0, 10}, {0, 0, 10}},
        // Same day: 1 day.
        {d(7, 6, 2023), d(7, 6, 2023), {0, 0, 1}, {0, 0, 1}},
        // 15/09/2019 -> 14/09/2023: borrow c = 31 (August): 31 + 14 - 15 + 1 = 31 days,
        // months 0 + 11, years 3; 31 >= 31: months 12 -> 4 years.
        {d(15, 9, 2019), d(14, 9, 2023), {4, 0, 0}, {4, 0, 0}},
        // 31/01 -> 01/03: borrow c = 28 (February): 28 + 1 - 31 + 1 = -1 days; March is after
        // January: months 3 - 1 - 1 = 1. The fixed month table gives the office's own count.
        {d(31, 1, 2023), d(1, 3, 2023), {0, 1, -1}, {0, 1, -1}},
        // 10/11/2021 -> 05/01/2023: borrow c = 31 (December): 31 + 5 - 10 + 1 = 27; January
        // not after November: months 1 - 11 + 11 = 1, years 2 - 1 = 1.
        {d(10, 11, 2021), d(5, 1, 2023), {1, 1, 27}, {1, 1, 27}},
        // 01/12/2022 -> 30/11/2023: days 30, months 11 - 12 + 12 = 11, years 0; c = 31
        // (October): no carry.
        {d(1, 12, 2022), d(30, 11, 2023), {0, 11, 30}, {0, 11, 30}},
        // 01/01/2022 -> 31/12/2022: days 31, months 11; c = 30 (November): 31 >= 30 makes
        // months 12 -> 1 year, the first keeps 1 day.
        {d(1, 1, 2022), d(31, 12, 2022), {1, 0, 1}, {1, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.toString(Qt::ISODate).toStdString() << " -> "
                                        << c.end.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(data::periodLength(c.start, c.end, DayCarry::KeepRest), c.first);
        EXPECT_EQ(data::periodLength(c.start, c.end, DayCarry::Drop), c.second);
    }
}

TEST(StaffPeriods, SumOfTwoPeriods)
{
    // 2y 11m 21d + 0y 2m 10d = 2y 13m 31d -> 31 > 29: 1 day, 14 months -> 3y 2m 1d.
    EXPECT_EQ(data::sumPeriods({2, 11, 21}, {0, 2, 10}), (Period{3, 2, 1}));
    // 29 days stay days, 11 months stay months.
    EXPECT_EQ(data::sumPeriods({1, 5, 14}, {0, 6, 15}), (Period{1, 11, 29}));
    // 30 days make exactly one month.
    EXPECT_EQ(data::sumPeriods({0, 11, 15}, {0, 0, 15}), (Period{1, 0, 0}));
}

TEST(StaffNames, PhotosNamesAndBirthDates)
{
    EXPECT_EQ(data::staffPhotoName(1, 123, false), u("E123.Jpg"));
    EXPECT_EQ(data::staffPhotoName(1, 123, true), u("E123.JPG"));
    EXPECT_EQ(data::staffPhotoName(2, 123, false), u("P123.Jpg"));
    EXPECT_EQ(data::staffPhotoName(0, 7, true), u("P7.JPG"));

    EXPECT_EQ(data::staffName(u("بن علي"), u("أحمد"), u("  ")), u("بن علي  أحمد"));
    EXPECT_EQ(data::staffShortName(u("بن علي"), u("أحمد")), u("بن علي أ"));
    EXPECT_EQ(data::staffShortName(u("بن علي"), QString()), u("بن علي "));

    EXPECT_EQ(data::staffBirthDateText(u("D"), d(5, 3, 1980), 1980), u("1980/03/05"));
    EXPECT_EQ(data::staffBirthDateText(u("P"), d(5, 3, 1980), 1979), u("1979"));
    // "D" without the date falls back on the year.
    EXPECT_EQ(data::staffBirthDateText(u("D"), QDate(), 1980), u("1980"));
    EXPECT_EQ(data::staffBirthDateText(QString(), QDate(), std::nullopt), QString());
}

TEST(StaffEchelon, HighestFlagWins)
{
    std::array<bool, 10> flags = {};
    std::array<QDate, 10> dates;
    for (int k = 0; k < 10; ++k)
        dates[size_t(k)] = d(1, 1, 2000 + k);
    EXPECT_FALSE(data::currentEchelon(flags, dates).has_value());
    flags[0] = true;
    flags[2] = true;
    auto echelon = data::currentEchelon(flags, dates);
    ASSERT_TRUE(echelon.has_value());
    EXPECT_EQ(echelon->word, u("الثالثة"));
    EXPECT_EQ(echelon->date, d(1, 1, 2002));
    flags[6] = true;
    EXPECT_EQ(data::currentEchelon(flags, dates)->word, u("السابعة"));
    flags[9] = true;
    EXPECT_EQ(data::currentEchelon(flags, dates)->word, u("العاشرة"));
}

TEST(StaffTransfer, FamilyStatus)
{
    data::TransferScale scale;
    scale.marSans = 2;
    scale.marAvec = 4;
    scale.divAvec = 3;
    struct Case
    {
        const char *sf;
        int children;
        const char *label;
        std::optional<double> points;
    };
    const Case cases[] = {
        {"أعزب/ة", 3, "أعزب/ة", 0.0},
        {"متزوج/ة", 2, "متزوج/ة و له/ها أولاد", 4.0},
        {"متزوج/ة", 0, "متزوج/ة و ليس له/ها أولاد", 2.0},
        {"متزوج/ة", -1, "متزوج/ة و ليس له/ها أولاد", 2.0},
        {"مطلق/ة", 0, "مطلق/ة و ليس له/ها أولاد", 0.0},
        {"مطلق/ة", 1, "مطلق/ة و له/ها أولاد", 3.0},
        {"أرمل/ة", 0, "أرمل/ة و ليس له/ها أولاد", 0.0},
        {"أرمل/ة", 4, "أرمل/ة و له/ها أولاد", 3.0},
        {"", 2, "", std::nullopt},
        {"متزوج", 2, "", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sf);
        const data::FamilyStatus f = data::familyStatus(u(c.sf), c.children, scale);
        EXPECT_EQ(f.label, u(c.label));
        EXPECT_EQ(f.points, c.points);
    }
}

TEST(StaffTransfer, EligibilityAndStability)
{
    const QString confirmed = u("مرسم");
    const QString can = u("يمكنه المشاركة");
    const QString seniority = u("لا يمكنه المشاركة لأن الأقدمية غير كافية");
    const QString notConfirmed = u("لا يمكنه المشاركة لأنه غير مرسم");
    EXPECT_EQ(data::transferEligibility(confirmed, 2, 1), seniority);
    EXPECT_EQ(data::transferEligibility(confirmed, 2, 0), can);
    EXPECT_EQ(data::transferEligibility(confirmed, 2, std::nullopt), can);
    EXPECT_EQ(data::transferEligibility(confirmed, 3, 1), can);
    EXPECT_EQ(data::transferEligibility(u("متربص"), 10, 0), notConfirmed);
    EXPECT_EQ(data::transferEligibility(QString(), 0, 1), notConfirmed);

    data::TransferScale scale;
    scale.primStab = 1.5;
    EXPECT_EQ(data::stabilityPoints(2, scale), 0);
    EXPECT_EQ(data::stabilityPoints(3, scale), 1.5);
    EXPECT_EQ(data::stabilityPoints(7, scale), 7.5);
}

TEST(StaffTransfer, Note)
{
    EXPECT_FALSE(data::staffNote(0, 0, 5).has_value());
    // (16 + 14) / 2 + 3 x 1 = 18
    EXPECT_EQ(data::staffNote(16, 14, 1), 18.0);
    EXPECT_EQ(data::staffNote(0, 12, 0), 6.0);
}

TEST(StaffTransfer, ScoreOfAWorkedRecord)
{
    data::TransferScale scale;
    scale.dip = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    scale.ansPA = 2;
    scale.ansPP = 1;
    scale.primStab = 0.5;
    scale.marAvec = 4;
    scale.pdroit = 10;
    scale.ptitre = 20;
    scale.pcadeau = 40;

    data::TransferRecord r;
    r.dip[1] = true; // Pdip2 = 2
    r.dip[4] = true; // Pdip5 = 5
    r.titre = true;  // Ptitre = 20
    r.sf = u("متزوج/ة");
    r.children = 2;                 // SFnote = 4
    r.doff = d(20, 5, 2020);        // first period to today 10/05/2023: 2y 11m 21d
    r.dpos = d(1, 2, 2020);         // second 01/02/2020 -> 20/05/2020: 0y 3m 20d
    r.dposentr = d(11, 5, 2018);    // W: 11/05/2018 -> 10/05/2023: 4y 11m 30d
    r.position1 = u("مرسم");
    r.tposentre = 1;
    r.evalNote = 16;
    r.noteAdm = 14;
    r.noteIns = 1;                  // Note = 18
    r.punis = {1, 0, 0.5};
    const QDate today = d(10, 5, 2023);
    const data::TransferScore t = data::transferScore(r, scale, today);

    EXPECT_EQ(t.first, (Period{2, 11, 21}));
    // 01/02 -> 20/05: days 20, months 3, c = 30 (April): no carry.
    EXPECT_EQ(t.second, (Period{0, 3, 20}));
    // 2y 14m 41d -> 11 days, 15 months -> 3y 3m 11d.
    EXPECT_EQ(t.total, (Period{3, 3, 11}));
    // 10 < 11 borrows c = 30: 30 + 10 - 11 + 1 = 30 days, months 0 + 11, years 4; 30 >= 30
    // adds a month: 12 months -> W = 5.
    EXPECT_EQ(t.stableYears, 5);
    EXPECT_EQ(t.primStab, 1.5); // 0.5 x (5 - 2)
    EXPECT_EQ(t.ansPA, 4);      // 2 x 2 years
    EXPECT_EQ(t.ansPP, 0);      // 1 x 0 years
    EXPECT_EQ(t.eligibility, u("يمكنه المشاركة"));
    EXPECT_EQ(t.pdip[1], 2);
    EXPECT_EQ(t.pdip[0], 0);
    EXPECT_EQ(t.ptitre, 20);
    EXPECT_EQ(t.pdroit, 0);
    // 2 + 5 + 4 + 0 + 1.5 + 18 + 4 - 1.5 + 20 = 53
    EXPECT_DOUBLE_EQ(t.score, 53);
}

TEST(StaffTransfer, EmptyDatesStandForToday)
{
    data::TransferScale scale;
    scale.ansPA = 2;
    scale.primStab = 1;
    data::TransferRecord r;
    r.position1 = u("مرسم");
    r.tposentre = 1;
    const QDate today = d(10, 5, 2023);
    const data::TransferScore t = data::transferScore(r, scale, today);
    EXPECT_EQ(t.first, (Period{0, 0, 1}));
    EXPECT_EQ(t.second, (Period{0, 0, 1}));
    EXPECT_EQ(t.stableYears, 0);
    EXPECT_EQ(t.eligibility, u("لا يمكنه المشاركة لأن الأقدمية غير كافية"));
    EXPECT_FALSE(t.note.has_value());
    EXPECT_EQ(t.score, 0);

    // Two years and eleven months at the post: W = 2, no stability points.
    r.dposentr = today.addYears(-2).addMonths(-11);
    EXPECT_EQ(data::transferScore(r, scale, today).stableYears, 2);
    EXPECT_EQ(data::transferScore(r, scale, today).primStab, 0);
}

TEST(StaffAbsences, DaysAndDecisions)
{
    const QDate today = d(20, 11, 2023);
    EXPECT_EQ(data::staffAbsenceDays(d(1, 3, 2023), d(7, 3, 2023), today), 7);
    EXPECT_EQ(data::staffAbsenceDays(today, QDate(), today), 1);
    EXPECT_EQ(data::staffAbsenceDays(d(18, 11, 2023), QDate(), today), 3);
    EXPECT_FALSE(data::staffAbsenceDays(QDate(), d(7, 3, 2023), today).has_value());

    EXPECT_EQ(data::monthlyAbsenceDays(d(1, 3, 2023), d(7, 3, 2023)), 7);
    EXPECT_EQ(data::monthlyAbsenceDays(d(7, 3, 2023), d(1, 3, 2023)), 0);
    EXPECT_EQ(data::monthlyAbsenceDays(d(7, 3, 2023), QDate()), 0);
    // An empty start counts from the earliest date, 30/12/1899.
    EXPECT_EQ(data::monthlyAbsenceDays(QDate(), d(31, 12, 1899)), 2);
    EXPECT_EQ(data::monthlyAbsenceDays(QDate(), QDate()), 1);

    EXPECT_EQ(data::payDecision(u("مبرر")), u("بكامل الراتب"));
    EXPECT_EQ(data::payDecision(u("غير مبرر")), u("بدون راتب"));
    EXPECT_EQ(data::payDecision(QString()), u("بدون راتب"));
}
