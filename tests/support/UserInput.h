#pragma once

// Drives a window as a user does: a mouse click on a widget's or a cell's rectangle, then one
// key at a time to whichever widget has the focus, the event loop run between keys. A test that
// calls a key handler directly proves nothing about what the keyboard reaches.

#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <Qt>

class QAbstractItemView;
class QWidget;

namespace testsupport {

// Shows the window, makes it the active one and waits until it is.
void showActive(QWidget *window);

// The window minimised, or back from its minimise, as a window manager does it (its button, the
// taskbar, its key): the platform's window changes state and the widget follows, once.
void minimise(QWidget *window);
void unminimise(QWidget *window);

// A left click at `pos` (the centre when null) of the widget, press and release.
void click(QWidget *widget, QPoint pos = QPoint());
void doubleClick(QWidget *widget, QPoint pos = QPoint());

// A left click in the middle of a cell's visual rectangle, on the view's viewport.
void clickCell(QAbstractItemView *view, const QModelIndex &index);
void clickCell(QAbstractItemView *view, int row, int column);

// One key, with its modifiers, to the focused widget (the active window when nothing has focus).
void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Each character of `text` as its own key press and release to the widget focused at that moment.
void type(const QString &text);

// Runs the event loop so that queued work (posted events, zero timers) is done.
void settle();

// The focused widget, for assertions.
QWidget *focused();

} // namespace testsupport
