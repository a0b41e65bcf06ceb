#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Database;
} // namespace db

// The third-year averages of the fourth-year pupils, taken from the folders of the two previous
// school years (base folder + "\" + first year + "-" + second year, each a copy of the data
// folder).
namespace orientation::previous {

// The folder of the school year k years before Ann1/Ann2, Windows-style.
QString archiveFolder(const QString &baseFolder, int ann1, int ann2, int yearsBack);

struct Fetch
{
    QStringList missing; // the archive folders not found (or without grades), Windows-style
    int lines = 0;       // level-4 grade lines rewritten
    int linesFound = 0;  // of which took an archive average
    int sheets = 0;      // results records rewritten
    int sheetsFound = 0; // of which took an archive average
};

// For every grade line of every level-4 pupil: M3am := the annual average MA of his level-3
// line of that subject two years back, then one year back (the most recent wins); Coof_L and
// Coof_S from the orientation coefficients (0 for a subject without them). The same for the
// results record's M3am from his level-3 record. Values without an archive counterpart stay.
// A missing year folder gives nothing (it is listed in `missing`); nothing of a folder read
// before is kept. One transaction: a failure changes nothing.
Fetch fetchThirdYearAverages(db::Database &school, const QString &baseFolder, int ann1,
                             int ann2);

// What the office is told about the missing folders; empty when both were read.
QString missingMessage(const Fetch &fetch);

} // namespace orientation::previous
