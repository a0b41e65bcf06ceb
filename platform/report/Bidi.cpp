/*
 * Rewrites strings so that numbers in a right-to-left line keep their order, on the page and when
 * a PDF reader copies the line back. isolateNumbers() wraps negative numbers, spaced fractions and
 * dashed dates in isolates. markNumberBreaks() then steps over those isolates and marks a space or
 * dash between the numbers left outside. Two further passes mark a line's ends and its wide
 * blanks. No state is shared but constant patterns, and text that needs no mark comes back
 * unchanged.
 */
#include "platform/report/Bidi.h"

#include <QRegularExpression>

#include <algorithm>

namespace report {

namespace {

constexpr QChar kLri(0x2066);
constexpr QChar kPdi(0x2069);

// After an Arabic word, numbers joined by a dash are each set apart from the right
// ("12-03-2000" shows as 2000-03-12); a date so written is kept as typed.
QString isolateDashedDates(const QString &text)
{
    // The date must stand alone and have three parts, so "2024-2025" with its single dash is not
    // matched. Without the Unicode option the classes match ASCII only: Arabic-Indic digits are
    // not matched, and an Arabic letter may touch the date.
    static const QRegularExpression date(
        QStringLiteral(R"((?<![\w.\-/])\d{1,4}-\d{1,2}-\d{1,4}(?![\w.\-/]))"));
    QString out;
    qsizetype last = 0;
    auto it = date.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += kLri + m.captured() + kPdi;
        last = m.capturedEnd();
    }
    if (last == 0)
        return text;
    out += QStringView(text).mid(last);
    return out;
}

} // namespace

// The lookbehind keeps a dash after a digit from counting as a minus: "12-03-2000" gives the
// matches 12, 03 and 2000, none of them negative, and so reaches isolateDashedDates() whole.
QString isolateNumbers(const QString &text)
{
    // Only a minus or a slash makes a run to isolate: most texts have neither.
    if (!text.contains(QLatin1Char('-')) && !text.contains(QLatin1Char('/')))
        return text;
    // A negative number, or numbers joined by a spaced slash ("14.25 / 20", "3 / 12").
    static const QRegularExpression run(
        QStringLiteral(R"((?<![\w.])-?\d+(?:[.,]\d+)?(?:\s*/\s*-?\d+(?:[.,]\d+)?)*)"));
    QString out;
    int last = 0;
    auto it = run.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString s = m.captured();
        const bool negative = s.startsWith(QLatin1Char('-'));
        const bool spacedSlash = s.contains(QLatin1Char('/'))
                                 && (s.contains(QLatin1String(" /"))
                                     || s.contains(QLatin1String("/ ")));
        // A skipped match leaves last where it was, so its text is copied along with the stretch
        // before the next wrapped run, or with the tail.
        if (!negative && !spacedSlash)
            continue;
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += kLri + s + kPdi;
        last = m.capturedEnd();
    }
    if (last > 0) {
        out += QStringView(text).mid(last);
        return isolateDashedDates(out);
    }
    return isolateDashedDates(text);
}

namespace {

// Letters are classed by direction, numbers by how the bidirectional rules treat them, and signs
// as None. In lastStrong, Arabic means an Arabic letter, which turns the numbers after it Arabic.
enum class Unit { None, Right, Left, European, Arabic };

bool isDigitClass(QChar::Direction d)
{
    return d == QChar::DirEN || d == QChar::DirAN;
}

} // namespace

