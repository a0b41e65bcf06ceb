#pragma once

#include "platform/report/Band.h"
#include "platform/report/Element.h"

namespace db {
class Dataset;
} // namespace db

// Pieces the pupils' documents share: captions and fields in the documents' font, the official
// heading and the closing with place, print date and director.
namespace pupils::documents {

report::Label *caption(report::Band *band, const QString &name, const QRectF &at,
                       const QString &text, qreal size = 12, bool bold = true);
report::FieldText *value(report::Band *band, const QString &name, const QRectF &at,
                         const QString &field, db::Dataset *dataset, qreal size = 12);

// "الجمهورية الجزائرية الديمقراطية الشعبية", the ministry, the directorate with the province,
// the school's name and commune, from y on, across width; returns the height used.
qreal officialHeading(report::Band *band, const QString &prefix, qreal x, qreal y, qreal width);

// "بـــــ :" commune, "في :" print date, the signature title and the director's name, in a
// block of width 60 at x, from y on.
void closing(report::Band *band, const QString &prefix, qreal x, qreal y, const QString &title);

// The school year "2024-2025" of the school record.
QString schoolYear();

// The two-spaced name of the current row, trimmed: empty when both parts are.
QString joined(db::Dataset &rows, const QString &first, const QString &second);

} // namespace pupils::documents
