#pragma once

#include <QFont>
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
qreal textWidthMm(const QFont &font, const QString &text);

// Lines of `text` broken at its own line breaks and, if wrap, at word boundaries to fit width.
QStringList wrapText(const QString &text, const QFont &font, qreal widthMm, bool wrap);

// A rich text document laid out on the reference device at the given width.
void setUpRichText(QTextDocument &doc, const QString &html, const QFont &font, qreal widthMm,
                   Qt::LayoutDirection direction);
qreal richTextHeightMm(const QString &html, const QFont &font, qreal widthMm,
                       Qt::LayoutDirection direction);

} // namespace report
