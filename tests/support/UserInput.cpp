/*
 * Turns test steps into Qt mouse and key events sent to real widgets. The click, key and
 * window-state helpers finish with settle(), so the next step sees the effects of the last one.
 * Keys go to whichever widget target() finds at that moment, so a key that moves the focus also
 * redirects the keys after it.
 */
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace testsupport {

void settle()
{
    // Handling one event may post others, so a single pass is not enough; the closing
    // sendPostedEvents() delivers what the last pass left posted.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::sendPostedEvents();
}

void showActive(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    (void)QTest::qWaitForWindowActive(window, 2000);
    settle();
}

namespace {

void setMinimised(QWidget *window, bool minimised)
{
    QWindow *handle = window->windowHandle();
    // A widget has no QWindow before its native window exists, so this fails the test instead of
    // dereferencing null.
    if (!handle) {
        ADD_FAILURE() << "a window never shown";
        return;
    }
    // Only the minimised flag changes: a maximised window stays marked maximised and returns that
    // way.
    const Qt::WindowStates states = handle->windowStates();
    handle->setWindowStates(minimised ? states | Qt::WindowMinimized
                                      : states & ~Qt::WindowMinimized);
    settle();
}

} // namespace

void minimise(QWidget *window)
{
    setMinimised(window, true);
}

void unminimise(QWidget *window)
{
    setMinimised(window, false);
}

void click(QWidget *widget, QPoint pos)
{
    // QPoint(0, 0) is null too, so it means the centre.
    if (pos.isNull())
        pos = widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, pos);
    settle();
}

void doubleClick(QWidget *widget, QPoint pos)
{
    if (pos.isNull())
        pos = widget->rect().center();
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, pos);
    settle();
}

void clickCell(QAbstractItemView *view, const QModelIndex &index)
{
    // visualRect() depends on the scroll position, so the cell is brought into view and the view
    // settled before the rectangle is read.
    view->scrollTo(index);
    settle();
    click(view->viewport(), view->visualRect(index).center());
}

void clickCell(QAbstractItemView *view, int row, int column)
{
    clickCell(view, view->model()->index(row, column));
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

static QWidget *target()
{
    if (QWidget *w = QApplication::focusWidget())
        return w;
    return QApplication::activeWindow();
}

void key(Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    QWidget *w = target();
    if (!w)
        return;
    QTest::keyClick(w, k, modifiers);
    settle();
}

void type(const QString &text)
{
    for (const QChar c : text) {
        QWidget *w = target();
        if (!w)
            return;
        const QString s(c);
        // Printable ASCII keys carry their upper-case code, as a keyboard sends them.
        const int code = c.unicode() < 128 ? c.toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, s);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, s);
        QApplication::sendEvent(w, &release);
        settle();
    }
}

} // namespace testsupport
