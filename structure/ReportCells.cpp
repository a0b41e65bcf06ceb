/*
 * Builds the cells of a report band in one shared style. Each function adds a single element to
 * the band it is given, sets font and alignment, and returns the element so that the caller can go
 * on adjusting it. Headings, fields and expressions get a full frame; plain text gets none.
 */
#include "structure/ReportCells.h"

#include "platform/report/Band.h"
#include "platform/report/Element.h"

namespace cells {

namespace {

// One family for the four builders, so headings, values and sums keep the same look; a change here
// reaches every cell made below.
const QString family = QStringLiteral("Traditional Arabic");

} // namespace

report::Label *heading(report::Band *band, const QString &name, const QRectF &rect,
                       const QString &text, qreal size)
{
    report::Label *label = band->addLabel(name, rect, text);
    label->setFont(family, size, true);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->frame().setAll(true);
    return label;
}

report::Label *text(report::Band *band, const QString &name, const QRectF &rect,
                    const QString &text, qreal size, bool bold, Qt::Alignment alignment)
{
    report::Label *label = band->addLabel(name, rect, text);
    label->setFont(family, size, bold);
    label->setAlignment(alignment);
    return label;
}

report::FieldText *field(report::Band *band, const QString &name, const QRectF &rect,
                         const QString &field, db::Dataset *dataset, qreal size)
{
    report::FieldText *cell = band->addField(name, rect, field, dataset);
    cell->setFont(family, size, false);
    cell->setAlignment(Qt::AlignCenter);
    cell->frame().setAll(true);
    return cell;
}

// Set in bold like a heading, so that sums stand out from the regular type of the field cells
// above them.
report::Expression *expression(report::Band *band, const QString &name, const QRectF &rect,
                               const QString &expression, qreal size)
{
    report::Expression *cell = band->addExpression(name, rect, expression);
    cell->setFont(family, size, true);
    cell->setAlignment(Qt::AlignCenter);
    cell->frame().setAll(true);
    return cell;
}

} // namespace cells