// One pass collects gaps, a second rewrites them. In "م 2026-2025" the letter makes both numbers
// Arabic, and a dash does not join Arabic numbers, so the gap {6, 7} is noted and its dash becomes
// kMarkedDash.
QString markNumberBreaks(const QString &text)
{
    // Most texts have no digit, or no two things a reader could swap.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return text;
    struct Gap
    {
        qsizetype from; // first sign after the unit before
        qsizetype to;   // the unit after
    };
    QList<Gap> marks;
    Unit lastStrong = Unit::Right; // the line's start, right to left
    Unit previous = Unit::None;    // the unit before the signs being read
    qsizetype signsFrom = -1;
    qsizetype depth = 0; // inside an isolate, an embedding or an override
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        // 0x202C lies inside the range but closes, so it is left out. Wrapped text changes neither
        // lastStrong nor previous, and so is no neighbour to the numbers around it.
        if ((u >= 0x2066 && u <= 0x2068) || (u >= 0x202A && u <= 0x202E && u != 0x202C)) {
            ++depth;
            ++i;
            continue;
        }
        if ((u == 0x2069 || u == 0x202C) && depth > 0) {
            --depth;
            ++i;
            continue;
        }
        if (depth > 0) {
            ++i;
            continue;
        }
        const QChar::Direction d = c.direction();
        Unit unit = Unit::None;
        qsizetype end = i + 1;
        if (d == QChar::DirR || d == QChar::DirAL) {
            unit = Unit::Right;
            lastStrong = d == QChar::DirAL ? Unit::Arabic : Unit::Right;
        } else if (d == QChar::DirL) {
            unit = Unit::Left;
            lastStrong = Unit::Left;
        } else if (isDigitClass(d)) {
            // A number after Arabic letters is an Arabic number, after Latin ones it reads as
            // Latin, and otherwise a European one.
            while (end < text.size() && isDigitClass(text[end].direction()))
                ++end;
            unit = d == QChar::DirAN || lastStrong == Unit::Arabic ? Unit::Arabic
                   : lastStrong == Unit::Left                      ? Unit::Left
                                                                   : Unit::European;
        }
        if (unit == Unit::None) {
            if (signsFrom < 0)
                signsFrom = i;
            ++i;
            continue;
        }
        const bool numberOrLatin = unit != Unit::Right;
        const bool afterNumberOrLatin = previous != Unit::None && previous != Unit::Right;
        if (signsFrom >= 0 && numberOrLatin && afterNumberOrLatin
            && !(previous == Unit::Left && unit == Unit::Left)) {
            // One separator between numbers of one kind joins them into one number.
            const QChar::Direction sign = text[signsFrom].direction();
            // "10.50" is read as 10, a dot and 50; the dot is a common separator and keeps it one
            // number. Two signs in a row never join.
            const bool joins = i - signsFrom == 1 && previous == unit
                               && (sign == QChar::DirCS
                                   || (sign == QChar::DirES && unit == Unit::European));
            if (!joins)
                marks.append({signsFrom, i});
        }
        previous = unit;
        signsFrom = -1;
        i = end;
    }
    if (marks.isEmpty())
        return text;
    QString out;
    // A space grows to two characters and a dash stays one, so each gap adds at most one.
    out.reserve(text.size() + marks.size());
    qsizetype last = 0;
    for (const Gap &gap : marks) {
        const QStringView signs = QStringView(text).mid(gap.from, gap.to - gap.from);
        qsizetype at = signs.indexOf(QLatin1Char(' '));
        QString with = QString(QChar(kMarkedSpace)) + QChar(0x200F);
        if (at < 0) {
            at = signs.indexOf(QLatin1Char('-'));
            with = QChar(kMarkedDash);
        }
        if (at < 0)
            continue;
        out += QStringView(text).mid(last, gap.from + at - last);
        out += with;
        last = gap.from + at + 1;
    }
    out += QStringView(text).mid(last);
    return out;
}

// Closing marks at the end and opening isolates at the start are looked past, so a wrapped "-5"
// still ends with a number. With start set, a number at either end pads both, which keeps centred
// text balanced.
QString markNumberEdges(const QString &text, bool start)
{
    const auto isClose = [](QChar c) { return c.unicode() == 0x2069 || c.unicode() == 0x202C; };
    qsizetype last = text.size() - 1;
    while (last >= 0 && isClose(text[last]))
        --last;
    qsizetype first = 0;
    while (first < text.size() && text[first].unicode() >= 0x2066 && text[first].unicode() <= 0x2068)
        ++first;
    const bool endsWithNumber = last >= 0 && text[last].isDigit();
    const bool startsWithNumber = start && first < text.size() && text[first].isDigit();
    if (!endsWithNumber && !startsWithNumber)
        return text;
    const bool arabic = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
    });
    if (!arabic)
        return text;
    const QChar mark(kEdgeSpace);
    return start ? mark + text + mark : text + mark;
}

QString markWideBlanks(const QString &text)
{
    qsizetype at = text.indexOf(QLatin1String("  "));
    if (at < 0)
        return text;
    QString out = text;
    // Swapping character for character keeps the length, so end stays valid for the next search; a
    // run is at least two long, so the search always moves on.
    while (at >= 0) {
        qsizetype end = at;
        while (end < out.size() && out[end] == QLatin1Char(' '))
            ++end;
        // Between Latin words the marks would turn the words round.
        const bool latin = (at > 0 && out[at - 1].direction() == QChar::DirL)
                           || (end < out.size() && out[end].direction() == QChar::DirL);
        if (!latin) {
            for (qsizetype i = at; i < end; ++i)
                out[i] = QChar(kMarkedSpace);
        }
        at = out.indexOf(QLatin1String("  "), end);
    }
    return out;
}

// An unpaired 0x202C inside the text would end the override early.
QString asTyped(const QString &text)
{
    return QChar(0x202D) + text + QChar(0x202C);
}

// No undo of the other passes: kMarkedSpace, kMarkedDash and kEdgeSpace stay in the text.
QString withoutBidiMarks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const bool mark = (u >= 0x2066 && u <= 0x2069) || (u >= 0x202A && u <= 0x202E)
                          || u == 0x200E || u == 0x200F;
        if (!mark)
            out += c;
    }
    return out;
}

} // namespace report
