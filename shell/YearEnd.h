#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class TData1;
class TMain1;

namespace db {
class Database;
}

// The year-end transition's work, apart from its window (TInfo1): each step that changes the
// school runs in one transaction, so that a failure or a kill leaves the school as it was
// before the step or as it is after it, and each is recorded for the school year in the table
// FinAnnee, so that none runs twice in one year.
namespace yearend {

enum class Step { Save = 1, Promotion = 2, NewYear = 5 };

// The school record's first year (Ann1), 0 when it has none.
int schoolYear(db::Database &school);
// Whether the step was done in the school year whose first year is ann1.
bool isDone(db::Database &school, int ann1, Step step);
// The year folder the last save step copied the data into; empty when none was recorded.
QString savedYearFolder(db::Database &school);

// Rows of the level, class, results and grade tables with an empty key, and results and grade
// rows of pupils who are gone, removed in one transaction; returns how many.
int removeBrokenRows(db::Database &school);
// The opening counts: broken rows removed, then per level (Divs) the council decisions of its
// results records: promoted (Pass), repeating (Redoub), leaving (Renv) and their sum (Finich);
// a level with none of them is marked Passage.
void countDecisions(db::Database &school);

// The Cloture archive's name: year-month-day-hour-minute (2020-07-02-14-05).
QString archiveStamp(const QDateTime &now);
// The safety copy's folder name ends with day-month-hour-minute, without leading zeros.
QString safetyStamp(const QDateTime &now);

// The save step once the year folder is made: the data folder archived into
// <base>\Cloture\<stamp>.zip from a consistent copy, then the step recorded with the year
// folder. Returns the archive's file; throws what failed (nothing recorded then).
QString archiveYear(db::Database &school, const QString &base, const QString &yearFolder,
                    const QDateTime &now);

struct Promotion
{
    int promoted = 0;
    int repeating = 0;
    int leaving = 0;
    // Picture files of the pupils who left, to delete once the step is stored.
    QStringList photos;
};
// The council decisions applied, levels 4 down to 1; levels 1 to 3 take at least as many
// classes as the next level; head counts of every class; recorded. One transaction on the
// data module's database.
Promotion promote(TData1 &data, TMain1 &main);

// The yearly tables emptied, the school year advanced by one, the pupils' order numbers
// cleared; recorded for the year that ends. One transaction.
void openNewYear(db::Database &school);

// Called at fixed points inside the steps' transactions ("promotion", "new year"); tests use
// it to stop a step half-way.
extern std::function<void(const QString &where)> checkpoint;

} // namespace yearend
