#pragma once

#include <QDate>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <functional>

class TData1;

namespace db {
class Dataset;
} // namespace db
namespace report {
class Band;
class Label;
class Report;
} // namespace report

// Pieces the staff prints share: their font, captions, framed headings and cells, and the
// print date of the closing blocks.
namespace staff::parts {

QString font();
// An A4 table page: 10 mm margins, the staff font at 11, printed even when it has no row.
void setUpTablePage(report::Report &r, const QString &title,
                    QPageLayout::Orientation orientation);

report::Label *caption(report::Band *band, const QString &name, const QRectF &at,
                       const QString &text, qreal size = 11, bool bold = true);
// A framed, centred, word-wrapped column heading.
report::Label *heading(report::Band *band, const QString &name, const QRectF &at,
                       const QString &text, qreal size = 10);
// A framed, centred cell whose text is worked out from the current row as it prints.
report::Label *cell(report::Band *band, const QString &name, const QRectF &at,
                    std::function<QString()> text, qreal size = 10);
// An unframed text worked out from the current row as it prints, from the start side.
report::Label *value(report::Band *band, const QString &name, const QRectF &at,
                     std::function<QString()> text, qreal size = 11);
// A date field's "dd/MM/yyyy", or nothing when empty.
QString day(const QDate &date);
// A column of a staff table: its heading and its cell. A column with a heading over it and the
// next one has its own heading under that one, and so has the next. A column without a text
// shows the running record number.
struct TableColumn
{
    const char *heading;
    qreal width; // mm; 0: to the end of the line
    const char *cell;
    std::function<QString()> text;
    const char *over = nullptr;
};
// The columns' headings on head, as high as head, named QRLabelH1, QRLabelH2, ... in turn.
void tableHeadings(report::Band *head, const QList<TableColumn> &columns, qreal width);
// The columns' cells on line, 7 mm high.
void tableCells(report::Band *line, const QList<TableColumn> &columns, qreal width);
// Both: the column header "QRBand2" of headHeight and the detail "QRBand3" over rows.
void table(report::Report &r, db::Dataset *rows, qreal headHeight,
           const QList<TableColumn> &columns);

// The print date (IMP.DateImp, today when not set), "dd/MM/yyyy".
QString printDate(TData1 &data);
// "في :" and the print date at x, y.
report::Label *dateLine(report::Band *band, TData1 &data, qreal x, qreal y);

} // namespace staff::parts
