/*
 * Checks the modal prompt for an access code and the callers that act on what was typed.
 * askAccessCode hands back the text or nothing, while askGradeCode weighs it against PasseNote in
 * Societe and answers Right, Wrong or Cancelled. The calls return once the dialog has closed, so a
 * test queues its answers in a ScriptedInteraction first: one for the prompt and another for the
 * message that follows a wrong code. Tests that need a particular grade code store it before
 * logging in.
 */
#include "GradesTest.h"

#include "platform/ui/Menus.h"
#include "shell/AccessPrompt.h"
#include "shell/Main1_commands.h"

#include <QAction>

namespace {

using PromptTest = GradesTest;

TEST_F(PromptTest, CollectsTheTypedCodeHidden)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ui::ScriptedInteraction script;
    // Set at the end of the handler; without it the test would pass even if the prompt never
    // opened and none of the checks inside ran.
    bool checked = false;
    script.answerModal(ui::ModalResult::Ok, [&](QDialog &dialog) {
        auto &prompt = dynamic_cast<Tpasse1 &>(dialog);
        // The global points at the prompt while it is open and is null again once the call
        // returns, as checked below.
        EXPECT_EQ(passe1, &prompt);
        EXPECT_EQ(prompt.Label1->text(), u("أدخل رمز المستعمل من فضلك "));
        EXPECT_EQ(prompt.BitBtn1->text(), u("موافق (Entr)"));
        EXPECT_EQ(prompt.BitBtn2->text(), u("إلغاء (Esc)"));
        EXPECT_EQ(prompt.Edit1->echoMode(), QLineEdit::Password);
        EXPECT_EQ(prompt.Edit1->text(), QString());
        EXPECT_EQ(prompt.defaultButton(), prompt.BitBtn1);
        EXPECT_EQ(prompt.cancelButton(), prompt.BitBtn2);
        // Mixed case and an inner space, to show that the text comes back exactly as typed.
        prompt.Edit1->setText(u("Ab 12"));
        prompt.BitBtn1->click();
        checked = true;
    });
    EXPECT_EQ(grades::askAccessCode(main.get()), std::optional<QString>(u("Ab 12")));
    EXPECT_TRUE(checked);
    EXPECT_EQ(script.requests().at(0).window, u("Tpasse1"));
    EXPECT_EQ(passe1, nullptr);

    // Cancel gives nothing, whatever was typed; Esc is the cancel button.
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &prompt = dynamic_cast<Tpasse1 &>(dialog);
        prompt.Edit1->setText(u("1234"));
        prompt.BitBtn2->click();
    });
    EXPECT_EQ(grades::askAccessCode(main.get()), std::nullopt);
}

TEST_F(PromptTest, GradeCodeComparedExactly)
{
    setCode(u("PasseNote"), u("Note7a"));
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    struct Case
    {
        const char *typed;
        grades::GradeCode result;
    };
    const Case cases[] = {
        {"Note7a", grades::GradeCode::Right},
        {"note7a", grades::GradeCode::Wrong}, // case counts
        {"Note7a ", grades::GradeCode::Wrong},
        {"", grades::GradeCode::Wrong},
        {"1111", grades::GradeCode::Wrong}, // the module's code is not the grade code
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // A new script for each case, so that the texts compared below come from this case alone.
        ui::ScriptedInteraction script;
        answerCode(script, u(c.typed));
        // A message is expected for a wrong code only; for the right one the list of texts must
        // stay empty.
        if (c.result == grades::GradeCode::Wrong)
            script.answerMessage();
        EXPECT_EQ(grades::askGradeCode(main.get()), c.result);
        const QStringList messages = script.texts();
        EXPECT_EQ(messages, c.result == grades::GradeCode::Wrong
                                ? QStringList{u("كلمة المستعمل خاطئة")}
                                : QStringList{});
    }
    // Cancel asks nothing more.
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel);
    EXPECT_EQ(grades::askGradeCode(main.get()), grades::GradeCode::Cancelled);
    // The single request is the prompt itself; an error message would make it two.
    EXPECT_EQ(script.requests().size(), 1);
}

