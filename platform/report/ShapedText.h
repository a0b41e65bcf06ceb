#pragma once

#include <QFont>
#include <QHash>
#include <QString>

#include <memory>
#include <unordered_map>

class QPainter;
class QRectF;
class QTextLayout;
class QTextOption;

namespace report {

// Texts shaped once and painted again from their glyphs. A document of report cards repeats the
// same subject names, captions and marks on every page; shaping them afresh for each page was
// the largest part of writing it. Drawing from here paints exactly what QPainter::drawText(rect,
// text, option) paints for one line of unwrapped text: the same layout, placed and clipped the
// same way. One set lives for one document (one painter, one device); texts it does not keep (a
// first sighting, several lines, tabs, spaces at either end) go to drawText.
class ShapedTexts
{
public:
    // most: texts kept shaped before it starts afresh, which bounds its memory on a long run.
    // What repeats from page to page (captions, subjects, marks) is some hundreds of texts; a
    // school's worth of cards also repeats each pupil's own texts on their page, which a larger
    // set would keep for the rest of the document.
    explicit ShapedTexts(int most = 2000);
    ~ShapedTexts();
    ShapedTexts(const ShapedTexts &) = delete;
    ShapedTexts &operator=(const ShapedTexts &) = delete;

    // Paints text in rect with the painter's font and pen, as drawText(rect, text, option).
    void draw(QPainter &painter, const QRectF &rect, const QString &text,
              const QTextOption &option);

    // Texts kept shaped now.
    int size() const { return int(m_shaped.size()); }
    // Texts met once and remembered, to be shaped if they come again: bounded as well.
    int remembered() const { return int(m_seen.size()); }

private:
    struct Key
    {
        QString text;
        QFont font;
        int flags = 0; // alignment and direction
        bool operator==(const Key &other) const
        {
            return flags == other.flags && text == other.text && font == other.font;
        }
    };
    struct KeyHash
    {
        size_t operator()(const Key &key) const noexcept
        {
            return qHashMulti(0, key.text, key.font, key.flags);
        }
    };
    struct Shaped;

    int m_most;
    std::unordered_map<Key, std::unique_ptr<Shaped>, KeyHash> m_shaped;
    QHash<size_t, int> m_seen; // hashes of texts drawn once, by their key's hash
};

} // namespace report
