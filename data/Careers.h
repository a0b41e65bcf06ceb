#pragma once

#include "data/StaffRules.h"

#include <array>
#include <optional>

// Career periods of a staff member and the performance-bonus figures. Pure code over values.
namespace data {

// Length of one career period; an empty date stands for today.
Period careerPeriod(const QDate &start, const QDate &end, const QDate &today);

// Total career length from the sums of the stored lengths of all periods, months of 30 days.
Period careerTotal(double years, double months, double days);

// The five marks of the bonus record, each for the month columns 1..12 (empty: not given).
enum BonusMark { Absence, Lateness, Seminars, Education, Initiative, BonusMarkCount };
using MonthMarks = std::array<std::optional<double>, 12>;

struct BonusRecord
{
    std::array<MonthMarks, BonusMarkCount> marks;
};

struct BonusFigures
{
    // Quarterly average of each mark (index: mark, quarter 0..3); empty when the quarter's
    // marks add up to nothing.
    std::array<std::array<std::optional<double>, 4>, BonusMarkCount> averages;
    std::array<double, 6> t = {};  // T1..T6: the five marks of month columns 1..6
    std::array<double, 6> s = {};  // S1..S6: of month columns 7..12
    std::array<double, 4> quarterTotals = {}; // TR1, TR2, TR3 (= S), T
    std::array<double, 14> m1 = {}; // M11..M114
    std::array<double, 14> m2 = {}; // M21..M214
};
BonusFigures bonusFigures(const BonusRecord &record);

} // namespace data
