#pragma once

// The follow-up card's own text pieces, shared by its two pages: captions and values a size
// smaller than the lists', so that the card's many boxes hold their texts.
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/report/Report.h"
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

// A page of the card over pupils, A4 portrait with side margins of side mm: its detail band
// (returned in detail) under a group header on the pupil's code that starts each card's page.
inline report::Band *cardPage(report::Report &page, const QString &title, qreal side,
                              db::Dataset *pupils, qreal detailHeight, qreal headHeight,
                              report::Band **detail)
{
    page.setTitle(title);
    page.setPaper(report::Paper::A4, QPageLayout::Portrait);
    page.setMargins(side, 8, side, 8);
    page.setFont(pupils::parts::font(), 11);
    page.setPrintIfEmpty(false);
    *detail = page.addDetail(QStringLiteral("DetailBand1"), detailHeight, pupils);
    report::Band *head = page.addGroup(QStringLiteral("GroupHeader1"), headHeight,
                                       QStringLiteral("Table1.Mat"), *detail);
    head->setForceNewPage(true);
    return head;
}

} // namespace orientation::cardparts
