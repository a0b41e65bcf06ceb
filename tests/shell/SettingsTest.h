/*
 * Drives the settings windows as a user would, over a test school. SetUp logs in, run() triggers a
 * command by its handler's name, retype() types into a box and stored() reads back the school's
 * data. TearDown withdraws the window names before the base class closes the main window and drops
 * the school.
 */
#pragma once

#include "ShellTest.h"

#include "platform/ui/DbEdit.h"
#include "shell/Commands.h"
#include "shell/Main1_commands.h"

#include <QKeyEvent>

// A logged-in program whose settings windows are given, as main() gives them.
class SettingsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        // Comes first: it creates the school and stores the code 1111 that login() types.
        ShellTest::SetUp();
        shell::registerCommands();
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    void TearDown() override
    {
        for (const char *name : {"Tsociete1", "Tannee1", "TPrefers1", "THor1", "TTitres1",
                                 "TWilayas1", "TConges1", "Tsalles1", "TEcoprofs1", "TLycees1",
                                 "TOriont1", "TObserv1", "TDecision1", "TCoofOrio1", "TTmp21",
                                 "TTmp11"}) {
            shell::unregisterCommandWindow(QString::fromLatin1(name));
        }
        ShellTest::TearDown();
    }

    static void run(const char *handler)
    {
        shell::mainCommands()->run(QString::fromUtf8(handler));
    }

public:
    // What a user does in a text box: replaces its text by typing.
    static void retype(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        // Offscreen windows are not active: the edit is told it has the focus.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(edit, &focusIn);
        edit->selectAll();
        // Empty text gives the loop below nothing to send, so Delete clears the selection.
        if (text.isEmpty()) {
            QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
            QApplication::sendEvent(edit, &del);
        }
        // Typing 12 over 9 sends two presses: 1 replaces the selection, 2 follows it.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }
    template<typename W>
    static void retype(W &window, const char *name, const QString &text)
    {
        auto *edit = window.template findChild<QLineEdit *>(QString::fromUtf8(name));
        // A missing edit ends only this helper; the calling test goes on, marked failed.
        ASSERT_NE(edit, nullptr) << name;
        retype(edit, text);
    }

protected:
    QVariant stored(const char *table, const char *field, const testsupport::Row &where = {})
    {
        return school->value(QString::fromUtf8(table), QString::fromUtf8(field), where);
    }
};
