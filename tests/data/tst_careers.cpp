// Career periods, career totals and the performance-bonus figures over plain values.
#include "data/Careers.h"
#include "tst_data1_fixture.h"

#include <gtest/gtest.h>

using data::Period;

namespace {

QDate d(int day, int month, int year)
{
    return QDate(year, month, day);
}

} // namespace

inline void PrintTo(const Period &p, std::ostream *os)
{
    *os << p.years << "y " << p.months << "m " << p.days << "d";
}

TEST(CareerPeriods, AcrossMonthEnds)
{
    const QDate today = d(10, 5, 2023);
    struct Case
    {
        QDate start;
        QDate end;
        Period length;
    };
    const Case cases[] = {
        // 15/09/2019 -> 14/09/2023: 14 < 15 borrows August (31): 31 + 14 - 15 + 1 = 31 days,
        // 3 years 11 months; 31 reaches 31: a month and no days; 12 months: 4 years.
        {d(15, 9, 2019), d(14, 9, 2023), {4, 0, 0}},
        // 01/02 -> 31/03: 31 days reach February's 28: 2 months, the days dropped.
        {d(1, 2, 2022), d(31, 3, 2022), {0, 2, 0}},
        // 01/09/2020 -> 31/08/2021: 31 days, 11 months; July's 31 reached: 1 year.
        {d(1, 9, 2020), d(31, 8, 2021), {1, 0, 0}},
        // 16/01 -> 15/02: borrow January's 31: 31 + 15 - 16 + 1 = 31 -> 1 month.
        {d(16, 1, 2023), d(15, 2, 2023), {0, 1, 0}},
        // 28/02 -> 27/03: borrow February's 28: 28 + 27 - 28 + 1 = 28 -> 1 month.
        {d(28, 2, 2023), d(27, 3, 2023), {0, 1, 0}},
        // 05/10/2022 -> 04/12/2022: borrow November (30): 30 + 4 - 5 + 1 = 30 days, months
        // 12 - 10 - 1 = 1; 30 reaches 30: 2 months.
        {d(5, 10, 2022), d(4, 12, 2022), {0, 2, 0}},
        // 05/10/2022 -> 03/12/2022: 29 days stay, 1 month.
        {d(5, 10, 2022), d(3, 12, 2022), {0, 1, 29}},
        // No end date: runs to today 10/05/2023 from 01/05/2023: 10 days.
        {d(1, 5, 2023), QDate(), {0, 0, 10}},
        // No start date: from today.
        {QDate(), d(10, 5, 2023), {0, 0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.toString(Qt::ISODate).toStdString() << " -> "
                                        << c.end.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(data::careerPeriod(c.start, c.end, today), c.length);
    }
}

TEST(CareerPeriods, TotalsInMonthsOfThirtyDays)
{
    struct Case
    {
        double years;
        double months;
        double days;
        Period total;
    };
    const Case cases[] = {
        // 95 days = 3 months and 5 days: 28 months = 2 years and 4 months: 9y 4m 5d.
        {7, 25, 95, {9, 4, 5}},
        {0, 0, 0, {0, 0, 0}},
        {1, 11, 29, {1, 11, 29}},
        // 30 days make a month, which makes the twelfth: 2y 0m 0d.
        {1, 11, 30, {2, 0, 0}},
        // 60 days, 24 months: 3 years exactly.
        {1, 22, 60, {3, 0, 0}},
        {3, 5, 61, {3, 7, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.years << " " << c.months << " " << c.days);
        EXPECT_EQ(data::careerTotal(c.years, c.months, c.days), c.total);
    }
}

TEST(PerformanceBonus, QuarterlyAverages)
{
    data::BonusRecord r;
    auto &absences = r.marks[data::Absence];
    // Columns 7, 8, 9 (quarter 3): 3, 0, 3 -> 2; quarter 4: 0, 0, 6 -> 2.
    absences[6] = 3;
    absences[7] = 0;
    absences[8] = 3;
    absences[11] = 6;
    // Quarter 1 all 0 (given, not empty): the average stays empty.
    absences[0] = 0;
    absences[1] = 0;
    absences[2] = 0;
    // Not rounded: 1 + 0 + 0 -> 1/3.
    r.marks[data::Initiative][3] = 1;

    const data::BonusFigures f = data::bonusFigures(r);
    EXPECT_FALSE(f.averages[data::Absence][0].has_value());
    EXPECT_FALSE(f.averages[data::Absence][1].has_value());
    EXPECT_EQ(f.averages[data::Absence][2], 2.0);
    EXPECT_EQ(f.averages[data::Absence][3], 2.0);
    EXPECT_DOUBLE_EQ(*f.averages[data::Initiative][1], 1.0 / 3);
    // Empty averages count 0 in the quarter totals.
    EXPECT_EQ(f.quarterTotals[0], 0);
    EXPECT_DOUBLE_EQ(f.quarterTotals[1], 1.0 / 3);
    EXPECT_EQ(f.quarterTotals[2], 2);
    EXPECT_EQ(f.quarterTotals[3], 2);
}

TEST(PerformanceBonus, MonthTotalsAndPairSums)
{
    data::BonusRecord r;
    // Month column m gets Abs m, Retard 10 m, Conf 100 m, Educ 1000 m, Inov 10000 m, so each
    // sum shows which marks it took.
    for (int m = 1; m <= 12; ++m) {
        r.marks[data::Absence][size_t(m - 1)] = m;
        r.marks[data::Lateness][size_t(m - 1)] = 10 * m;
        r.marks[data::Seminars][size_t(m - 1)] = 100 * m;
        r.marks[data::Education][size_t(m - 1)] = 1000 * m;
        r.marks[data::Initiative][size_t(m - 1)] = 10000 * m;
    }
    const data::BonusFigures f = data::bonusFigures(r);
    for (int m = 1; m <= 6; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(f.t[size_t(m - 1)], 11111 * m);           // T m
        EXPECT_EQ(f.s[size_t(m - 1)], 11111 * (m + 6));     // S m: column m + 6
        EXPECT_EQ(f.m1[size_t(m - 1)], 11 * m);             // M11..M16: Abs + Retard
        EXPECT_EQ(f.m1[size_t(m + 6)], 1100 * m);           // M18..M113: Conf + Educ
        EXPECT_EQ(f.m2[size_t(m - 1)], 11 * (m + 6));       // M21..M26
        EXPECT_EQ(f.m2[size_t(m + 6)], 1100 * (m + 6));     // M28..M213
    }
    // Quarter 1 averages: mean of columns 1..3 = 2 of each unit; quarter 2: 5.
    EXPECT_EQ(f.m1[6], 22);      // M17: Abs_1 + Retard_1
    EXPECT_EQ(f.m1[13], 2200);   // M114: Conf_1 + Educ_1
    EXPECT_EQ(f.m2[6], 55);      // M27: Abs_2 + Retard_2
    EXPECT_EQ(f.m2[13], 5500);   // M214: Conf_2 + Educ_2
    EXPECT_EQ(f.quarterTotals[0], 22222);
    EXPECT_EQ(f.quarterTotals[1], 55555);
    EXPECT_EQ(f.quarterTotals[2], 88888);
    EXPECT_EQ(f.quarterTotals[3], 122221);
}
