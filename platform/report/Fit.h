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
// painter clips them at, or two texts' letters are drawn over each other.
struct Misfit
{
    enum class Kind { TooWide, Overlap };

    Kind kind = Kind::TooWide;
    int item = -1;  // index in Page::items
    int other = -1; // Overlap: the other text
    qreal excess = 0; // mm: how far the letters pass the box, or the width drawn over

    // "too wide by 1.2 mm: 18.7517.00" / "overlap 0.8 mm: ‹a› over ‹b›", for test messages.
    QString describe(const Page &page) const;
};

// Every misfit of a page, in the order of its items. Texts may touch their box's rule or
// each other by a tenth of a millimetre.
QList<Misfit> misfits(const Page &page);

} // namespace report
