#pragma once

#include <QList>
#include <QString>

namespace db {
class Dataset;
} // namespace db

namespace report {
class Band;
} // namespace report

// The week grid of the timetable sheets: five days (Sunday to Thursday) by eleven slots, each
// cell three lines named by line letter, day digit and hour (m21 … s68; M209 … S611).
namespace timetable {

// One row of the grid: the options record's hour label and the slot code of day J.
struct GridRow
{
    const char *hourField; // H1 … H8, H09, H10, H11
    QString hour;          // the digit or two digits that name the cell labels
    bool extra;            // a further slot: capital letters in the label names
    int code(int day) const;
};
const QList<GridRow> &gridRows();
// The names of the three labels of a cell.
QStringList cellLabels(int day, const GridRow &row);

// Adds the grid to a band at top (mm) with rows of rowHeight: corner and day captions, period
// captions, the hour column (the options record's labels) and the 165 cell labels.
// Returns the height used.
qreal addGrid(report::Band *band, qreal top, qreal rowHeight, db::Dataset *prefers);

// Empties the 165 cell labels.
void clearGrid(report::Band *band);

// Fills every cell from the view, slot by slot through its filter ("Num=21"): the three
// fields of the first row of the slot, or nothing. Leaves the filter empty.
void fillGrid(report::Band *band, db::Dataset &view, const QStringList &fields);

} // namespace timetable
