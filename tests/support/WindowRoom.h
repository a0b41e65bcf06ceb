#pragma once

// Whether a window fits the room it opens in: a window inside the main window within the main
// window's work area, any other within the screen's available area, and every control of it
// (button, box, chooser, grid) whole inside what shows of it. A control inside a scrolled panel
// counts only where it shows without scrolling the panel; a grid's own rows and columns scroll.

#include <QRect>
#include <QStringList>

class QWidget;

namespace testsupport {

// The room the window has: the work area of the MDI area holding its frame, else the available
// area of its screen; in global coordinates.
QRect roomOf(const QWidget &window);

// What of the window lies outside its room: its frame (a window of its own with the title bar
// and borders a window manager adds; maximised, also the size it is restored to), then each
// control not wholly shown.
// Empty when it all fits. What the scrolled panels named in `scrolling` hold may scroll (the
// panel itself must show whole).
QStringList outOfRoom(const QWidget &window, const QStringList &scrolling = {});

} // namespace testsupport
