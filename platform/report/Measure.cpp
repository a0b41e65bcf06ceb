/*
 * Measures, wraps and shrinks text in millimetres against one fixed reference device, so that line
 * breaks do not depend on a screen or printer. wrapText() breaks a text into lines, fits() judges
 * them against the box, and fitText() tries smaller type until they pass; LineBreaks remembers the
 * results of both for repeated texts. Rich text goes its own way, through a QTextDocument that
 * setUpRichText() prepares.
 */
#include "platform/report/Measure.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QMutex>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// At this density a millimetre is about 47.2 device pixels, fine enough to keep the rounding of
// letter widths small.
constexpr int kDpi = 1200;

qreal toMm(qreal devicePixels)
{
    return devicePixels * 25.4 / kDpi;
}

qreal fromMm(qreal mm)
{
    return mm * kDpi / 25.4;
}

} // namespace

QPaintDevice *referenceDevice()
{
    // Built once, on first use, and shared by all callers, who do not own it. A single pixel is
    // enough, since it only lends its resolution. Qt takes whole dots per metre: 1200 / 0.0254 is
    // rounded to 47244.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(qRound(kDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kDpi / 0.0254));
        return image;
    }();
    return &device;
}

qreal referenceDpi()
{
    return kDpi;
}

qreal textPaddingMm(qreal boxWidthMm)
{
    // Boxes narrower than 3.2 mm get less padding, so that some room for text remains: one of 2 mm
    // gets 0.5.
    return std::min(0.8, boxWidthMm / 4);
}

qreal lineHeightMm(const QFont &font)
{
    return toMm(QFontMetricsF(font, referenceDevice()).lineSpacing());
}

// Steps are cached per font for the whole program, under a lock because the cache is shared
// between threads.
qreal lineStepMm(const QFont &font)
{
    static QMutex mutex;
    static QHash<QFont, qreal> steps;
    const QMutexLocker lock(&mutex);
    const auto found = steps.constFind(font);
    if (found != steps.constEnd())
        return *found;
    // Letters with marks above and below, the tall letters and the deep ones, Latin's too.
    static const QString tallAndDeep = QStringLiteral(
        u"\u0622\u0623\u0625\u0644\u0623\u0644\u0625\u0643\u0637\u0638\u062C\u0639\u064A"
        u"\u0642\u0626\u0624 \u00C9\u00C2gjpqy0123456789");
    const QFontMetricsF metrics(font, referenceDevice());
    // In some fonts the marks reach beyond the font's own line spacing; the measured height of the
    // sample then takes over, so that lines do not touch.
    const qreal step = std::max(metrics.lineSpacing(),
                                metrics.tightBoundingRect(tallAndDeep).height());
    return *steps.insert(font, toMm(step));
}

qreal textWidthMm(const QFont &font, const QString &text)
{
    return toMm(QFontMetricsF(font, referenceDevice()).horizontalAdvance(text));
}

