#include "platform/ui/ScriptedInteraction.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace ui {

namespace {

QString describe(const Request &r)
{
    QString s = QString::fromLatin1(kindName(r.kind));
    if (!r.text.isEmpty())
        s += QStringLiteral(" \"%1\"").arg(r.text);
    if (!r.window.isEmpty())
        s += QStringLiteral(" from %1").arg(r.window);
    return s;
}

} // namespace

ScriptedInteraction::ScriptedInteraction()
    : m_previous(setInteraction(this))
{
}

ScriptedInteraction::~ScriptedInteraction()
{
    setInteraction(m_previous);
    for (const Step &step : std::as_const(m_steps))
        ADD_FAILURE() << "scripted answer never asked for: a " << kindName(step.kind);
}

ScriptedInteraction &ScriptedInteraction::expect(Request::Kind kind, const Answer &answer,
                                                 Action action)
{
    m_steps.append({kind, answer, std::move(action)});
    return *this;
}

ScriptedInteraction &ScriptedInteraction::answerMessage(Button button)
{
    Answer a;
    a.button = button;
    a.accepted = true;
    return expect(Request::Kind::Message, a);
}

ScriptedInteraction &ScriptedInteraction::answerError()
{
    Answer a;
    a.button = Button::Ok;
    a.accepted = true;
    return expect(Request::Kind::Error, a);
}

ScriptedInteraction &ScriptedInteraction::answerInput(const QString &text)
{
    Answer a;
    a.accepted = true;
    a.text = text;
    return expect(Request::Kind::Input, a);
}

ScriptedInteraction &ScriptedInteraction::cancelInput()
{
    return expect(Request::Kind::Input, Answer{});
}

ScriptedInteraction &ScriptedInteraction::answerPassword(const QString &text)
{
    Answer a;
    a.accepted = true;
    a.text = text;
    return expect(Request::Kind::Password, a);
}

ScriptedInteraction &ScriptedInteraction::cancelPassword()
{
    return expect(Request::Kind::Password, Answer{});
}

ScriptedInteraction &ScriptedInteraction::answerOpenFile(const QString &path)
{
    Answer a;
    a.accepted = !path.isEmpty();
    a.text = path;
    return expect(Request::Kind::OpenFile, a);
}

ScriptedInteraction &ScriptedInteraction::answerSaveFile(const QString &path)
{
    Answer a;
    a.accepted = !path.isEmpty();
    a.text = path;
    return expect(Request::Kind::SaveFile, a);
}

ScriptedInteraction &ScriptedInteraction::answerModal(int result, Action action)
{
    Answer a;
    a.result = result;
    a.accepted = true;
    return expect(Request::Kind::Modal, a, std::move(action));
}

ScriptedInteraction &ScriptedInteraction::answerPrint(bool accept)
{
    Answer a;
    a.accepted = accept;
    return expect(Request::Kind::Print, a);
}

ScriptedInteraction &ScriptedInteraction::answerPreview(std::function<void()> meanwhile)
{
    Answer a;
    a.accepted = true;
    expect(Request::Kind::Preview, a);
    m_steps.last().meanwhile = std::move(meanwhile);
    return *this;
}

ScriptedInteraction &ScriptedInteraction::answerOpenDocument(bool opened)
{
    Answer a;
    a.accepted = opened;
    return expect(Request::Kind::OpenDocument, a);
}

const QList<Request> &ScriptedInteraction::requests() const
{
    return m_requests;
}

QStringList ScriptedInteraction::texts(Request::Kind kind) const
{
    QStringList out;
    for (const Request &r : m_requests) {
        if (r.kind == kind)
            out << r.text;
    }
    return out;
}

int ScriptedInteraction::remaining() const
{
    return int(m_steps.size());
}

void ScriptedInteraction::fail(const QString &message)
{
    ADD_FAILURE() << message.toStdString();
    throw InteractionFailure(message.toStdString());
}

Answer ScriptedInteraction::respond(Request &request)
{
    Request recorded = request;
    recorded.widget = nullptr;
    recorded.printer = nullptr;
    recorded.show = nullptr;
    m_requests.append(recorded);

    if (m_steps.isEmpty())
        fail(QStringLiteral("unanswered %1").arg(describe(request)));
    const Step step = m_steps.takeFirst();
    if (step.kind != request.kind) {
        fail(QStringLiteral("expected a %1, got %2")
                 .arg(QString::fromLatin1(kindName(step.kind)), describe(request)));
    }
    if (request.kind == Request::Kind::Message && !request.buttons.contains(step.answer.button))
        fail(QStringLiteral("scripted button not offered by %1").arg(describe(request)));

    Answer answer = step.answer;
    if (step.meanwhile)
        step.meanwhile();
    if (request.kind == Request::Kind::Modal) {
        auto *dialog = qobject_cast<QDialog *>(request.widget);
        if (!dialog)
            fail(QStringLiteral("modal request without a window"));
        dialog->setResult(0);
        dialog->show();
        if (step.action)
            step.action(*dialog);
        if (dialog->isVisible())
            dialog->done(step.answer.result);
        answer.result = dialog->result();
    }
    return answer;
}

} // namespace ui
