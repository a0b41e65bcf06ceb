#include "platform/report/Fit.h"

#include "platform/report/Bidi.h"
#include "platform/report/Measure.h"

#include <QFontMetricsF>

#include <algorithm>

namespace report {

namespace {

constexpr qreal kTolerance = 0.1; // mm

qreal toMm(qreal referencePixels)
{
    return referencePixels * 25.4 / referenceDpi();
}

} // namespace

namespace {

// An upward item as it stands before its quarter turn: level, in a box of the turned size at
// the origin.
PageItem level(const PageItem &item)
{
    PageItem turned = item;
    turned.upward = false;
    turned.rect = QRectF(0, 0, item.rect.height(), item.rect.width());
    return turned;
}

// The page rectangle of a rectangle of level(item)'s box once turned back upward.
QRectF turnedUp(const QRectF &ink, const PageItem &item)
{
    const QPointF from = ink.center() - QPointF(item.rect.height() / 2, item.rect.width() / 2);
    const QPointF centre = item.rect.center() + QPointF(from.y(), -from.x());
    return QRectF(centre.x() - ink.height() / 2, centre.y() - ink.width() / 2, ink.height(),
                  ink.width());
}

// How far the text passes its box less the padding on either side, along its line.
qreal overrun(const PageItem &item, const QRectF &ink)
{
    const QRectF &r = item.rect;
    const qreal padding = textPaddingMm(r.width());
    return std::max(r.left() + padding - ink.left(), ink.right() - (r.right() - padding));
}

} // namespace

QRectF inkRect(const PageItem &item)
{
    if (item.kind != PageItem::Kind::Text || item.text.trimmed().isEmpty())
        return {};
    if (item.upward) {
        const QRectF flat = inkRect(level(item));
        return flat.isEmpty() ? flat : turnedUp(flat, item);
    }
    // The text exactly as paintText() sets it.
    const QString text = item.direction == Qt::RightToLeft ? isolateNumbers(item.text)
                                                           : item.text;
    const QFontMetricsF metrics(item.font, referenceDevice());
    const QRectF glyphs = metrics.tightBoundingRect(withoutBidiMarks(text));
    if (glyphs.isEmpty())
        return {};
    const qreal width = toMm(metrics.horizontalAdvance(text));
    const QRectF &r = item.rect;
    const qreal padding = textPaddingMm(r.width());
    qreal left;
    if (item.alignment & Qt::AlignHCenter)
        left = r.center().x() - width / 2;
    else if (item.alignment & Qt::AlignRight)
        left = r.right() - padding - width;
    else
        left = r.left() + padding;
    // Qt centres the line's ascent and descent; the glyphs sit on its baseline.
    const qreal line = toMm(metrics.height());
    qreal top;
    if (item.alignment & Qt::AlignBottom)
        top = r.bottom() - line;
    else if (item.alignment & Qt::AlignTop)
        top = r.top();
    else
        top = r.center().y() - line / 2;
    const qreal baseline = top + toMm(metrics.ascent());
    return QRectF(left, baseline + toMm(glyphs.top()), width, toMm(glyphs.height()));
}

QString Misfit::describe(const Page &page) const
{
    auto text = [&page](int i) {
        return withoutBidiMarks(page.items.value(i).text);
    };
    const QString mm = QString::number(excess, 'f', 1);
    if (kind == Kind::TooSmall) {
        const PageItem &small = page.items.value(item);
        const QString what = small.kind == PageItem::Kind::Chart && small.chart
                                 ? QStringLiteral("chart ") + small.chart->title
                                 : text(item);
        return QStringLiteral("too small %1 pt: %2").arg(mm, what);
    }
    if (kind == Kind::TooWide)
        return QStringLiteral("too wide by %1 mm: %2").arg(mm, text(item));
    return QStringLiteral("overlap %1 mm: \u2039%2\u203a over \u2039%3\u203a")
        .arg(mm, text(item), text(other));
}

QList<Misfit> misfits(const Page &page)
{
    QList<Misfit> out;
    for (int i = 0; i < page.items.size(); ++i) {
        const PageItem &item = page.items[i];
        qreal points = 0;
        if (item.kind == PageItem::Kind::Chart && item.chart)
            points = item.chart->font.pointSizeF();
        else if (!inkRect(item).isEmpty())
            points = item.font.pointSizeF();
        // Set to a quarter point, so a hundredth is rounding.
        if (points > 0 && points < kSmallestPoints - 0.01)
            out.append({Misfit::Kind::TooSmall, i, -1, points});
    }
    QList<QRectF> ink(page.items.size());
    for (int i = 0; i < page.items.size(); ++i) {
        ink[i] = inkRect(page.items[i]);
        if (ink[i].isEmpty())
            continue;
        // The painter clips a text at its box less the padding on either side.
        const PageItem &item = page.items[i];
        const qreal excess = item.upward ? overrun(level(item), inkRect(level(item)))
                                         : overrun(item, ink[i]);
        if (excess > kTolerance)
            out.append({Misfit::Kind::TooWide, i, -1, excess});
    }
    for (int i = 0; i < ink.size(); ++i) {
        if (ink[i].isEmpty())
            continue;
        for (int j = i + 1; j < ink.size(); ++j) {
            if (ink[j].isEmpty())
                continue;
            const QRectF both = ink[i].intersected(ink[j]);
            if (both.width() > kTolerance && both.height() > kTolerance)
                out.append({Misfit::Kind::Overlap, i, j, both.width()});
        }
    }
    return out;
}

} // namespace report