TEST_F(PromptTest, EmptyGradeCodeOpensWithAnEmptyEntry)
{
    // With no code stored, an empty entry is right, but this does not let other entries through:
    // "x" is still refused.
    school->database().execSql(u("update Societe set PasseNote=NULL"));
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ui::ScriptedInteraction script;
    answerCode(script, QString());
    EXPECT_EQ(grades::askGradeCode(main.get()), grades::GradeCode::Right);
    answerCode(script, u("x"));
    script.answerMessage();
    EXPECT_EQ(grades::askGradeCode(main.get()), grades::GradeCode::Wrong);
}

TEST_F(PromptTest, PlainGradeCodeOfAnOlderVersionIsStoredHashed)
{
    // Written straight into the column, so that it holds the plain text 4321 when the prompt
    // compares it.
    school->database().execSql(u("update Societe set PasseNote='4321'"));
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ui::ScriptedInteraction script;
    answerCode(script, u("4321"));
    EXPECT_EQ(grades::askGradeCode(main.get()), grades::GradeCode::Right);
    // The successful entry above has replaced the plain text with its hash, so the stored value is
    // checked through matches and not by comparing strings.
    const QString stored = school->value(u("Societe"), u("PasseNote")).toString();
    EXPECT_TRUE(accesscode::isHash(stored));
    EXPECT_TRUE(accesscode::matches(stored, u("4321")));
    EXPECT_FALSE(accesscode::matches(stored, u("1234")));
}

TEST_F(PromptTest, ReopenedAfterAWrongCodeStartsEmpty)
{
    setCode(u("PasseNote"), u("55"));
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ui::ScriptedInteraction script;
    answerCode(script, u("54"));
    script.answerMessage();
    EXPECT_EQ(grades::askGradeCode(main.get()), grades::GradeCode::Wrong);
    // Starts non-empty so that the last check fails if the second prompt never opens.
    QString shown = u("not shown");
    script.answerModal(ui::ModalResult::Ok, [&](QDialog &dialog) {
        auto &prompt = dynamic_cast<Tpasse1 &>(dialog);
        shown = prompt.Edit1->text();
        prompt.Edit1->setText(u("55"));
        prompt.BitBtn1->click();
    });
    EXPECT_EQ(grades::askGradeCode(main.get()), grades::GradeCode::Right);
    EXPECT_EQ(shown, QString());
}

// The main window's module switch and access-codes window ask through this prompt.
TEST_F(PromptTest, MainWindowAsksThroughThePrompt)
{
    ASSERT_EQ(login(0), ui::ModalResult::Ok);
    QAction *administration = shell::mainCommands()->commands()->action(u("PERS1"));
    ASSERT_NE(administration, nullptr);

    ui::ScriptedInteraction script;
    answerCode(script, u("9999"));
    script.answerMessage();
    administration->trigger();
    ASSERT_EQ(script.requests().size(), 2);
    EXPECT_EQ(script.requests()[0].kind, ui::Request::Kind::Modal);
    EXPECT_EQ(script.requests()[0].window, u("Tpasse1"));
    EXPECT_EQ(script.requests()[1].text, u("رمز المستعمل خاطئ"));
    // A refused code leaves the menu bar as it was; the right one below switches it to MainMenu3.
    EXPECT_EQ(main->currentMenuBar(), u("MainMenu2"));

    answerCode(script, u("2222"));
    administration->trigger();
    EXPECT_EQ(main->currentMenuBar(), u("MainMenu3"));

    // The access-codes window: a wrong director's code opens nothing.
    setCode(u("Ncct"), u("777"));
    // The code changed after login, so the tables are closed or refreshed here for the new value
    // to be read.
    main->Societe.close();
    Data1->Societe.refresh();
    answerCode(script, u("778"));
    script.answerMessage();
    main->Outils04Click();
    // The script has gathered requests since the start of the test, so the newest is taken with
    // last(). A message in that place means no window opened after the refusal.
    EXPECT_EQ(script.texts().last(), u("كلمة المستعمل خاطئة"));
    EXPECT_EQ(script.requests().last().kind, ui::Request::Kind::Message);
}

} // namespace
