#pragma once

#include "platform/report/Page.h"

#include <QList>
#include <QRectF>
#include <QString>

namespace report {

// Where the letters of a text item are painted on its page (mm): its natural width placed by
// its alignment inside the box less the padding, and the glyphs' own height. Empty for an
// item without ink (not a text, or blanks only).
QRectF inkRect(const PageItem &item);

// A text of a laid-out page that does not fit: its letters pass its box less the padding the
// painter clips them at, two texts' letters are drawn over each other, or a text (a chart's
// too) is set in a type smaller than kSmallestPoints.
struct Misfit
{
    enum class Kind { TooWide, Overlap, TooSmall };

    Kind kind = Kind::TooWide;
    int item = -1;  // index in Page::items
    int other = -1; // Overlap: the other text
    // mm: how far the letters pass the box, or the width drawn over; TooSmall: the points
    // the type is set in
    qreal excess = 0;

    // "too wide by 1.2 mm: 18.7517.00" / "overlap 0.8 mm: ‹a› over ‹b›" /
    // "too small 5.0 pt: 08:00-09:00", for test messages.
    QString describe(const Page &page) const;
};

// Every misfit of a page: the texts too small, then those too wide, in the order of their
// items, then the overlaps. Texts may touch their box's rule or each other by a tenth of a
// millimetre.
QList<Misfit> misfits(const Page &page);

} // namespace report
