#pragma once

#include <QColor>
#include <QString>

namespace ui {

// Colours as the forms store them: a Windows colour number (0x00BBGGRR, blue in the high byte)
// written as text: a colour name ("clBtnFace", "clRed")
// when the colour has one, else "$00BBGGRR" ("$00E0EAEB" for 14740203).

// Windows colour number <-> QColor.
QColor colorFromNumber(qint64 number);
qint64 colorNumber(const QColor &color);

// Colour text -> colour. Accepts a colour name, "$00BBGGRR" (hexadecimal) and a decimal number
// ("14740203", "-16777201" for a system colour). Returns an invalid colour for anything else.
QColor colorFromText(const QString &text);
// Colour -> colour text: the name of a standard colour, else "$00BBGGRR".
QString colorToText(const QColor &color);

// The interface colour of the whole program, as colour text. The main window sets it (the text
// of its hidden memo); every Form takes it on activation.
QString interfaceColorText();
void setInterfaceColorText(const QString &text);
// The interface colour; invalid while no valid text is set.
QColor interfaceColor();

} // namespace ui
