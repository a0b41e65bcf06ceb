#pragma once

#include <QDate>
#include <QList>

#include <array>

namespace db {
class Database;
}

// A month's overtime of the teachers: the granted weekly extra hours of each of the month's
// four weeks, less the timetable hours of the days the teacher was absent in that week.
namespace staff {

// The days a month's overtime covers: from start up to, not including, end.
struct OvertimePeriod
{
    QDate start;
    QDate end;
};

// Month 1..12: January to August of `Ann2`, September to December of `Ann1`; September starts
// on the school's start date (1 September when it is not set).
OvertimePeriod overtimePeriod(int month, int ann1, int ann2, const QDate &schoolStart);

// An absence of the teacher; an invalid end is one still running.
struct OvertimeAbsence
{
    QDate debut;
    QDate fin;
};

// The four weeks' figures. dayHours[J - 1] holds the teacher's timetable hours of day J
// (1 Saturday .. 7 Friday). Week 1 is the period's first seven days, week 2 and 3 the next
// sevens, week 4 the rest of the month. Each absent day of the period counts once, however many
// absences cover it; a running absence covers the days up to the end of the month. A week never
// goes below 0.
std::array<double, 4> overtimeWeeks(double granted, const QList<OvertimeAbsence> &absences,
                                    const std::array<int, 7> &dayHours,
                                    const OvertimePeriod &period);

// Prepares month 1..12 into `HSup`, in one transaction: the month's rows of teachers without
// granted hours any more (or gone) are deleted; every teacher (nature 1) with granted hours
// gets his row, its four weeks worked out again (a remark and the quarter totals kept).
// Returns the number of teachers prepared.
int prepareOvertime(db::Database &school, int month);

} // namespace staff
