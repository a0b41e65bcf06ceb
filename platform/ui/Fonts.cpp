/*
 * Turns Windows family names into installed fonts. font() uses the table's substitute directly,
 * while screenFont() exchanges the default substitute for the screen face; both look names up
 * through substituteFontFamily(), so an edit to the table reaches both.
 */
#include "platform/ui/Fonts.h"

#include <QHash>

namespace ui {

namespace {

const QHash<QString, QString> &table()
{
    // Keys are lower-case Windows family names.
    static const QHash<QString, QString> map = {
        {"traditional arabic", "DejaVu Sans"},
        {"decotype naskh", "DejaVu Sans"},
        {"simplified arabic", "DejaVu Sans"},
        {"arabic transparent", "DejaVu Sans"},
        {"arial", "DejaVu Sans"},
        {"ms sans serif", "DejaVu Sans"},
        {"tahoma", "DejaVu Sans"},
        {"times new roman", "DejaVu Serif"},
        {"courier new", "DejaVu Sans Mono"},
    };
    return map;
}

} // namespace

QString defaultFontFamily()
{
    return QStringLiteral("DejaVu Sans");
}

QString screenFontFamily()
{
    return QStringLiteral("Noto Sans Arabic UI");
}

QFont screenFont(const QString &family, qreal pointSize, bool bold)
{
    // The serif and fixed-width faces keep their report substitutes; the rest is the screen
    // face.
    const QString substitute = substituteFontFamily(family);
    // "Arial" maps to the default and so gets the screen face, as does an empty name; "Courier
    // New" keeps DejaVu Sans Mono.
    QFont f(substitute == defaultFontFamily() ? screenFontFamily() : substitute);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

QString substituteFontFamily(const QString &family)
{
    if (family.isEmpty())
        return defaultFontFamily();
    // Case and outer spaces do not matter for the lookup; an unlisted name comes back as given.
    return table().value(family.trimmed().toLower(), family);
}

QFont font(const QString &family, qreal pointSize, bool bold)
{
    QFont f(substituteFontFamily(family));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

} // namespace ui
