/*
 * Sets up the list pages and draws their ruled columns. One pass over the column descriptions
 * places each heading and its cell at the same x and width, so the two always line up, and the
 * text of the value decides which kind of cell is made.
 */
#include "pupils/ListColumns.h"

#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/report/Report.h"
#include "pupils/ReportParts.h"

namespace pupils::lists {

void setUpPortrait(report::Report &page, const QString &title)
{
    page.setTitle(title);
    page.setPaper(report::Paper::A4, QPageLayout::Portrait);
    page.setMargins(10, 10, 10, 10);
    page.setFont(parts::font(), 11);
}

void columns(report::Band *head, qreal y, report::Band *row, db::Dataset *data,
             const QList<Column> &columns, qreal headHeight, qreal rowHeight)
{
    using namespace report;
    // Widths simply add up: columns of 10, 60 and 40 start at 0, 10 and 70. The sum is not checked
    // against the page, so the caller keeps it within the printable width.
    qreal x = 0;
    int n = 1;
    for (const Column &c : columns) {
        // The number advances for named columns too, so a default name tells the column's
        // position.
        const QString number = QString::number(n++);
        parts::heading(head, c.headName.isEmpty() ? QStringLiteral("QRLabelC") + number : c.headName,
                       {x, y, c.width, headHeight}, c.caption, 10);
        const QRectF at{x, 0, c.width, rowHeight};
        const QString name = c.cellName.isEmpty() ? QStringLiteral("QRDBTextC") + number : c.cellName;
        TextElement *cell = nullptr;
        if (c.value == QLatin1String("#")) {
            cell = row->addSystemData(name, at, SystemData::Kind::RecordNumber);
        } else if (c.value.isEmpty()) {
            cell = row->addLabel(name, at);
        } else if (c.value.contains(QLatin1Char(' ')) || c.value.contains(QLatin1Char('+'))) {
            // A space or a plus sign is what marks an expression, so a field whose name contains
            // either cannot be given here as a plain field.
            cell = row->addExpression(name, at, c.value);
        } else {
            FieldText *field = row->addField(name, at, c.value, c.source ? c.source : data);
            if (!c.mask.isEmpty())
                field->setMask(c.mask);
            cell = field;
        }
        cell->setFont(parts::font(), 10);
        cell->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        cell->setWordWrap(c.wrap);
        cell->frame().setAll(true);
        x += c.width;
    }
}

} // namespace pupils::lists
