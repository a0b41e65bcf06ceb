#pragma once

class QWidget;

namespace ui {

// Lays the window out as one scrolled area filling it, and returns the widget in which to build
// the window's controls: where the room is smaller than they need (a 1280 x 800 screen), they
// scroll into sight instead of being cut or pushing the window past the screen. Where they fit,
// nothing scrolls and the window looks as without it. The window's own colour shows through.
QWidget *scrolledContent(QWidget *window);

} // namespace ui
