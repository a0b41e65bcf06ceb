#pragma once

#include <QRectF>
#include <QString>

namespace db {
class Dataset;
}

namespace report {
class Band;
class FieldText;
class Image;
class Label;
class Report;
} // namespace report

// Pieces the school's lists, registers and certificates share: the font they print in, the
// ministry heading and the closing block with the commune, the print date and the director.
namespace pupils::parts {

// The family every list prints in.
QString font();

// A caption (bold by default) and a field, in the list font.
report::Label *caption(report::Band *band, const QString &name, const QRectF &at,
                       const QString &text, qreal size = 12, bool bold = true);
report::FieldText *value(report::Band *band, const QString &name, const QRectF &at,
                         const QString &field, db::Dataset *dataset, qreal size = 12);
// A framed column heading and a framed column field.
report::Label *heading(report::Band *band, const QString &name, const QRectF &at,
                       const QString &text, qreal size = 11);
report::FieldText *cell(report::Band *band, const QString &name, const QRectF &at,
                        const QString &field, db::Dataset *dataset, qreal size = 11);

// "وزارة التربية الوطنية", "مديريـــة التربيـــة" with the province, the commune and the
// school's name, from y at the start side of the band; returns the height used.
qreal ministryHeading(report::Band *band, qreal y = 0);
// "الجمهورية الجزائرية الديمقراطية الشعبية" centred over width, at y.
void republic(report::Band *band, qreal width, qreal y = 0);
// "بـــــ :" commune, "في :" print date, "المــــــديــــر" and the director's name, placed at
// x from the start side and y.
void closingBlock(report::Band *band, qreal x, qreal y);

// The pupil's photograph for a code: base folder + "\PHOTOS\ELEVES\" + photo name when the
// code is a pupil code and the file exists and reads; the main window's empty picture else.
void showPhoto(report::Image *image, const QString &mat, const QString &photoName);

} // namespace pupils::parts
