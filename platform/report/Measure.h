#pragma once

#include <QFont>
#include <QHash>
#include <QStringList>

class QPaintDevice;
class QTextDocument;

namespace report {

// Text is measured once, on one high-resolution reference device, so that line breaks and band
// heights are the same in the preview, on paper and in every file.
QPaintDevice *referenceDevice();
qreal referenceDpi();

// Text set against a side keeps this far off the cell's rule; a quarter of a narrow cell.
qreal textPaddingMm(qreal boxWidthMm);

qreal lineHeightMm(const QFont &font);
// How far one wrapped line is set under the one before: the font's line spacing, or the extent
// of its tallest and deepest letters where these reach further (DejaVu Sans's Arabic does).
qreal lineStepMm(const QFont &font);
qreal textWidthMm(const QFont &font, const QString &text);

// Lines of `text` broken at its own line breaks and, if wrap, at word boundaries to fit width.
QStringList wrapText(const QString &text, const QFont &font, qreal widthMm, bool wrap);

// A text's lines and the type they are set in.
struct FittedText
{
    QStringList lines;
    QFont font;
};

// The smallest share of its designed size a text is set in to fit its box.
constexpr qreal kSmallestType = 0.7;

// No text is set smaller than this (points), whatever its share: smaller type cannot be read
// on paper. A text designed smaller keeps its own size.
constexpr qreal kSmallestPoints = 6;

// The smallest type a text designed in `designed` points is set in to fit its box.
qreal smallestPoints(qreal designed);

// The smallest share of its designed size a wrapping text is set in to keep to one line.
constexpr qreal kOneLineType = 0.85;

// The text broken as wrapText breaks it, in the largest type (the font's own, or down to
// smallestPoints of it) in which no line is wider than widthMm and, when heightMm > 0, several
// lines stepped by lineStepMm stand within heightMm: a cell's text prints smaller rather than
// cut. The smallest type when none fits. A text that would wrap keeps to one line where that
// takes no less than kOneLineType of its size.
FittedText fitText(const QString &text, const QFont &font, qreal widthMm, qreal heightMm,
                   bool wrap);

// wrapText for one layout, each text broken once per font and width: a document of cards
// breaks the same subject names, teachers and remarks on every page.
class LineBreaks
{
public:
    // most: texts kept broken; past it, later texts are broken afresh each time, so that the
    // ones met first (the repeated ones) stay.
    explicit LineBreaks(int most = 50000);

    QStringList lines(const QString &text, const QFont &font, qreal widthMm, bool wrap);
    // fitText, each text fitted once per font and box.
    FittedText fitted(const QString &text, const QFont &font, qreal widthMm, qreal heightMm,
                      bool wrap);

    // Texts kept broken now.
    int size() const { return int(m_lines.size()); }

private:
    struct Key
    {
        QString text;
        QFont font;
        qreal width = 0;
        bool operator==(const Key &other) const
        {
            return width == other.width && text == other.text && font == other.font;
        }
        friend size_t qHash(const Key &key, size_t seed) noexcept
        {
            return qHashMulti(seed, key.text, key.font, key.width);
        }
    };

    struct FitKey
    {
        Key key;
        qreal height = 0;
        bool wrap = false;
        bool operator==(const FitKey &other) const
        {
            return height == other.height && wrap == other.wrap && key == other.key;
        }
        friend size_t qHash(const FitKey &key, size_t seed) noexcept
        {
            return qHashMulti(seed, key.key.text, key.key.font, key.key.width, key.height,
                              key.wrap);
        }
    };

    int m_most;
    QHash<Key, QStringList> m_lines;
    QHash<FitKey, FittedText> m_fitted;
};

// A rich text document laid out on the reference device at the given width.
void setUpRichText(QTextDocument &doc, const QString &html, const QFont &font, qreal widthMm,
                   Qt::LayoutDirection direction);
qreal richTextHeightMm(const QString &html, const QFont &font, qreal widthMm,
                       Qt::LayoutDirection direction);

} // namespace report
