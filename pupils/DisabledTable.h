#pragma once

#include <QStringList>

namespace db {
class Dataset;
} // namespace db

// The head count of disabled pupils by level, sex and kind (visual, motor).
namespace pupils::disabled {

struct Counts
{
    // [level 1..4][0 girls, 1 boys]; index 0 unused.
    int visual[5][2] = {};
    int motor[5][2] = {};
};

// Counts every row of pupils: only "نعم" in Andicap with the kind spelled exactly.
Counts count(db::Dataset &pupils);
// The fifteen figures of one kind's row: per level girls, boys, both; then all levels' girls,
// boys and all.
QList<int> row(const int kind[5][2]);

// N30Click: counts with the main window's own pupils cursor, fills the table and previews it.
void print();

} // namespace pupils::disabled
