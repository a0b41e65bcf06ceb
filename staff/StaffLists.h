#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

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

// "الرقم": the rows printed so far, counted again for each print.
Column runningNumber(report::Report &r);
// A field of the current row of rows as text (dates "dd/MM/yyyy").
std::function<QString()> field(db::Dataset &rows, const char *name);
// A class as its level, ".م." (or ".أ." above level 6) and its number.
QString classText(int level, int number);
// "Ann1" "-" "Ann2" of the school.
QString schoolYear(TData1 &data);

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
