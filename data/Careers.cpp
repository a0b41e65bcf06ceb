/*
 * Computes career lengths and the sums and averages of the monthly bonus marks, purely from the
 * values passed in. In bonusFigures() the quarter averages come first, because later totals and
 * pairs are built from them.
 */
#include "data/Careers.h"

#include <cmath>

namespace data {

namespace {

double value(const std::optional<double> &v)
{
    return v.value_or(0.0);
}

} // namespace

// A missing end counts as today, so a career still running is measured up to now; a missing start
// is also taken as today.
Period careerPeriod(const QDate &start, const QDate &end, const QDate &today)
{
    return periodLength(start.isValid() ? start : today, end.isValid() ? end : today,
                        DayCarry::Drop);
}

// Carries days into months of 30 days, then months into years. For 2 years, 14 months and 75 days,
// 75 / 30 is 2.5, giving 16 months and 15 days; 16 months make 1 year and 4 months, so the result
// is 3, 4, 15.
Period careerTotal(double years, double months, double days)
{
    const double monthsOfDays = days / 30;
    double mm = months + std::floor(monthsOfDays);
    const int jj = int(std::lround((monthsOfDays - std::floor(monthsOfDays)) * 30));
    const double yearsOfMonths = mm / 12;
    const int aa = int(years + std::floor(yearsOfMonths));
    mm = double(std::lround((yearsOfMonths - std::floor(yearsOfMonths)) * 12));
    return {aa, int(mm), jj};
}

BonusFigures bonusFigures(const BonusRecord &record)
{
    BonusFigures f;
    for (int mark = 0; mark < BonusMarkCount; ++mark) {
        const MonthMarks &months = record.marks[size_t(mark)];
        for (int q = 0; q < 4; ++q) {
            const double sum = value(months[size_t(3 * q)]) + value(months[size_t(3 * q + 1)])
                               + value(months[size_t(3 * q + 2)]);
            // The sum is divided by three even when a month is blank: 6, 3 and a blank average 3.
            // A quarter with nothing above zero gets no average written.
            if (sum > 0)
                f.averages[size_t(mark)][size_t(q)] = sum / 3;
        }
    }
    const auto monthTotal = [&](int column) {
        double sum = 0;
        for (int mark = 0; mark < BonusMarkCount; ++mark)
            sum += value(record.marks[size_t(mark)][size_t(column)]);
        return sum;
    };
    // The first six months go to t and the last six to s.
    for (int k = 0; k < 6; ++k) {
        f.t[size_t(k)] = monthTotal(k);
        f.s[size_t(k)] = monthTotal(k + 6);
    }
    for (int q = 0; q < 4; ++q) {
        double sum = 0;
        for (int mark = 0; mark < BonusMarkCount; ++mark)
            sum += value(f.averages[size_t(mark)][size_t(q)]);
        f.quarterTotals[size_t(q)] = sum;
    }
    const auto pair = [&](BonusMark a, BonusMark b, int column) {
        return value(record.marks[a][size_t(column)]) + value(record.marks[b][size_t(column)]);
    };
    const auto averagePair = [&](BonusMark a, BonusMark b, int quarter) {
        return value(f.averages[a][size_t(quarter)]) + value(f.averages[b][size_t(quarter)]);
    };
    // Slots 0 to 5 and 7 to 12 each take six monthly sums; slots 6 and 13 are skipped here and
    // take the averages after the loop.
    for (int k = 0; k < 6; ++k) {
        f.m1[size_t(k)] = pair(Absence, Lateness, k);
        f.m1[size_t(k + 7)] = pair(Seminars, Education, k);
        f.m2[size_t(k)] = pair(Absence, Lateness, k + 6);
        f.m2[size_t(k + 7)] = pair(Seminars, Education, k + 6);
    }
    f.m1[6] = averagePair(Absence, Lateness, 0);
    f.m1[13] = averagePair(Seminars, Education, 0);
    f.m2[6] = averagePair(Absence, Lateness, 1);
    f.m2[13] = averagePair(Seminars, Education, 1);
    return f;
}

} // namespace data
