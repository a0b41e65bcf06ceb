/*
 * Translates the forms' mask notation into Qt's and turns the edited text back into a field value.
 * fromText() collects the literal characters while translating, and fieldText() strips by that
 * collection, so both steps need the same EditMask. An empty mask leaves text unchanged.
 */
#include "platform/ui/EditMask.h"

#include <QStringList>

namespace ui {

EditMask EditMask::fromText(const QString &text)
{
    EditMask m;
    if (text.isEmpty())
        return m;
    const QStringList parts = text.split(QLatin1Char(';'));
    const QString mask = parts.value(0);
    // Only an explicit "0" drops the literals: "00/00" and "00/00;1" both keep them.
    m.keepLiterals = parts.size() < 2 || parts.at(1).trimmed() != QLatin1String("0");
    const QString blank = parts.size() >= 3 && !parts.at(2).isEmpty() ? parts.at(2).left(1)
                                                                       : QStringLiteral("_");
    // Mask characters: 0 digit, 9 optional digit, L letter, l optional letter, A alphanumeric,
    // a optional alphanumeric, C any character, c optional, # digit or sign, > < case.
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\");
    QString out;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        // The digits swap, because Qt requires a digit for 9 and merely permits one for 0:
        // "00/0000;1;_" becomes "99/9999;_", with "/" as the literal.
        switch (c.unicode()) {
        case '0': out += QLatin1Char('9'); break;
        case '9': out += QLatin1Char('0'); break;
        case 'L': out += QLatin1Char('A'); break;
        case 'l': out += QLatin1Char('a'); break;
        case 'A': out += QLatin1Char('N'); break;
        case 'a': out += QLatin1Char('n'); break;
        case 'C': out += QLatin1Char('X'); break;
        case 'c': out += QLatin1Char('x'); break;
        case '#': out += QLatin1Char('#'); break;
        case '>': out += QLatin1Char('>'); break;
        case '<': out += QLatin1Char('<'); break;
        case '!': break;
        case '\\':
            if (i + 1 < mask.size()) {
                ++i;
                m.literals += mask.at(i);
                // A literal that Qt would read as a mask character needs its backslash again: "\A"
                // stays "\A".
                if (qtSpecial.contains(mask.at(i)))
                    out += QLatin1Char('\\');
                out += mask.at(i);
            }
            break;
        default:
            m.literals += c;
            if (qtSpecial.contains(c))
                out += QLatin1Char('\\');
            out += c;
            break;
        }
    }
    m.inputMask = out + QLatin1Char(';') + blank;
    return m;
}

QString EditMask::fieldText(const QString &shown) const
{
    if (inputMask.isEmpty())
        return shown;
    QString withoutLiterals;
    for (const QChar c : shown) {
        if (!literals.contains(c) && c != QLatin1Char(' '))
            withoutLiterals += c;
    }
    // An untouched "  /    " leaves nothing and is stored as empty, even when literals are kept.
    // "12/2024" gives "122024" or, with literals kept, "12/2024".
    if (withoutLiterals.isEmpty())
        return {};
    if (!keepLiterals)
        return withoutLiterals;
    return shown.trimmed();
}

} // namespace ui
