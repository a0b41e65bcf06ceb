#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace ui {

// What is left around a top-level window for the window manager's title bar and borders, which
// are not known before the window shows: as much as Qt's own dialogs allow for.
QMargins frameAllowance();

// The frame of a top-level window as far as it can be told: its known frame, at least the
// allowance on each side.
QMargins frameMargins(const QWidget &window);

// The most a top-level window may measure on the screen it opens on: the screen's free area
// (without its panels and taskbars) less the window manager's title bar and borders.
QSize screenRoom(const QWidget &window);

// Where a top-level window's own area may lie so that its whole frame, title bar included,
// stays within the screen's free area; in global coordinates.
QRect clientRoom(const QWidget &window);

// Brings a top-level window shown at its own size (not maximised) within its room: no larger
// than the room where its layout lets it shrink, and moved the least so that its frame lies
// inside the screen's free area (no title bar above the top, no button under a taskbar).
// The window's own area is placed, so that the frame the window manager adds goes around it.
void keepInRoom(QWidget &window);

// Centres a top-level window's frame over `area` (global coordinates), then keeps it in its
// room.
void centreInRoom(QWidget &window, const QRect &area);

} // namespace ui
