#pragma once

#include "grades/Commands.h"
#include "grades/passe1.h"
#include "tests/shell/ShellTest.h"

#include <QLabel>
#include <QLineEdit>

// The program logged in on a small school of year 2024-2025 with the grades folder's commands
// registered.
class GradesTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        grades::registerCommands();
    }

    static QString u(const char *text) { return QString::fromUtf8(text); }

    // What the user does in the access-code prompt: types a code and presses OK.
    static ui::ScriptedInteraction::Action typeAccessCode(const QString &code)
    {
        return [code](QDialog &dialog) {
            auto &prompt = dynamic_cast<Tpasse1 &>(dialog);
            prompt.Edit1->setText(code);
            prompt.BitBtn1->click();
        };
    }
    // The prompt answered with a code (OK) or cancelled.
    static void answerCode(ui::ScriptedInteraction &script, const QString &code)
    {
        script.answerModal(ui::ModalResult::Ok, typeAccessCode(code));
    }
};
