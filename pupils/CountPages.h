#pragma once

#include <QList>
#include <QStringList>

namespace db {
class Dataset;
}
namespace report {
class Band;
class Report;
} // namespace report

// The school's head-count pages: the ministry heading and title lines, two rows of column
// headings (a group over girls, boys, sum), one row per row of a query - level and total rows
// (column Kind above 0) shaded -, the notes and the signature.
namespace pupils::countpages {

// A column: its group heading (empty: the caption spans both heading rows), its caption, the
// query column it shows (none: an empty column) and its width (0: a share of what the fixed
// columns leave).
struct Column
{
    const char *group;
    const char *caption;
    const char *field;
    double width = 0;
    // A shared column's part of the room left, against 1 for the others.
    double weight = 1;
};

extern const char *const girls; // "إناث"
extern const char *const boys;  // "ذكور"
extern const char *const sum;   // "المجموع"

// Three columns girls, boys, sum under one group heading.
QList<Column> triple(const char *group, const char *f, const char *g, const char *t);
QList<Column> operator+(QList<Column> a, const QList<Column> &b);
// The class number (Num) and label (Class) columns.
QList<Column> classColumns();

struct PageOptions
{
    // The republic's name above a ministry line written "وزارة التـربيــة الـوطنيـــة".
    bool republic = false;
    // The place, print date and director after the notes.
    bool signature = true;
    // Millimetres left free at the bottom of the title band, below the title lines, for the
    // caller's own elements (their top is given back through extraTop).
    double extraTitle = 0;
};

// Lays the page out (A4 portrait); returns the title band.
report::Band *buildTable(report::Report &page, const QStringList &titles,
                         const QList<Column> &columns, const QStringList &notes,
                         db::Dataset *rows, const PageOptions &options = {},
                         double *extraTop = nullptr);

} // namespace pupils::countpages
