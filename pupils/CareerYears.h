#pragma once

#include <QList>
#include <QString>

namespace db {
class Database;
} // namespace db

// The school years a career reads: this year in the data folder, then up to seven past years
// in their folders beside it (base + "\2023-2024"), a missing folder skipped. Each folder's
// tables are read through its schema name, never through a path in the SQL.
namespace pupils::career {

struct Year
{
    QString schema; // where its tables are: "main" for the current year
    QString label;  // "2023-2024"
};

// The current year of the school record and the past years whose folders exist.
QList<Year> years(db::Database &school);

// The columns of a results sheet that a career shows or looks labels up with.
QString resultColumns();

// One SELECT per year (columns, the year label as annee, from its table, where), joined
// with UNION ALL and ordered by order.
QString unionOf(const QList<Year> &years, const QString &columns, const QString &table,
                const QString &where, const QString &order);

} // namespace pupils::career
