#pragma once

#include <QFont>
#include <QString>

namespace ui {

// The fonts the forms and report forms name are Windows fonts; each maps to an installed font
// through this one table. Text that must be extractable from a PDF keeps DejaVu Sans, the one
// Arabic font whose glyphs Qt's PDF writer maps back to text completely.
QString substituteFontFamily(const QString &family);

// A font of the given family (substituted) and point size.
QFont font(const QString &family, qreal pointSize, bool bold = false);

// The default font of reports.
QString defaultFontFamily();

// Screens: every window's font, and the forms' Windows fonts on screen. Noto Sans Arabic UI
// (fonts-noto-ui-core): drawn for screens, easier to read than the reports' font, with line
// heights close to it so that grids keep their rows; reports keep their own table.
QString screenFontFamily();
QFont screenFont(const QString &family, qreal pointSize, bool bold = false);

} // namespace ui
