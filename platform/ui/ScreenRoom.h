#pragma once

#include <QSize>

class QWidget;

namespace ui {

// The most a top-level window may measure on the screen it opens on: the screen's free area
// (without its panels and taskbars) less the window manager's title bar and borders, which are
// not known before the window shows.
QSize screenRoom(const QWidget &window);

} // namespace ui
