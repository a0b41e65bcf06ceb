/*
 * Converts between colour texts, Windows colour numbers and QColor, and keeps the program's
 * interface colour. Reading goes from text through the two name tables or a parsed number to
 * colorFromNumber, while writing goes through colorNumber and knows only the standard names. The
 * interface colour is stored as text and converted at each request, so a system colour in it
 * follows the palette of that moment.
 */
#include "platform/ui/Colors.h"

#include <QApplication>
#include <QPalette>

#include <array>

namespace ui {

namespace {

// Numbers have red in the low byte, so 0x0000FF is red and 0xFF0000 blue, the reverse of the usual
// RRGGBB.
struct NamedColor
{
    const char *name;
    qint64 number;
};

// The standard colour names the stored colours use, with their numbers.
constexpr std::array<NamedColor, 16> kColors = {{
    {"clBlack", 0x000000},  {"clMaroon", 0x000080}, {"clGreen", 0x008000},
    {"clOlive", 0x008080},  {"clNavy", 0x800000},   {"clPurple", 0x800080},
    {"clTeal", 0x808000},   {"clGray", 0x808080},   {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},    {"clLime", 0x00FF00},   {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
}};

// System colours (0xFF000000 + index) take today's palette.
struct SystemColor
{
    const char *name;
    int index;
    QPalette::ColorRole role;
};

constexpr std::array<SystemColor, 10> kSystemColors = {{
    {"clBtnFace", 15, QPalette::Button},
    {"clWindow", 5, QPalette::Base},
    {"clWindowText", 8, QPalette::Text},
    {"clBtnText", 18, QPalette::ButtonText},
    {"clHighlight", 13, QPalette::Highlight},
    {"clHighlightText", 14, QPalette::HighlightedText},
    {"clBtnShadow", 16, QPalette::Dark},
    {"clBtnHighlight", 20, QPalette::Light},
    {"clInfoBk", 24, QPalette::ToolTipBase},
    {"clInfoText", 23, QPalette::ToolTipText},
}};

// Without an application object a default-constructed palette answers instead.
QColor systemColor(QPalette::ColorRole role)
{
    const QPalette palette = qApp ? QApplication::palette() : QPalette();
    return palette.color(role);
}

// A static inside the function is built on first use, so it does not depend on the initialisation
// order of other files.
QString &storedText()
{
    static QString text;
    return text;
}

} // namespace

QColor colorFromNumber(qint64 number)
{
    // Outside the 24-bit range only 0xFF in the top byte with a listed index gives a colour:
    // 0xFF00000F has index 15 and takes the button role. Other numbers give an invalid colour.
    if (number < 0 || number > 0xFFFFFF) {
        const qint64 index = number & 0xFF;
        if ((number & 0xFF000000) == 0xFF000000) {
            for (const SystemColor &c : kSystemColors) {
                if (c.index == index)
                    return systemColor(c.role);
            }
        }
        return {};
    }
    // 14740203 is 0xE0EAEB: red 0xEB (235), green 0xEA (234), blue 0xE0 (224).
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

// Alpha is dropped, and an invalid colour gives 0, the same as black, so colorToText tests
// validity first.
qint64 colorNumber(const QColor &color)
{
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}

QColor colorFromText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    for (const NamedColor &c : kColors) {
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return colorFromNumber(c.number);
    }
    for (const SystemColor &c : kSystemColors) {
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return systemColor(c.role);
    }
    bool ok = false;
    qint64 number = 0;
    if (t.startsWith(QLatin1Char('$')))
        number = t.mid(1).toLongLong(&ok, 16);
    else
        number = t.toLongLong(&ok, 10);
    if (!ok)
        return {};
    // -16777201 becomes 0xFF00000F, the button face.
    if (number < 0)
        number &= 0xFFFFFFFF; // a system colour written as a negative decimal
    return colorFromNumber(number);
}

QString colorToText(const QColor &color)
{
    if (!color.isValid())
        return {};
    // A system colour was already resolved through the palette when read, so it is written as the
    // plain colour it had then and its system name is not kept.
    const qint64 number = colorNumber(color);
    for (const NamedColor &c : kColors) {
        if (c.number == number)
            return QLatin1String(c.name);
    }
    // Padded to eight digits, so the top byte shows as "00".
    return QStringLiteral("$%1").arg(number, 8, 16, QLatin1Char('0')).toUpper();
}

QString interfaceColorText()
{
    return storedText();
}

// The text is kept unchecked; one that cannot be read shows up only as an invalid
// interfaceColor().
void setInterfaceColorText(const QString &text)
{
    storedText() = text;
}

QColor interfaceColor()
{
    return colorFromText(storedText());
}

} // namespace ui
