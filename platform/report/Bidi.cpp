#include "platform/report/Bidi.h"

#include <QRegularExpression>

namespace report {

namespace {

constexpr QChar kLri(0x2066);
constexpr QChar kPdi(0x2069);

// After an Arabic word, numbers joined by a dash are each set apart from the right
// ("12-03-2000" shows as 2000-03-12); a date so written is kept as typed.
QString isolateDashedDates(const QString &text)
{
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

QString asTyped(const QString &text)
{
    return QChar(0x202D) + text + QChar(0x202C);
}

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
