#pragma once

#include <QRectF>
#include <QString>

namespace db {
class Dataset;
} // namespace db

namespace report {
class Band;
class Expression;
class FieldText;
class Label;
} // namespace report

// Framed cells of the general report's tables.
namespace cells {

// A bold heading cell, centred and wrapped.
report::Label *heading(report::Band *band, const QString &name, const QRectF &rect,
                       const QString &text, qreal size = 9);
// A fixed text without frame.
report::Label *text(report::Band *band, const QString &name, const QRectF &rect,
                    const QString &text, qreal size = 12, bool bold = true,
                    Qt::Alignment alignment = Qt::AlignLeft);
// A field cell, centred; dataset: the band's unless given.
report::FieldText *field(report::Band *band, const QString &name, const QRectF &rect,
                         const QString &field, db::Dataset *dataset = nullptr, qreal size = 9);
// An expression cell (sums of a page footer or a summary), centred.
report::Expression *expression(report::Band *band, const QString &name, const QRectF &rect,
                               const QString &expression, qreal size = 9);

} // namespace cells