QStringList wrapText(const QString &text, const QFont &font, qreal widthMm, bool wrap)
{
    QString normalised = text;
    // The pair has to be replaced before the lone return, or one line end would count as two and
    // leave an empty line between.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normalised.split(QLatin1Char('\n'));
    if (!wrap)
        return paragraphs;

    QStringList lines;
    const qreal width = fromMm(widthMm);
    for (const QString &paragraph : paragraphs) {
        // An empty paragraph remains as a line of its own, so blank lines keep their height. An
        // empty text gives one empty line.
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font, referenceDevice());
        QTextOption option;
        // Breaks between words only: a single word wider than the box stays whole, and its line is
        // then wider than asked. fits() notices that.
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // The space at which a line breaks belongs to that line; trimming keeps it out of
            // width and alignment.
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

qreal smallestPoints(qreal designed)
{
    // The inner minimum keeps a text designed below kSmallestPoints from being enlarged to it.
    return std::max(designed * kSmallestType, std::min(designed, kSmallestPoints));
}

namespace {

// Room for the rounding of measures taken in another type or on another device.
constexpr qreal kFitMargin = 0.05; // mm

bool fits(const QStringList &lines, const QFont &font, qreal widthMm, qreal heightMm)
{
    // A height of 0 or less means no limit, and a single line is accepted whatever the height.
    if (heightMm > 0 && lines.size() > 1 && lines.size() * lineStepMm(font) > heightMm + kFitMargin)
        return false;
    return std::all_of(lines.begin(), lines.end(), [&](const QString &line) {
        // The margin works against the text here: in a width of 20 mm a line may take 19.95.
        return textWidthMm(font, line) <= widthMm - kFitMargin;
    });
}

} // namespace

FittedText fitText(const QString &text, const QFont &font, qreal widthMm, qreal heightMm,
                   bool wrap)
{
    FittedText out{wrapText(text, font, widthMm, wrap), font};
    const qreal designed = font.pointSizeF();
    // A font sized in pixels has no point size, and is returned wrapped but not shrunk.
    if (designed <= 0)
        return out;
    // A caption designed for one line, that wraps only by a little, keeps its line in a
    // slightly smaller type.
    if (wrap && out.lines.size() > 1 && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r'))) {
        const QString line = text.trimmed();
        const qreal whole = textWidthMm(font, line);
        // Scales by width and rounds down to a quarter point: 10 pt, a width of 30 and a text of
        // 32 give 10 * 29.95 / 32 = 9.36, so 9.25.
        const qreal size = whole > 0 ? std::floor(designed * (widthMm - kFitMargin) / whole * 4) / 4
                                     : 0;
        if (size >= std::max(designed * kOneLineType, smallestPoints(designed))
            && size < designed) {
            QFont smaller = font;
            smaller.setPointSizeF(size);
            // Measured again, because widths do not grow exactly with the size; if it fails, the
            // general search below goes on.
            if (fits({line}, smaller, widthMm, heightMm))
                return {{line}, smaller};
        }
    }
    if (fits(out.lines, font, widthMm, heightMm))
        return out;
    // A quarter point at a time, from the designed size down, or from where the widest line
    // would just fit, type widths growing with its size.
    qreal start = designed - 0.25;
    qreal widest = 0;
    for (const QString &line : out.lines)
        widest = std::max(widest, textWidthMm(font, line));
    const qreal smallest = smallestPoints(designed);
    // Only unwrapped lines can be estimated like this; with wrapping, a smaller type also changes
    // where the lines break.
    if (!wrap && widest > widthMm)
        start = std::min(start, std::floor(designed * (widthMm - kFitMargin) / widest * 4) / 4);
    // Never below the smallest size, so the loop runs at least once.
    start = std::max(start, smallest);
    QFont smaller = font;
    // The tiny allowance keeps rounding from skipping the smallest size. If no size fits, the last
    // and smallest one tried is returned.
    for (qreal size = start; size >= smallest - 1e-9; size -= 0.25) {
        smaller.setPointSizeF(size);
        out = {wrapText(text, smaller, widthMm, wrap), smaller};
        if (fits(out.lines, smaller, widthMm, heightMm))
            break;
    }
    return out;
}

// A negative limit becomes 0, which turns remembering off.
LineBreaks::LineBreaks(int most)
    : m_most(std::max(0, most))
{
}

QStringList LineBreaks::lines(const QString &text, const QFont &font, qreal widthMm, bool wrap)
{
    if (!wrap) {
        // Splitting is cheap; most texts have nothing to split at.
        if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
            return {text};
        return wrapText(text, font, widthMm, false);
    }
    Key key{text, font, widthMm};
    const auto found = m_lines.constFind(key);
    if (found != m_lines.constEnd())
        return *found;
    QStringList broken = wrapText(text, font, widthMm, true);
    // A full cache takes no more entries and drops none; later texts are simply broken each time.
    if (m_lines.size() < m_most)
        m_lines.insert(std::move(key), broken);
    return broken;
}

FittedText LineBreaks::fitted(const QString &text, const QFont &font, qreal widthMm,
                              qreal heightMm, bool wrap)
{
    if (text.isEmpty())
        return {{text}, font};
    // Height and wrapping are part of the key, as each can lead to another type size.
    FitKey key{{text, font, widthMm}, heightMm, wrap};
    const auto found = m_fitted.constFind(key);
    if (found != m_fitted.constEnd())
        return *found;
    FittedText fitted = fitText(text, font, widthMm, heightMm, wrap);
    if (m_fitted.size() < m_most)
        m_fitted.insert(std::move(key), fitted);
    return fitted;
}

void setUpRichText(QTextDocument &doc, const QString &html, const QFont &font, qreal widthMm,
                   Qt::LayoutDirection direction)
{
    // The document then lays out in the reference device's pixels, which is why the width below is
    // converted with fromMm() and the height read back with toMm().
    doc.documentLayout()->setPaintDevice(referenceDevice());
    doc.setDocumentMargin(0);
    doc.setDefaultFont(font);
    QTextOption option;
    option.setTextDirection(direction);
    // Leading follows the direction: left in left-to-right text, right in the other.
    option.setAlignment(Qt::AlignLeading);
    option.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(option);
    if (Qt::mightBeRichText(html))
        doc.setHtml(html);
    else
        doc.setPlainText(html);
    doc.setTextWidth(fromMm(widthMm));
}

qreal richTextHeightMm(const QString &html, const QFont &font, qreal widthMm,
                       Qt::LayoutDirection direction)
{
    QTextDocument doc;
    setUpRichText(doc, html, font, widthMm, direction);
    return toMm(doc.size().height());
}

} // namespace report
