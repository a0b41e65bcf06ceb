#pragma once

#include <QDate>
#include <QRectF>
#include <QString>

#include <functional>

class TData1;

namespace report {
class Band;
class Label;
} // namespace report

// Pieces the staff prints share: their font, captions, framed headings and cells, and the
// print date of the closing blocks.
namespace staff::parts {

QString font();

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
// The print date (IMP.DateImp, today when not set), "dd/MM/yyyy".
QString printDate(TData1 &data);
// "في :" and the print date at x, y.
report::Label *dateLine(report::Band *band, TData1 &data, qreal x, qreal y);

} // namespace staff::parts
