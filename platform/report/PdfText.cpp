#include "platform/report/PdfText.h"

#include "platform/report/Bidi.h"

#include <QByteArrayView>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

namespace report {

namespace {

bool isPresentationForm(uint u)
{
    return (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFC);
}

// "<FEE3>" becomes "<0645>": the letters of a presentation form, in UTF-16BE hex. A ligature's
// letters are given in the order they are drawn, right to left ("<FEFC>", lam-alef, becomes
// "<06270644>"): poppler, which the desktop's viewers and pdftotext use, turns each glyph's
// letters round with the rest of a right-to-left line.
QByteArray letters(const QByteArray &hexToken)
{
    bool ok = false;
    const uint u = QByteArray(hexToken.mid(1, hexToken.size() - 2)).toUInt(&ok, 16);
    if (!ok || hexToken.size() != 6)
        return hexToken;
    // The space and the dash that mark a break between numbers of a right-to-left line
    // (markNumberBreaks) read as a right-to-left mark and what they print; the blank at the
    // edge of such a line (markNumberEdges) as the mark alone.
    if (u == kMarkedSpace)
        return "<200F0020>";
    if (u == kMarkedDash)
        return "<200F002D>";
    if (u == kEdgeSpace)
        return "<200F>";
    if (!isPresentationForm(u))
        return hexToken;
    const QString decomposed = QString(QChar(char16_t(u))).normalized(QString::NormalizationForm_KC);
    QByteArray out = "<";
    for (auto c = decomposed.crbegin(); c != decomposed.crend(); ++c)
        out += QByteArray::number(c->unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

QByteArray mapTokens(const QByteArray &text)
{
    static const QRegularExpression token(QStringLiteral("<[0-9A-Fa-f]{4}>"));
    const QString s = QString::fromLatin1(text);
    QByteArray out;
    qsizetype last = 0;
    auto it = token.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        out += letters(m.captured().toLatin1());
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

// The destinations of a ToUnicode CMap: the arrays of its ranges, the single-code ranges and
// its single codes. A range "<lo> <hi> <first>" of several codes counts up from its first
// destination, and so stays as it is.
QByteArray mapCMap(const QByteArray &cmap)
{
    QList<QByteArray> lines = cmap.split('\n');
    enum { None, Ranges, Chars } section = None;
    static const QRegularExpression range(
        QStringLiteral(R"(^\s*(<[0-9A-Fa-f]+>)\s*(<[0-9A-Fa-f]+>)\s*(.*)$)"));
    static const QRegularExpression single(QStringLiteral(R"(^\s*(<[0-9A-Fa-f]+>)\s*(.*)$)"));
    for (QByteArray &line : lines) {
        if (line.contains("beginbfrange")) {
            section = Ranges;
        } else if (line.contains("beginbfchar")) {
            section = Chars;
        } else if (line.contains("endbfrange") || line.contains("endbfchar")) {
            section = None;
        } else if (section == Ranges) {
            const auto m = range.match(QString::fromLatin1(line));
            if (!m.hasMatch())
                continue;
            const QByteArray rest = m.captured(3).toLatin1();
            if (rest.startsWith('[') || m.captured(1) == m.captured(2))
                line = m.captured(1).toLatin1() + ' ' + m.captured(2).toLatin1() + ' '
                       + mapTokens(rest);
        } else if (section == Chars) {
            const auto m = single.match(QString::fromLatin1(line));
            if (m.hasMatch())
                line = m.captured(1).toLatin1() + ' ' + mapTokens(m.captured(2).toLatin1());
        }
    }
    return lines.join('\n');
}

// The file is scanned as bytes, each part once: a whole school's cards make a file of tens of
// megabytes, and only its fonts' maps and its cross-reference table change.

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v';
}

// The end of the run of digits starting at `at`, or -1 when none starts there.
qsizetype digitsEnd(QByteArrayView s, qsizetype at, qsizetype limit)
{
    qsizetype end = at;
    while (end < limit && isDigit(s[end]))
        ++end;
    return end > at ? end : -1;
}

// The number written from `from` to `to`; a run too long for any offset in a file reads as
// 10^15, past every file's end.
qint64 numberAt(QByteArrayView s, qsizetype from, qsizetype to)
{
    constexpr qint64 kTooLarge = 1'000'000'000'000'000;
    qint64 n = 0;
    for (qsizetype i = from; i < to && n < kTooLarge; ++i)
        n = n * 10 + (s[i] - '0');
    return std::min(n, kTooLarge);
}

struct Edit
{
    qsizetype at;
    qsizetype length;
    QByteArray with;
};

// An entry "0000012345 00000 n" of the cross-reference table: where its offset's digits are,
// and the offset.
struct XrefEntry
{
    qsizetype at;
    qint64 offset;
};

constexpr qsizetype kEntryLength = 18;

bool isEntry(QByteArrayView s, qsizetype at)
{
    for (qsizetype i = 0; i < 10; ++i) {
        if (!isDigit(s[at + i]))
            return false;
    }
    if (s[at + 10] != ' ')
        return false;
    for (qsizetype i = 11; i < 16; ++i) {
        if (!isDigit(s[at + i]))
            return false;
    }
    return s[at + 16] == ' ' && s[at + 17] == 'n';
}

// The entries in use between `from` and `to`, in file order.
std::vector<XrefEntry> xrefEntries(QByteArrayView pdf, qsizetype from, qsizetype to)
{
    std::vector<XrefEntry> entries;
    for (qsizetype at = from; at + kEntryLength <= to;) {
        if (isDigit(pdf[at]) && isEntry(pdf, at)) {
            entries.push_back({at, numberAt(pdf, at, at + 10)});
            at += kEntryLength;
        } else {
            ++at;
        }
    }
    return entries;
}

// Object number -> offset, read from the table's subsections ("first count" and then count
// entries). Empty when the table reads otherwise.
QHash<qint64, qint64> objectOffsets(QByteArrayView pdf, qsizetype xref, qsizetype end)
{
    QHash<qint64, qint64> offsets;
    qsizetype at = xref + 5; // "\nxref"
    const auto skipSpace = [&] {
        while (at < end && isSpace(pdf[at]))
            ++at;
    };
    for (skipSpace(); at < end && isDigit(pdf[at]); skipSpace()) {
        const qsizetype firstEnd = digitsEnd(pdf, at, end);
        const qint64 first = numberAt(pdf, at, firstEnd);
        if (firstEnd >= end || pdf[firstEnd] != ' ')
            return {};
        at = firstEnd + 1;
        const qsizetype countEnd = digitsEnd(pdf, at, end);
        if (countEnd < 0)
            return {};
        const qint64 count = numberAt(pdf, at, countEnd);
        at = countEnd;
        skipSpace();
        for (qint64 i = 0; i < count; ++i, at += 20) {
            if (at + kEntryLength > end)
                return {};
            if (isEntry(pdf, at))
                offsets.insert(first + i, numberAt(pdf, at, at + 10));
        }
    }
    return offsets;
}

// Where object `number` starts: the newline before "<number> 0 obj", as the table gives it or
// else its first occurrence; -1 when there is none.
qsizetype objectStart(const QByteArray &pdf, const QByteArray &number,
                      const QHash<qint64, qint64> &offsets, qint64 base)
{
    const QByteArray head = number + " 0 obj";
    const qint64 offset = offsets.value(number.toLongLong(), -1) - base;
    if (offset > 0 && offset + head.size() <= pdf.size() && pdf[offset - 1] == '\n'
        && QByteArrayView(pdf).sliced(offset).startsWith(head))
        return offset - 1;
    return pdf.indexOf('\n' + head);
}

// The "/Length <n> >>" of the dictionary between from and to: where its digits are.
std::optional<std::pair<qsizetype, qsizetype>> directLength(QByteArrayView pdf, qsizetype from,
                                                           qsizetype to)
{
    static constexpr QByteArrayView key("/Length ");
    for (qsizetype at = pdf.indexOf(key, from); at >= 0 && at < to;
         at = pdf.indexOf(key, at + 1)) {
        const qsizetype digits = at + key.size();
        const qsizetype end = digitsEnd(pdf, digits, to);
        if (end < 0)
            continue;
        qsizetype close = end;
        while (close < to && isSpace(pdf[close]))
            ++close;
        if (close + 2 <= to && pdf[close] == '>' && pdf[close + 1] == '>')
            return std::pair{digits, end};
    }
    return std::nullopt;
}

// The edits that give every glyph its letters; empty when there is nothing to change, nothing
// when the file is not laid out as expected.
std::optional<std::vector<Edit>> letterEdits(const QByteArray &pdf, qint64 base)
{
    const QByteArrayView view(pdf);
    // The ToUnicode maps the fonts name, each once.
    std::vector<QByteArray> objects;
    QSet<QByteArray> seen;
    static constexpr QByteArrayView key("/ToUnicode ");
    for (qsizetype at = view.indexOf(key); at >= 0; at = view.indexOf(key, at + key.size())) {
        const qsizetype digits = at + key.size();
        const qsizetype end = digitsEnd(view, digits, view.size());
        if (end < 0 || !view.sliced(end).startsWith(" 0 R"))
            continue;
        const QByteArray number = pdf.mid(digits, end - digits);
        if (!seen.contains(number)) {
            seen.insert(number);
            objects.push_back(number);
        }
    }
    if (objects.empty())
        return std::vector<Edit>{};

    const qsizetype xref = pdf.lastIndexOf("\nxref");
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (xref < 0 || startxref < xref)
        return std::nullopt;
    const QHash<qint64, qint64> offsets = objectOffsets(view, xref, startxref);

    std::vector<Edit> edits;
    for (const QByteArray &number : objects) {
        const qsizetype start = objectStart(pdf, number, offsets, base);
        if (start < 0)
            return std::nullopt;
        const qsizetype streamAt = pdf.indexOf("stream", start);
        if (streamAt < 0)
            return std::nullopt;
        const auto length = directLength(view, start, streamAt);
        if (!length)
            return std::nullopt;
        qsizetype data = streamAt + 6;
        if (data < pdf.size() && pdf[data] == '\r')
            ++data;
        if (data < pdf.size() && pdf[data] == '\n')
            ++data;
        const qint64 size = numberAt(view, length->first, length->second);
        if (data + size > pdf.size())
            return std::nullopt;
        const QByteArray before = pdf.mid(data, size);
        const QByteArray after = mapCMap(before);
        if (after == before)
            continue;
        edits.push_back({length->first, length->second - length->first,
                         QByteArray::number(after.size())});
        edits.push_back({data, qsizetype(size), after});
    }
    if (edits.empty())
        return edits;

    // Every offset past a changed map moves by what the maps before it grew.
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.at < b.at; });
    std::vector<qsizetype> growth(edits.size());
    qsizetype total = 0;
    for (size_t i = 0; i < edits.size(); ++i) {
        total += edits[i].with.size() - edits[i].length;
        growth[i] = total;
    }
    // Offsets are the file's; the edits are placed in pdf, which starts at base.
    const auto moved = [&](qint64 offset) {
        const auto after = std::lower_bound(edits.begin(), edits.end(), offset - base,
                                            [](const Edit &e, qint64 o) { return e.at < o; });
        return after == edits.begin() ? offset : offset + growth[after - edits.begin() - 1];
    };

    const size_t mapEdits = edits.size();
    for (const XrefEntry &entry : xrefEntries(view, xref, startxref)) {
        const qint64 to = moved(entry.offset);
        if (to != entry.offset)
            edits.push_back({entry.at, 10, QByteArray::number(to).rightJustified(10, '0')});
    }
    // "startxref", white space, the table's offset.
    qsizetype at = startxref + 9;
    const qsizetype spaces = at;
    while (at < pdf.size() && isSpace(pdf[at]))
        ++at;
    const qsizetype end = digitsEnd(view, at, view.size());
    if (at == spaces || end < 0)
        return std::nullopt;
    edits.push_back({at, end - at, QByteArray::number(moved(numberAt(view, at, end)))});
    std::inplace_merge(edits.begin(), edits.begin() + mapEdits, edits.end(),
                       [](const Edit &a, const Edit &b) { return a.at < b.at; });
    return edits;
}

} // namespace

bool mapGlyphsToLetters(QByteArray &pdf)
{
    return mapGlyphsToLetters(pdf, 0);
}

bool mapGlyphsToLetters(QByteArray &pdf, qint64 base)
{
    const std::optional<std::vector<Edit>> edits = letterEdits(pdf, base);
    if (!edits)
        return false;
    if (edits->empty())
        return true;
    // Edits of the same length are made in place; from the first that changes a length to the
    // end, the file is copied once with the rest of its edits.
    const auto firstResize = std::find_if(edits->begin(), edits->end(), [](const Edit &e) {
        return e.with.size() != e.length;
    });
    char *data = pdf.data();
    for (auto e = edits->begin(); e != firstResize; ++e)
        std::copy(e->with.begin(), e->with.end(), data + e->at);
    if (firstResize == edits->end())
        return true;
    const qsizetype tailAt = firstResize->at;
    QByteArray tail;
    qsizetype grows = 0;
    for (auto e = firstResize; e != edits->end(); ++e)
        grows += e->with.size() - e->length;
    tail.reserve(pdf.size() - tailAt + std::max<qsizetype>(grows, 0));
    qsizetype from = tailAt;
    for (auto e = firstResize; e != edits->end(); ++e) {
        tail.append(data + from, e->at - from);
        tail.append(e->with);
        from = e->at + e->length;
    }
    tail.append(data + from, pdf.size() - from);
    pdf.truncate(tailAt);
    pdf.append(tail);
    return true;
}

} // namespace report
