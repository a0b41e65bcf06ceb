#include "platform/ui/ScreenRoom.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ui {

QSize screenRoom(const QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // As much as Qt's own dialogs allow for a frame they cannot see yet.
    return screen->availableGeometry().size() - QSize(10, 40);
}

} // namespace ui
