#pragma once

// The follow-up card's own text pieces, shared by its two pages: captions and values a size
// smaller than the lists', so that the card's many boxes hold their texts.
#include "platform/report/Element.h"
#include "pupils/ReportParts.h"

namespace orientation::cardparts {

inline report::Label *bold(report::Band *band, const QString &name, const QRectF &at,
                           const QString &text, qreal size = 10, bool isBold = true)
{
    return pupils::parts::caption(band, name, at, text, size, isBold);
}

inline report::Label *plain(report::Band *band, const QString &name, const QRectF &at,
                            const QString &text, qreal size = 10)
{
    return bold(band, name, at, text, size, false);
}

inline report::FieldText *field(report::Band *band, const QString &name, const QRectF &at,
                                const QString &fieldName, db::Dataset *dataset, qreal size = 10)
{
    return pupils::parts::value(band, name, at, fieldName, dataset, size);
}

} // namespace orientation::cardparts
