#pragma once

#include <QString>

#include <functional>

class TSC_Etat211;

namespace db {
class Dataset;
}

namespace report {
class Report;
}

// The results evaluation tables: averages of a period sorted into the four bands the options
// record's thresholds bound, counted into the work fields Min, Medium1, Medium2 and Max of the
// subjects' and classes' rows, then printed. The counting walks the main window's own cursors
// (levels, classes, results sheets and grade lines, the two last linked to the class).
namespace grades::bands {

struct Thresholds
{
    double min = 0;
    double medium = 0;
    double max = 0;
};

// 0 below min, 1 from min to below medium, 2 from medium to below max, 3 from max.
int band(double average, const Thresholds &t);
// Stores the thresholds as edited in the dialog (edit and post the options record).
void storeThresholds();
// The options record's thresholds, and the four counter fields in band order.
Thresholds thresholds();
const char *counterField(int band);

// Sets a record's four counters to the bands of field over the rows of rows (an empty average
// counts as 0) and stores the record. A row skip accepts is counted in no band; returns how
// many were skipped.
int countInto(db::Dataset &record, db::Dataset &rows, const QString &field, const Thresholds &t,
              const std::function<bool(db::Dataset &rows)> &skip = {});

// A grade line of a pupil exempt from the subject for the period (0..2 the terms, 3 the year):
// no average, and the exempt remark in the term (for the year, in any term). Such a line has
// no mark to count.
bool exemptLine(db::Dataset &lines, int period);

// The main window's cursors linked and opened for the dialogs, and given back on close.
void openMainCursors();
void closeMainCursors(bool resetOrder);

// "للفصل الأول", "للفصل الثاني", "للفصل الثالث", "السنوية".
QString periodCaption(int period);

using Show = std::function<void(report::Report &page)>;

// The class table of the main window's current class: every subject's grade lines into its
// subject row, the results sheets into the class row, all in one transaction; then the page.
// Exempt lines count in no band and leave their subject's head count.
void printClassTable(TSC_Etat211 &form, int period, const Show &show);
// The school table: every class's results sheets, or its grade lines of subject (subject > 0,
// exempt lines in no band), into its class row, in one transaction; then the page; then the
// head counts recounted.
void printSchoolTable(TSC_Etat211 &form, int period, int subject, const Show &show);

} // namespace grades::bands
