#include "tests/support/WindowRoom.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QWidget>

#include <algorithm>

namespace testsupport {

namespace {

QRect globalRect(const QWidget &widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// The frame the user sees: the MDI frame around a window inside the main window.
const QWidget &frameOf(const QWidget &window)
{
    if (auto *frame = qobject_cast<const QMdiSubWindow *>(window.parentWidget()))
        return *frame;
    return window;
}

bool isControl(const QWidget &widget, const QStringList &scrolling = {})
{
    // A scrolled panel of controls is no control: what it holds must show without scrolling it,
    // unless the panel is one of those let scroll.
    if (qobject_cast<const QScrollArea *>(&widget))
        return scrolling.contains(widget.objectName());
    return qobject_cast<const QAbstractButton *>(&widget)
           || qobject_cast<const QLineEdit *>(&widget)
           || qobject_cast<const QComboBox *>(&widget)
           || qobject_cast<const QAbstractSpinBox *>(&widget)
           || qobject_cast<const QAbstractSlider *>(&widget)
           || qobject_cast<const QTabBar *>(&widget)
           || qobject_cast<const QAbstractScrollArea *>(&widget);
}

QString describe(const QWidget &widget)
{
    QString name = widget.objectName();
    if (name.isEmpty()) {
        if (auto *button = qobject_cast<const QAbstractButton *>(&widget))
            name = button->text();
    }
    const QRect r = globalRect(widget);
    return QStringLiteral("%1 \"%2\" %3x%4 at %5,%6")
        .arg(QString::fromLatin1(widget.metaObject()->className()), name)
        .arg(r.width())
        .arg(r.height())
        .arg(r.x())
        .arg(r.y());
}

// The frame a window manager puts around a window's own area: a title bar above and thin
// borders, the frame the platform shows (none on the test platform) if it is larger.
QRect withTitleBar(const QWidget &window, const QRect &inner)
{
    const QMargins least(4, 30, 4, 4);
    const QRect frame = window.frameGeometry();
    const QRect own = window.geometry();
    return inner.marginsAdded(QMargins(std::max(least.left(), own.left() - frame.left()),
                                       std::max(least.top(), own.top() - frame.top()),
                                       std::max(least.right(), frame.right() - own.right()),
                                       std::max(least.bottom(), frame.bottom() - own.bottom())));
}

} // namespace

QRect roomOf(const QWidget &window)
{
    const QWidget &frame = frameOf(window);
    if (auto *sub = qobject_cast<const QMdiSubWindow *>(&frame)) {
        if (QMdiArea *area = sub->mdiArea())
            return globalRect(*area->viewport());
    }
    const QScreen *screen = frame.screen();
    return screen ? screen->availableGeometry() : QRect();
}

QStringList outOfRoom(const QWidget &window, const QStringList &scrolling)
{
    QStringList out;
    const QRect room = roomOf(window);
    const auto beyond = [&](const char *what, const QRect &r) {
        if (!room.contains(r)) {
            out << QStringLiteral("%1 %2x%3 at %4,%5 beyond its room %6x%7 at %8,%9")
                       .arg(QString::fromLatin1(what))
                       .arg(r.width())
                       .arg(r.height())
                       .arg(r.x())
                       .arg(r.y())
                       .arg(room.width())
                       .arg(room.height())
                       .arg(room.x())
                       .arg(room.y());
        }
    };
    const QWidget &frame = frameOf(window);
    if (!frame.isWindow())
        beyond("window", globalRect(frame));
    else if (frame.isMaximized() || frame.isFullScreen())
        // The window manager puts a maximised frame on the screen.
        beyond("window", frame.frameGeometry());
    else
        beyond("window with its title bar", withTitleBar(frame, frame.geometry()));
    // Maximised, a window keeps the size it comes back to when restored, and shows at that
    // size where nothing maximises it (no window manager, or one that leaves dialogs be).
    if (frame.isWindow() && frame.isMaximized())
        beyond("restored window with its title bar", withTitleBar(frame, frame.normalGeometry()));
    const QRect shown = globalRect(window) & globalRect(frame) & room;
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(&window) || !isControl(*widget))
            continue;
        // The parts of a control (a box's edit, a grid's headings) and what a scrolled area
        // holds go with the control or the area around them.
        bool inner = false;
        QRect visible = globalRect(*widget) & shown;
        for (const QWidget *up = widget->parentWidget(); up && up != &window;
             up = up->parentWidget()) {
            if (isControl(*up, scrolling)) {
                inner = true;
                break;
            }
            visible &= globalRect(*up);
        }
        if (!inner && visible != globalRect(*widget))
            out << describe(*widget);
    }
    return out;
}

} // namespace testsupport
