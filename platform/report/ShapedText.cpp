#include "platform/report/ShapedText.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace report {

struct ShapedTexts::Shaped
{
    QTextLayout layout;
    qreal width = 0; // the line's natural width
    qreal height = 0; // ascent and descent
    qreal advance = 0; // what right alignment and centring place by

    Shaped(const QString &text, const QFont &font)
        : layout(text, font)
    { }
};

namespace {

// Texts drawText lays out otherwise than as one plain line: line breaks, tabs (turned into
// spaces there), its length-variant separator, and spaces at the ends, which right-to-left
// right alignment places by widths it does not show.
bool oneLine(const QString &text)
{
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t' || u == 0x9c || u == QChar::LineSeparator
            || u == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

} // namespace

ShapedTexts::ShapedTexts(int most)
    : m_most(std::max(1, most))
{ }

ShapedTexts::~ShapedTexts() = default;

void ShapedTexts::draw(QPainter &painter, const QRectF &rect, const QString &text,
                       const QTextOption &option)
{
    if (text.isEmpty() || painter.pen().style() == Qt::NoPen)
        return;
    if (!oneLine(text) || option.wrapMode() != QTextOption::NoWrap
        || (option.alignment() & Qt::AlignJustify)) {
        painter.drawText(rect, text, option);
        return;
    }
    Key key{text, painter.font(),
            int(option.alignment()) | (option.textDirection() == Qt::RightToLeft ? 1 << 30 : 0)};
    auto found = m_shaped.find(key);
    if (found == m_shaped.end()) {
        // A text met once (a pupil's name) is not worth keeping.
        const size_t hash = KeyHash()(key);
        if (!m_seen.contains(hash)) {
            // Every name and number of a long document is met once: forget them now and then.
            if (m_seen.size() >= 4 * m_most)
                m_seen.clear();
            m_seen.insert(hash, 0);
            painter.drawText(rect, text, option);
            return;
        }
        if (int(m_shaped.size()) >= m_most) {
            m_shaped.clear();
            m_seen.clear();
        }
        auto shaped = std::make_unique<Shaped>(text, painter.font());
        // The layout drawText makes: its alignment is applied outside the layout.
        QTextOption own = option;
        own.setTextDirection(option.textDirection());
        own.setAlignment(Qt::AlignLeft);
        shaped->layout.setTextOption(own);
        shaped->layout.setCacheEnabled(true);
        shaped->layout.beginLayout();
        QTextLine line = shaped->layout.createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        shaped->layout.endLayout();
        shaped->width = line.naturalTextWidth();
        shaped->height = line.ascent() + line.descent();
        shaped->advance = line.horizontalAdvance();
        found = m_shaped.emplace(std::move(key), std::move(shaped)).first;
    }
    const Shaped &s = *found->second;
    const Qt::Alignment align = QStyle::visualAlignment(option.textDirection(), option.alignment());
    qreal yoff = 0;
    if (align & Qt::AlignBottom)
        yoff = rect.height() - s.height;
    else if (align & Qt::AlignVCenter)
        yoff = (rect.height() - s.height) / 2;
    qreal xoff = 0;
    if (align & Qt::AlignRight)
        xoff = rect.width() - s.width;
    else if (align & Qt::AlignHCenter)
        xoff = (rect.width() - s.width) / 2;
    // A text wider or taller than its box is clipped to it, as drawText clips it.
    const bool clip = !rect.contains(QRectF(rect.x() + xoff, rect.y() + yoff, s.width, s.height));
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    xoff = 0;
    if (align & Qt::AlignRight)
        xoff = rect.width() - s.advance;
    else if (align & Qt::AlignHCenter)
        xoff = (rect.width() - s.advance) / 2;
    s.layout.lineAt(0).draw(&painter, QPointF(rect.x() + xoff, rect.y() + yoff));
    if (clip)
        painter.restore();
}

} // namespace report
