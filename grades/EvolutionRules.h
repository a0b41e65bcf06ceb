#pragma once

#include <QString>
#include <QVariantMap>

namespace db {
class Database;
}

// What the statistics of the pupils' progress share: the class label they print, last
// year's folder, and the counts of pupils who did better, as well or worse than a reference.
namespace grades::evolution {

// Level, ".م." and class number; the former levels (7 and up) read ".أ.".
QString classLabel(int level, int classNumber);

// Last school year's folder: the base folder + "\" + (Ann1 - 1) + "-" + (Ann2 - 1).
QString previousYearFolder(const QString &base, int ann1, int ann2);
// The same for the school year of the data module's Societe and the main window's base.
QString previousYearFolder();

enum class Band { Improved, Kept, Worsened };
enum class Reference { Admission, PreviousYear };

// The stored average of a term (1 to 3) or of the year (4): M1, M2, M3, MA.
QString averageField(int term);

// Pupils per class (Niv, Numclass, total) whose average of term falls in band against the
// reference: admission (first-year pupils, Madm7) or last year's average (repeaters of every
// level, AMA). Kept is within half a point either way, both bounds included; a missing
// average or reference falls in no band. Values are bound: see bandParams.
QString bandSql(Band band, int term, Reference reference);
QVariantMap bandParams(Reference reference);

// Repeaters per class (Niv, Numclass, total).
QString repeatersSql();
QVariantMap repeatersParams();

// Copies last year's general average (MA of the folder's Notes) into AMA of each repeater
// found there, in one transaction. Returns the pupils updated; -1 when the folder or its
// results table is missing (nothing changes).
int refreshRepeaterAverages(db::Database &school, const QString &folder);

} // namespace grades::evolution
