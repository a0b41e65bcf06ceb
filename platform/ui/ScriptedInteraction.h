#pragma once

#include "platform/ui/Interaction.h"

#include <QList>

#include <functional>

namespace ui {

// The interaction service of a test: each call takes the next step of the script, checks that
// it is of the expected kind, records what was asked and returns the scripted answer. A call
// with no step left, or of another kind, fails the current GoogleTest test and throws
// InteractionFailure instead of blocking; steps never taken fail the test when the script ends.
// Installed for the life of the object (link vk_ui_testing).
//
//     ui::ScriptedInteraction script;
//     script.answerMessage(ui::Button::Yes).answerError();
//     form.deleteButton->click();
//     EXPECT_EQ(script.requests().at(0).text, "هل تريد فعلا حذف ...");
class ScriptedInteraction : public Interaction
{
public:
    // Acts on a window shown modally (fills controls, clicks OK ...).
    using Action = std::function<void(QDialog &)>;

    ScriptedInteraction();
    ~ScriptedInteraction() override;
    ScriptedInteraction(const ScriptedInteraction &) = delete;
    ScriptedInteraction &operator=(const ScriptedInteraction &) = delete;

    // The next call must be of this kind and gets this answer.
    ScriptedInteraction &expect(Request::Kind kind, const Answer &answer, Action action = {});

    ScriptedInteraction &answerMessage(Button button = Button::Ok);
    ScriptedInteraction &answerError();
    ScriptedInteraction &answerInput(const QString &text);
    ScriptedInteraction &cancelInput();
    ScriptedInteraction &answerPassword(const QString &text);
    ScriptedInteraction &cancelPassword();
    // An empty path cancels the dialog.
    ScriptedInteraction &answerOpenFile(const QString &path);
    ScriptedInteraction &answerSaveFile(const QString &path);
    // The window is shown (so that its show and activation handlers run), the action runs on
    // it; when the action leaves it open it is closed with the given modal result.
    ScriptedInteraction &answerModal(int result, Action action = {});
    ScriptedInteraction &answerPrint(bool accept = true);
    // `meanwhile` runs while the preview is open (the user minimising the program ...).
    ScriptedInteraction &answerPreview(std::function<void()> meanwhile = {});
    ScriptedInteraction &answerOpenDocument(bool opened = true);

    // Everything asked so far, in order.
    const QList<Request> &requests() const;
    // The texts of the requests of one kind, in order.
    QStringList texts(Request::Kind kind = Request::Kind::Message) const;
    // Steps not yet taken.
    int remaining() const;

protected:
    Answer respond(Request &request) override;

private:
    struct Step
    {
        Request::Kind kind;
        Answer answer;
        Action action;
        std::function<void()> meanwhile;
    };

    [[noreturn]] void fail(const QString &message);

    QList<Step> m_steps;
    QList<Request> m_requests;
    Interaction *m_previous = nullptr;
};

} // namespace ui
