#include "platform/report/PdfText.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <algorithm>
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
    if (!ok || hexToken.size() != 6 || !isPresentationForm(u))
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

struct Edit
{
    qsizetype at;
    qsizetype length;
    QByteArray with;
};

} // namespace

bool mapGlyphsToLetters(QByteArray &pdf)
{
    static const QRegularExpression toUnicode(QStringLiteral(R"(/ToUnicode (\d+) 0 R)"));
    QSet<QByteArray> objects;
    const QString text = QString::fromLatin1(pdf);
    for (auto it = toUnicode.globalMatch(text); it.hasNext();)
        objects.insert(it.next().captured(1).toLatin1());
    if (objects.isEmpty())
        return true;

    std::vector<Edit> edits;
    static const QRegularExpression length(QStringLiteral(R"(/Length (\d+)\s*>>)"));
    for (const QByteArray &number : std::as_const(objects)) {
        const qsizetype start = pdf.indexOf("\n" + number + " 0 obj");
        if (start < 0)
            return false;
        const qsizetype streamAt = pdf.indexOf("stream", start);
        const qsizetype dictionaryEnd = streamAt;
        const auto m = length.match(text.mid(start, dictionaryEnd - start));
        if (streamAt < 0 || !m.hasMatch())
            return false;
        qsizetype data = streamAt + 6;
        if (pdf.at(data) == '\r')
            ++data;
        if (pdf.at(data) == '\n')
            ++data;
        const qsizetype size = m.captured(1).toLongLong();
        const QByteArray before = pdf.mid(data, size);
        const QByteArray after = mapCMap(before);
        if (after == before)
            continue;
        edits.push_back({start + m.capturedStart(1), m.capturedLength(1),
                         QByteArray::number(after.size())});
        edits.push_back({data, size, after});
    }
    if (edits.empty())
        return true;
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.at < b.at; });
    auto moved = [&edits](qsizetype offset) {
        qsizetype shift = 0;
        for (const Edit &e : edits) {
            if (e.at < offset)
                shift += e.with.size() - e.length;
        }
        return offset + shift;
    };

    // The cross-reference table: entries of ten-digit offsets, then startxref.
    const qsizetype xref = pdf.lastIndexOf("\nxref");
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (xref < 0 || startxref < xref)
        return false;
    static const QRegularExpression entry(QStringLiteral(R"((\d{10}) (\d{5}) n)"));
    const QString table = text.mid(xref, startxref - xref);
    for (auto it = entry.globalMatch(table); it.hasNext();) {
        const auto m = it.next();
        const qsizetype offset = m.captured(1).toLongLong();
        edits.push_back({xref + m.capturedStart(1), 10,
                         QByteArray::number(moved(offset)).rightJustified(10, '0')});
    }
    static const QRegularExpression last(QStringLiteral(R"(startxref\s+(\d+))"));
    const auto m = last.match(text, startxref);
    if (!m.hasMatch())
        return false;
    edits.push_back({m.capturedStart(1), m.capturedLength(1),
                     QByteArray::number(moved(m.captured(1).toLongLong()))});

    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.at > b.at; });
    for (const Edit &e : edits)
        pdf.replace(e.at, e.length, e.with);
    return true;
}

} // namespace report
