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

// wrapText for one layout, each text broken once per font and width: a document of cards
// breaks the same subject names, teachers and remarks on every page.
class LineBreaks
{
public:
    // most: texts kept broken; past it, later texts are broken afresh each time, so that the
    // ones met first (the repeated ones) stay.
    explicit LineBreaks(int most = 50000);

    QStringList lines(const QString &text, const QFont &font, qreal widthMm, bool wrap);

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

    int m_most;
    QHash<Key, QStringList> m_lines;
};

// A rich text document laid out on the reference device at the given width.
void setUpRichText(QTextDocument &doc, const QString &html, const QFont &font, qreal widthMm,
                   Qt::LayoutDirection direction);
qreal richTextHeightMm(const QString &html, const QFont &font, qreal widthMm,
                       Qt::LayoutDirection direction);

} // namespace report
