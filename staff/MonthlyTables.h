#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace db {
class Database;
}

// The monthly staff absence and lateness tables: the month list, each item's period, the days
// of an absence inside it, and the work table of the month's absences.
namespace staff {

// The fourteen items: empty (the whole year), July to December of y1, empty, January to June
// of y2; each month is its name padded to one width, then the year.
QStringList monthlyTableItems(int y1, int y2);

struct DayRange
{
    QDate first;
    QDate last; // included
};

// Period of the absence table: item 0 from the school's start (1 September when not set) to
// 30 June of y2, a month item its first to its last day; none for item 7 (or out of range).
std::optional<DayRange> absenceTablePeriod(int item, int y1, int y2, const QDate &schoolStart);
// Period of the lateness table: none (every row of the group) for items 0 and 7.
std::optional<DayRange> latenessTablePeriod(int item, int y1, int y2);

// Days of an absence inside the period, both ends counted, every calendar day; one still running
// counts up to the period's end or today, whichever comes first. 0 when it misses the period or
// has no start.
int daysInPeriod(const QDate &debut, const QDate &fin, const DayRange &period, const QDate &today);

// The work table's name; it lives in the workstation's own work.db, so that two workstations
// printing at once each keep their own month.
QString absenceWorkTable();
// Makes the work table anew, empty, in work.
void recreateAbsenceWorkTable(db::Database &work);
// Empties it and fills it with one row per absence of the group (nature 1 or 2) that has days in
// the period, in `Mat` order, in one transaction. progress(done, total) follows each absence.
// Returns the number of rows written.
int fillAbsenceWorkTable(db::Database &work, db::Database &school, int nature,
                         const std::optional<DayRange> &period, const QDate &today,
                         const std::function<void(int, int)> &progress = {});

} // namespace staff
