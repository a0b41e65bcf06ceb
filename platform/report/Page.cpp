/*
 * Paints a laid-out page through a QPainter and reads the same page back as a list of strings.
 * Painting takes one scale, device units per millimetre, from the target's width, maps each item's
 * rectangle with it and hands the item to the code for its kind, in list order, so later items
 * cover earlier ones. Plain text is set in a font rescaled to the device, while rich text is laid
 * out at reference size and scaled as a drawing. The font last set is carried from one text to the
 * next, so steps that change the painter's font must keep that record true.
 */
#include "platform/report/Page.h"

#include "platform/report/Bidi.h"
#include "platform/report/ChartPainter.h"
#include "platform/report/Measure.h"
#include "platform/report/ShapedText.h"

#include <QPaintDevice>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>

namespace report {

QStringList Page::texts() const
{
    struct Entry
    {
        QRectF rect;
        QString text;
    };
    QList<Entry> entries;
    for (const PageItem &item : items) {
        if (item.kind == PageItem::Kind::Text && !item.text.isEmpty()) {
            entries.append({item.rect, withoutBidiMarks(item.text)});
        } else if (item.kind == PageItem::Kind::RichText) {
            // The markup is parsed only to get its letters. All its paragraphs stay together in
            // one entry, and markup with nothing but blanks gives none.
            QTextDocument doc;
            doc.setHtml(item.text);
            const QString plain = doc.toPlainText().trimmed();
            if (!plain.isEmpty())
                entries.append({item.rect, plain});
        } else if (item.kind == PageItem::Kind::Chart && item.chart
                   && !item.chart->title.isEmpty()) {
            entries.append({item.rect, item.chart->title});
        }
    }
    // Grouping below only looks ahead from a row's first entry, so the entries must already run
    // from top to bottom.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.rect.top() < b.rect.top();
    });
    // Items whose tops lie within a millimetre of a row's first item share its row.
    const bool rtl = direction == Qt::RightToLeft;
    QStringList out;
    for (int start = 0; start < entries.size();) {
        int end = start + 1;
        // The limit is set by the row's first entry, not the previous one: tops of 10.0, 10.6 and
        // 11.2 give a row of the first two, and 11.2 starts the next.
        while (end < entries.size() && entries[end].rect.top() < entries[start].rect.top() + 1.0)
            ++end;
        std::stable_sort(entries.begin() + start, entries.begin() + end,
                         [rtl](const Entry &a, const Entry &b) {
                             return rtl ? a.rect.right() > b.rect.right()
                                        : a.rect.left() < b.rect.left();
                         });
        for (int i = start; i < end; ++i)
            out << entries[i].text;
        start = end;
    }
    return out;
}

namespace {

QPen pen(const PageItem &item, qreal scale)
{
    QPen p(item.color);
    // Thin rules keep at least half a device unit: 0.1 mm at 3 units per millimetre would be 0.3
    // and becomes 0.5.
    p.setWidthF(std::max(item.penWidth * scale, 0.5));
    p.setStyle(item.penStyle);
    p.setCapStyle(Qt::FlatCap);
    return p;
}

// The painter turns points into dots by the device's logical dpi, so that dpi is divided out and
// the page's own dots per inch put in. With 300 dots to the page's inch on a 100 dpi device, 10
// points become 30. The font must be sized in points, as pointSizeF() is -1 for one sized in
// pixels.
QFont deviceFont(const QFont &font, qreal scale, const QPaintDevice *device)
{
    QFont f = font;
    f.setPointSizeF(font.pointSizeF() * scale * 25.4 / device->logicalDpiY());
    return f;
}

// The marks of markNumberBreaks() print only where the face draws them as wide as the space and
// the dash they stand for.
QString markedForCopy(const QPainter &painter, const QString &text, Qt::Alignment alignment)
{
    QString marked = markWideBlanks(markNumberBreaks(text));
    if (alignment & Qt::AlignRight)
        marked = markNumberEdges(marked, false);
    else if (alignment & Qt::AlignHCenter)
        marked = markNumberEdges(marked, true);
    if (marked.size() == text.size() && marked == text)
        return text;
    // Measures the font the painter holds, so the item's font must be set before this is called.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const auto alike = [&metrics](char16_t mark, QChar as) {
        return metrics.inFont(QChar(mark))
               && qFuzzyCompare(metrics.horizontalAdvance(QChar(mark)),
                                metrics.horizontalAdvance(as));
    };
    // All or nothing: if one mark fails, the text is returned with none of them.
    return alike(kMarkedSpace, QLatin1Char(' ')) && alike(kMarkedDash, QLatin1Char('-'))
                   && metrics.inFont(QChar(kEdgeSpace))
               ? marked
               : text;
}

