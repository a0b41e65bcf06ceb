/*
 * Builds the shared pieces of a table print: page setup, framed headings and cells, and the date
 * line. table makes a header band and a detail band and gives both the same columns and body
 * width, so that headings and cells line up. Cells and values are made without text; they keep a
 * function that runs through onPrint when the label prints, so whatever it captures has to live
 * until the printing is over.
 */
#include "staff/ReportParts.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/report/Report.h"

namespace staff::parts {

QString font()
{
    return QStringLiteral("Traditional Arabic");
}

void setUpTablePage(report::Report &r, const QString &title,
                    QPageLayout::Orientation orientation)
{
    r.setTitle(title);
    r.setPaper(report::Paper::A4, orientation);
    r.setMargins(10, 10, 10, 10);
    r.setFont(font(), 11);
    r.setPrintIfEmpty(true);
}

report::Label *caption(report::Band *band, const QString &name, const QRectF &at,
                       const QString &text, qreal size, bool bold)
{
    report::Label *label = band->addLabel(name, at, text);
    label->setFont(font(), size, bold);
    return label;
}

report::Label *heading(report::Band *band, const QString &name, const QRectF &at,
                       const QString &text, qreal size)
{
    report::Label *label = caption(band, name, at, text, size);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->frame().setAll(true);
    return label;
}

// text must hold a function, since calling an empty std::function throws; tableCells tests for one
// before it comes here.
report::Label *cell(report::Band *band, const QString &name, const QRectF &at,
                    std::function<QString()> text, qreal size)
{
    report::Label *label = caption(band, name, at, QString(), size, false);
    label->setAlignment(Qt::AlignCenter);
    label->frame().setAll(true);
    label->onPrint = [text = std::move(text)](QString &out) { out = text(); };
    return label;
}

report::Label *value(report::Band *band, const QString &name, const QRectF &at,
                     std::function<QString()> text, qreal size)
{
    report::Label *label = caption(band, name, at, QString(), size, false);
    label->onPrint = [text = std::move(text)](QString &out) { out = text(); };
    return label;
}

// under remembers that the previous column had a heading over it. With a head 14 high, a first
// column of 20 with over set and a second of 30, the shared heading is 50 wide in the top 7 and
// both own headings take the lower 7. A third plain column takes the full 14.
void tableHeadings(report::Band *head, const QList<TableColumn> &columns, qreal width)
{
    const qreal height = head->height();
    const qreal half = height / 2;
    int n = 0;
    // The number counts labels, not columns: a shared heading takes QRLabelH1, its first column
    // QRLabelH2 and the next one QRLabelH3.
    const auto name = [&n] { return QStringLiteral("QRLabelH") + QString::number(++n); };
    qreal x = 0;
    bool under = false;
    for (qsizetype k = 0; k < columns.size(); ++k) {
        const TableColumn &c = columns[k];
        // A width of 0 takes what is left: at x 150 of 190 it gives 40. It belongs on the last
        // column, as x then stands at the end of the line.
        const qreal w = c.width > 0 ? c.width : width - x;
        const QString title = QString::fromUtf8(c.heading);
        if (c.over) {
            // The next column's width is added as declared, so it has to be given there, not left
            // at 0. For a last column, value() yields an empty column and adds nothing.
            heading(head, name(), {x, 0, w + columns.value(k + 1).width, half},
                    QString::fromUtf8(c.over));
            heading(head, name(), {x, half, w, half}, title);
        } else if (under) {
            heading(head, name(), {x, half, w, half}, title);
        } else {
            heading(head, name(), {x, 0, w, height}, title);
        }
        under = c.over != nullptr;
        x += w;
    }
}

// Widths follow the same rule as in tableHeadings; change both together or the cells drift from
// their headings.
void tableCells(report::Band *line, const QList<TableColumn> &columns, qreal width)
{
    qreal x = 0;
    for (const TableColumn &c : columns) {
        const qreal w = c.width > 0 ? c.width : width - x;
        const QString name = QString::fromLatin1(c.cell);
        if (c.text) {
            cell(line, name, {x, 0, w, 7}, c.text);
        } else {
            report::SystemData *n = line->addSystemData(name, {x, 0, w, 7},
                                                        report::SystemData::Kind::RecordNumber);
            n->frame().setAll(true);
            n->setAlignment(Qt::AlignCenter);
        }
        x += w;
    }
}

void table(report::Report &r, db::Dataset *rows, qreal headHeight,
           const QList<TableColumn> &columns)
{
    // The width is read once, here, so the paper, orientation and margins must be set before the
    // table is added.
    const qreal width = r.bodyRect().width();
    tableHeadings(r.addBand(report::BandType::ColumnHeader, QStringLiteral("QRBand2"), headHeight),
                  columns, width);
    tableCells(r.addDetail(QStringLiteral("QRBand3"), 7, rows), columns, width);
}

QString day(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString printDate(TData1 &data)
{
    // A closed or empty IMP leaves this date invalid, which leads to today's date below.
    QDate day;
    if (data.IMP.isActive() && !data.IMP.isEmpty())
        day = data.IMP.field(QStringLiteral("DateImp")).asDate();
    return (day.isValid() ? day : QDate::currentDate()).toString(QStringLiteral("dd/MM/yyyy"));
}

report::Label *dateLine(report::Band *band, TData1 &data, qreal x, qreal y)
{
    caption(band, QStringLiteral("QRLabelIn"), {x, y, 12, 6}, QString::fromUtf8("في :"));
    report::Label *date = caption(band, QStringLiteral("QRLabelDate"), {x + 12, y, 30, 6},
                                  QString(), 11, false);
    // data is held by reference and read at printing time, so it must outlive the report.
    date->onPrint = [&data](QString &out) { out = printDate(data); };
    return date;
}

} // namespace staff::parts
