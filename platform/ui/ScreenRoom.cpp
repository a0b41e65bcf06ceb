#include "platform/ui/ScreenRoom.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

const QScreen *screenOf(const QWidget &window)
{
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

// The least a window can measure: its minimum size, or what its layout needs.
QSize leastSize(const QWidget &window)
{
    QSize least = window.minimumSize();
    if (const QLayout *layout = window.layout())
        least = least.expandedTo(layout->totalMinimumSize());
    return least;
}

} // namespace

QMargins frameAllowance()
{
    // Qt's dialogs keep 10 x 40 for a frame they cannot see yet: a title bar and thin borders.
    return QMargins(5, 35, 5, 5);
}

QMargins frameMargins(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins known(inner.left() - frame.left(), inner.top() - frame.top(),
                         frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QMargins allowance = frameAllowance();
    return QMargins(std::max(known.left(), allowance.left()), std::max(known.top(), allowance.top()),
                    std::max(known.right(), allowance.right()),
                    std::max(known.bottom(), allowance.bottom()));
}

QSize screenRoom(const QWidget &window)
{
    if (!screenOf(window))
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return clientRoom(window).size();
}

QRect clientRoom(const QWidget &window)
{
    const QScreen *screen = screenOf(window);
    if (!screen)
        return QRect();
    return screen->availableGeometry().marginsRemoved(frameMargins(window));
}

void keepInRoom(QWidget &window)
{
    if (!window.isWindow() || (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect room = clientRoom(window);
    if (room.isEmpty())
        return;
    QRect inner = window.geometry();
    const QSize size = inner.size().boundedTo(room.size()).expandedTo(leastSize(window));
    inner.setSize(size);
    // Moved the least: a window already inside stays where it was put. One that cannot shrink
    // to its room keeps its bottom edge on the screen and gives up what it must of the room
    // left for the title bar, never passing the screen's free area.
    const QRect free = room.marginsAdded(frameMargins(window));
    const int lastLeft = room.right() - inner.width() + 1;
    const int lastTop = room.bottom() - inner.height() + 1;
    inner.moveLeft(lastLeft >= room.left() ? std::clamp(inner.left(), room.left(), lastLeft)
                                           : std::max(free.left(), lastLeft));
    inner.moveTop(lastTop >= room.top() ? std::clamp(inner.top(), room.top(), lastTop)
                                        : std::max(free.top(), lastTop));
    if (inner != window.geometry())
        window.setGeometry(inner);
}

void centreInRoom(QWidget &window, const QRect &area)
{
    if (!window.isWindow() || (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    if (!area.isEmpty()) {
        // The frame, its title bar as far as it can be told, centred.
        const QMargins margins = frameMargins(window);
        QRect frame = window.geometry().marginsAdded(margins);
        frame.moveCenter(area.center());
        window.setGeometry(frame.marginsRemoved(margins));
    }
    keepInRoom(window);
}

} // namespace ui
