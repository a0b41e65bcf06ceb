#include "platform/ui/WindowKeys.h"

#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QShortcutEvent>
#include <QWidget>

namespace ui {

namespace {

// The frame of the main window's area that holds `widget`, if any.
QMdiSubWindow *frameOf(QWidget *widget)
{
    for (QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(w))
            return frame;
    }
    return nullptr;
}

// The window in front: the frame holding the focus inside the main window (else its active
// frame), or the window itself.
QWidget *frontWindow()
{
    QWidget *focus = QApplication::focusWidget();
    QWidget *window = focus ? focus->window() : QApplication::activeWindow();
    if (!window)
        return nullptr;
    if (QMdiSubWindow *frame = focus ? frameOf(focus) : nullptr)
        return frame->widget() ? frame->widget() : window;
    if (auto *area = window->findChild<QMdiArea *>(); area && area->activeSubWindow()
        && area->activeSubWindow()->widget())
        return area->activeSubWindow()->widget();
    return window;
}

// The widget whose key a shortcut event's receiver is.
QWidget *ownerOf(QObject *receiver)
{
    if (auto *shortcut = qobject_cast<QShortcut *>(receiver))
        return shortcut->parentWidget();
    if (auto *action = qobject_cast<QAction *>(receiver)) {
        for (QObject *object : action->associatedObjects()) {
            if (auto *widget = qobject_cast<QWidget *>(object))
                return widget;
        }
        return nullptr;
    }
    return qobject_cast<QWidget *>(receiver);
}

bool fitsContext(Qt::ShortcutContext context, const QWidget *owner, const QWidget *focus)
{
    switch (context) {
    case Qt::WidgetShortcut:
        return focus == owner;
    case Qt::WidgetWithChildrenShortcut:
        return focus && (focus == owner || owner->isAncestorOf(focus));
    default:
        return true;
    }
}

// A shortcut of `window` able to answer now; the main window's own, when window is the main
// window, are those outside its frames.
bool live(QWidget *owner, const QWidget &window)
{
    return owner && owner->isVisible() && owner->isEnabled() && owner->window() == window.window()
           && (owner == &window || window.isAncestorOf(owner))
           && (!window.isWindow() || !frameOf(owner));
}

// Runs the window's own shortcut for the key; false when it has none.
bool runWindowKey(QWidget &window, const QKeySequence &key)
{
    const QWidget *focus = QApplication::focusWidget();
    for (QShortcut *shortcut : window.findChildren<QShortcut *>()) {
        QWidget *owner = shortcut->parentWidget();
        if (shortcut->isEnabled() && shortcut->keys().contains(key) && live(owner, window)
            && fitsContext(shortcut->context(), owner, focus)) {
            emit shortcut->activated();
            return true;
        }
    }
    QList<QWidget *> widgets = window.findChildren<QWidget *>();
    widgets.prepend(&window);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!live(widget, window))
            continue;
        for (QAction *action : widget->actions()) {
            if (action->isEnabled() && action->shortcuts().contains(key)
                && fitsContext(action->shortcutContext(), widget, focus)) {
                action->trigger();
                return true;
            }
        }
        if (auto *button = qobject_cast<QAbstractButton *>(widget);
            button && button->shortcut() == key) {
            button->click();
            return true;
        }
    }
    return false;
}

} // namespace

WindowKeys::WindowKeys(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("WindowKeys"));
}

bool WindowKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Shortcut)
        return QObject::eventFilter(watched, event);
    auto *shortcut = static_cast<QShortcutEvent *>(event);
    QWidget *front = frontWindow();
    if (!front)
        return false;
    if (shortcut->isAmbiguous()) {
        // The window in front answers its own key; the others wait.
        bool ran = false;
        const QKeySequence key = shortcut->key();
        runGuarded([&] { ran = runWindowKey(*front, key); }, front);
        if (!ran && front != front->window())
            runGuarded([&] { ran = runWindowKey(*front->window(), key); }, front);
        return ran;
    }
    // A frame behind the one in front keeps its keys to itself.
    QWidget *owner = ownerOf(watched);
    const QMdiSubWindow *frame = owner ? frameOf(owner) : nullptr;
    return frame && frame->widget() != front && owner->window() == front->window();
}

} // namespace ui
