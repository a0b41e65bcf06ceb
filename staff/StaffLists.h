#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class DocumentSheet;
class TData1;

namespace db {
class Dataset;
}
namespace report {
class Band;
class Report;
} // namespace report

// The frame the teacher and staff lists share: the ministry, directorate and school lines and
// the titles at the top, a row of framed columns per record with its running number, and the
// signature block ("بـــــ :", "في :", "المــــــديــــر") after the last row.
namespace staff::lists {

struct Column
{
    QString title;
    qreal width = 0; // mm; 0 takes what the others leave
    std::function<QString()> text;
};

// Lays the list out on r over rows. Under master (a band over another dataset) the rows are its
// sub-detail, headed again under each master record. Returns the rows' band.
report::Band *build(report::Report &r, TData1 &data, db::Dataset *rows,
                    const QStringList &titles, const QList<Column> &columns,
                    report::Band *master = nullptr, qreal rowHeight = 7);

// The pieces build() is made of, for a page laid out otherwise.
// The ministry, directorate (with the wilaya), school and commune lines, 24 mm from the top.
void schoolHeading(DocumentSheet &sheet);
// Framed headings of the columns on head and their cells on rows, from the start side over
// width (a column of width 0 takes what the others leave).
void addColumns(report::Band *head, report::Band *rows, const QList<Column> &columns,
                qreal width, qreal rowHeight);
// "بـــــ :" the commune and "في :" the print date from x place, "المــــــديــــر" and the
// director's name centred in the 80 mm from x director, from y top.
void signature(DocumentSheet &sheet, qreal place, qreal director, qreal top);

// "الرقم": the rows printed so far, counted again for each print.
Column runningNumber(report::Report &r);
// A field of the current row of rows as text (dates "dd/MM/yyyy").
std::function<QString()> field(db::Dataset &rows, const char *name);
// A class as its level, ".م." (or ".أ." above level 6) and its number.
QString classText(int level, int number);
// "Ann1" "-" "Ann2" of the school.
QString schoolYear(TData1 &data);

// A teacher's timetable row as the week grid of the list by subject reads it.
struct WeekSlot
{
    int day = 0;  // J: 1 Saturday .. 7 Friday
    int hour = 0; // H
    int level = 0;
    bool subject = false; // the row has a subject
};
// The 40 cells of a teacher's line of the week grid, Sunday (day 2) to Thursday (day 6), hours
// 1 to 8 each: the level of the first of the rows (in their timetable order) of the slot when
// that row has a subject, else blank.
QStringList weekCells(const QList<WeekSlot> &rows);

} // namespace staff::lists

namespace staff {

// The reception day's number from its word: 1 "السبت" to 6 "الخميس" (stretched or not), 0 for
// anything else.
int receptionDay(const QString &word);
// Every teacher's Jour from his Drecep in one transaction; no day for an unknown word.
void storeReceptionDays(TData1 &data);
// The main window's commands of the teacher and staff lists.
void registerListCommands();

} // namespace staff