// `held`: the item font the painter was last given, if nothing but texts was painted since.
void paintText(QPainter &painter, const PageItem &item, const QRectF &r, qreal scale,
               const QFont *held, ShapedTexts *texts)
{
    if (item.fill.isValid())
        painter.fillRect(r, item.fill);
    // Setting a font looks its face up again: a page of cells mostly repeats one font.
    if (!held || *held != item.font)
        painter.setFont(deviceFont(item.font, scale, painter.device()));
    painter.setPen(item.color);
    painter.setLayoutDirection(item.direction);
    // Without AlignAbsolute, Qt would swap left and right in a right-to-left text.
    QTextOption option(item.alignment | Qt::AlignAbsolute);
    option.setTextDirection(item.direction);
    option.setWrapMode(QTextOption::NoWrap);
    const QString text = item.direction == Qt::RightToLeft
                             ? markedForCopy(painter, isolateNumbers(item.text), item.alignment)
                             : item.text;
    // An upward text is drawn level in the turned box, the painter turned about its centre.
    QRectF box = r;
    if (item.upward) {
        // The font was set before this save, so the restore below leaves it in place and the
        // caller's record of it stays true.
        painter.save();
        painter.translate(r.center());
        painter.rotate(-90);
        // A box 10 wide and 40 high becomes (-20, -5, 40, 10) about the centre; after the turn its
        // left end lies at the bottom.
        box = QRectF(-r.height() / 2, -r.width() / 2, r.height(), r.width());
    }
    // Padding depends on the length the text runs along, in millimetres, which is the height when
    // turned.
    const qreal along = item.upward ? item.rect.height() : item.rect.width();
    const qreal padding = textPaddingMm(along) * scale;
    if (texts)
        texts->draw(painter, box.adjusted(padding, 0, -padding, 0), text, option);
    else
        painter.drawText(box.adjusted(padding, 0, -padding, 0), text, option);
    if (item.upward)
        painter.restore();
}

void paintRichText(QPainter &painter, const PageItem &item, const QRectF &r, qreal scale)
{
    if (item.fill.isValid())
        painter.fillRect(r, item.fill);
    QTextDocument doc;
    setUpRichText(doc, item.text, item.font, item.rect.width(), item.direction);
    painter.save();
    painter.translate(r.topLeft());
    // From reference dots to device units: at 300 dots to the page's inch and a 600 dpi reference,
    // k is 0.5. Line breaks therefore do not change with the output.
    const qreal k = scale * 25.4 / referenceDpi();
    painter.scale(k, k);
    doc.drawContents(&painter);
    painter.restore();
}

} // namespace

void paintPage(QPainter &painter, const Page &page, const QRectF &target, ShapedTexts *texts)
{
    // Also stops a default, invalid size from reaching the division below.
    if (page.size.width() <= 0)
        return;
    const qreal scale = target.width() / page.size.width();
    auto toDevice = [&](const QRectF &mm) {
        return QRectF(target.left() + mm.left() * scale, target.top() + mm.top() * scale,
                      mm.width() * scale, mm.height() * scale);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Starts empty on each page, because the restore at the end of a page takes its font off the
    // painter.
    const QFont *held = nullptr;
    for (const PageItem &item : page.items) {
        const QRectF r = toDevice(item.rect);
        if (item.kind != PageItem::Kind::Text)
            held = nullptr;
        switch (item.kind) {
        case PageItem::Kind::Text:
            paintText(painter, item, r, scale, held, texts);
            // Points into page.items, which must not change during the loop.
            held = &item.font;
            break;
        case PageItem::Kind::RichText:
            paintRichText(painter, item, r, scale);
            break;
        case PageItem::Kind::Line:
            painter.setPen(pen(item, scale));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case PageItem::Kind::Rectangle:
        case PageItem::Kind::Ellipse:
            // A width of 0 means no outline here, and needs its own case because pen() would raise
            // it to 0.5.
            painter.setPen(item.penWidth > 0 ? pen(item, scale) : QPen(Qt::NoPen));
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            if (item.kind == PageItem::Kind::Rectangle)
                painter.drawRect(r);
            else
                painter.drawEllipse(r);
            painter.setBrush(Qt::NoBrush);
            break;
        case PageItem::Kind::Image:
            if (!item.image.isNull())
                painter.drawImage(r, item.image);
            break;
        case PageItem::Kind::Chart:
            if (item.chart)
                paintChart(painter, *item.chart, r);
            break;
        }
    }
    painter.restore();
}

} // namespace report
