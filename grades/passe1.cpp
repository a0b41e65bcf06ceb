/*
 * Asks for an access code in a modal prompt and, for the grade code, compares it with the one kept
 * in the school record. askAccessCode() builds the form, runs it and hands back the typed text;
 * askGradeCode() calls it and turns the text into Cancelled, Wrong or Right. The global passe1
 * points at the prompt only while askAccessCode() runs.
 */
#include "grades/passe1.h"

#include "data/AccessCode.h"
#include "data/Data1.h"
#include "platform/db/Error.h"
#include "platform/ui/Interaction.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

Tpasse1 *passe1 = nullptr;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

Tpasse1::Tpasse1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("Tpasse1"));
    setBorder(Border::Fixed);
    setPosition(Position::ScreenCenter);

    auto *layout = new QGridLayout(this);
    Label1 = new QLabel(s("أدخل رمز المستعمل من فضلك "), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(s("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    BitBtn1 = new QPushButton(s("موافق (Entr)"), this);
    BitBtn2 = new QPushButton(s("إلغاء (Esc)"), this);
    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(Edit1, 1, 0, 1, 2);
    layout->addWidget(BitBtn1, 2, 0);
    layout->addWidget(BitBtn2, 2, 1);
    setDefaultButton(BitBtn1);
    setCancelButton(BitBtn2);
    addColorTarget(BitBtn1);
    addColorTarget(BitBtn2);
    connectButton(BitBtn1, {}, ui::ModalResult::Ok);
    connectButton(BitBtn2, {}, ui::ModalResult::Cancel);

    Edit1->clear();
}

void Tpasse1::formActivate()
{
    Edit1->setFocus();
}

void Tpasse1::formClose(CloseAction &action)
{
    // Released once closed; a caller that releases it too does no harm.
    action = CloseAction::Free;
}

namespace grades {

std::optional<QString> askAccessCode(QWidget *parent)
{
    // formClose() asks for the form to be freed once closed, so this pointer has to notice a
    // deletion around showModal(); a plain one could dangle at the test and the delete below.
    QPointer<Tpasse1> prompt = new Tpasse1(parent);
    passe1 = prompt;
    const int result = prompt->showModal();
    std::optional<QString> typed;
    if (prompt && result == ui::ModalResult::Ok)
        typed = prompt->Edit1->text();
    // The text has been copied out by now; if the form has already gone, this deletes a null
    // pointer, which does nothing.
    delete prompt.data();
    passe1 = nullptr;
    return typed;
}

GradeCode askGradeCode(QWidget *parent)
{
    const std::optional<QString> typed = askAccessCode(parent);
    if (!typed)
        return GradeCode::Cancelled;
    db::Table &societe = Data1->Societe;
    const QString field = s("PasseNote");
    const accesscode::Match match =
        accesscode::check(societe.isActive() ? societe.field(field).asString() : QString(),
                          *typed);
    if (match == accesscode::Match::No) {
        ui::interaction().message(s("كلمة المستعمل خاطئة"), ui::Icon::None, {ui::Button::Ok},
                                  parent);
        return GradeCode::Wrong;
    }
    // Browse is required so that post() does not store changes already pending on the shared
    // record.
    if (match == accesscode::Match::Plain && societe.state() == db::State::Browse) {
        // The code of an older version is stored as a hash from now on; a school record
        // another workstation holds keeps it for the next time.
        try {
            societe.edit();
            societe.field(field).setValue(accesscode::hash(*typed));
            societe.post();
        } catch (const db::Error &) {
            // A record left in edit by a failed post() is given up here; the answer stays Right,
            // since the code itself matched.
            if (societe.state() != db::State::Browse)
                societe.cancel();
        }
    }
    return GradeCode::Right;
}

} // namespace grades
