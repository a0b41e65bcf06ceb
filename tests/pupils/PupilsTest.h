/*
 * Fixture layer between the shell tests and the tests of the pupils folder: it registers the
 * folder's commands once the shell fixture is up, and turns keystrokes and focus changes into
 * events for a given widget. They go through sendEvent, so the handlers have run when a helper
 * returns.
 */
#pragma once

#include "pupils/Commands.h"
#include "tests/shell/ShellTest.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

// The program logged in on a small school of year 2024-2025 with the pupils folder's
// commands registered.
class PupilsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        pupils::registerCommands();
    }

    static QString u(const char *text) { return QString::fromUtf8(text); }

    // What the user does with the keyboard.
    static void press(QWidget *w, int key, const QString &text = {},
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(w, &up);
    }
    static void type(QWidget *w, const QString &text)
    {
        // Key code 0 goes with the text, so a handler that tests key() needs press instead.
        for (const QChar c : text)
            press(w, 0, QString(c));
    }
    static void enter(QWidget *w)
    {
        // Only the event is sent; the application's focus widget does not change.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(w, &in);
    }
    static void leave(QWidget *w)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }
};
