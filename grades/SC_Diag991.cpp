/*
 * Gathers the choices for preparing the class councils and returns them as a CouncilOptions value;
 * the preparation itself is not done here. The level choice and the term decide which orientation
 * boxes are enabled, and options() ignores a disabled box even if it is checked. The rule for
 * computing repeaters' ages is edited directly in the Societe record: it gets a default when the
 * dialog is activated and is checked again on OK, which is refused without a valid rule.
 */
#include "grades/SC_Diag991.h"

#include "data/Data1.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Null is tested first, so a missing value is never taken for a number. Only 10 and 20 pass, the
// two values that the Anim group can store.
bool validAgeRule(const db::Field &anim)
{
    return !anim.isNull() && (anim.asInteger() == 10 || anim.asInteger() == 20);
}

} // namespace

TSC_Diag991::TSC_Diag991(int term, QWidget *parent)
    : ui::Form(parent)
    , m_term(term)
{
    setObjectName(s("SC_Diag991"));
    setWindowTitle(s("إعداد مجالس الأقسام"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);

    auto *layout = new QVBoxLayout(this);
    auto *levels = new QGroupBox(this);
    auto *levelsLayout = new QHBoxLayout(levels);
    UN = new QRadioButton(s("المستوى المحدد"), levels);
    UN->setObjectName(s("UN"));
    UN->setChecked(true);
    TOUS = new QRadioButton(s("كل المستويات"), levels);
    TOUS->setObjectName(s("TOUS"));
    levelsLayout->addWidget(UN);
    levelsLayout->addWidget(TOUS);
    layout->addWidget(levels);

    // Takes the member pointer by reference so that one helper creates the box and sets the field;
    // the order of the calls below is the order on screen.
    const auto box = [this, layout](QCheckBox *&check, const char *name, const char *caption) {
        check = new QCheckBox(s(caption), this);
        check->setObjectName(s(name));
        layout->addWidget(check);
    };
    box(Box4, "Box4", "إعداد الملاحظات للمواد");
    box(Box2, "Box2", "إعداد ملاحظات مجلس الأساتذة");
    box(Box1, "Box1", "إعداد الإجازات");
    box(Orio1, "Orio1", "إعداد توجيهات مجلس الأساتذة  (الأولية)");
    box(Box3, "Box3", "إعداد قرار مجلس الأساتذة");
    box(Orio2, "Orio2", "إعداد التوجيهات النهائية");

    Anim = new ui::DbRadioGroup(s("  حساب سن المعيدين  "),
                                {s("حسب السنة المدنية"), s("حسب الدحول المدرسي")},
                                &Data1->S_Societe, s("Anim"), this);
    Anim->setObjectName(s("Anim"));
    // The values pair with the captions by position: the first button stores 10, the second 20.
    // Keep them in step with validAgeRule.
    Anim->setValues({s("10"), s("20")});
    layout->addWidget(Anim);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(s("موافق (Entr)"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    BitBtn2 = new QPushButton(s("إلغاء (Esc)"), this);
    BitBtn2->setObjectName(s("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    addColorTarget(BitBtn1);
    addColorTarget(BitBtn2);

    connect(UN, &QRadioButton::clicked, this, ui::guard([this] { UNClick(); }, this));
    connect(TOUS, &QRadioButton::clicked, this, ui::guard([this] { TOUSClick(); }, this));
    connectButton(BitBtn1, [this] { BitBtn1Click(); }, ui::ModalResult::Ok);
    connectButton(BitBtn2, [] {}, ui::ModalResult::Cancel);
    // Checking UN above emits no clicked signal, so the orientation boxes get their first state
    // from this direct call.
    UNClick();
}

grades::CouncilOptions TSC_Diag991::options() const
{
    // A box keeps its check mark when it is disabled. If Orio2 is checked under TOUS and the user
    // then goes back to UN on a level without orientation, it must not count.
    const auto chosen = [](const QCheckBox *check) {
        return check->isEnabled() && check->isChecked();
    };
    grades::CouncilOptions o;
    o.term = m_term;
    o.allLevels = TOUS->isChecked();
    o.subjectRemarks = chosen(Box4);
    o.councilRemarks = chosen(Box2);
    o.distinctions = chosen(Box1);
    o.preliminaryOrientation = chosen(Orio1);
    o.decision = chosen(Box3);
    o.finalOrientation = chosen(Orio2);
    return o;
}

void TSC_Diag991::UNClick()
{
    db::Table &pupils = Data1->eleves;
    // With no pupil to read, the level is 0 and both orientation boxes are disabled.
    const qint64 level = pupils.isActive() && !pupils.isEmpty()
                             ? pupils.field(s("Niv")).asInteger()
                             : 0;
    // Orientation applies to levels 4 and 9 only. On level 4 in term 2, Orio1 is enabled and Orio2
    // is not; in term 3 both are; on level 3 neither is.
    const bool fourth = level == 4 || level == 9;
    Orio1->setEnabled(fourth);
    Orio2->setEnabled(fourth && m_term == 3);
}

// With all levels chosen, the level of the current pupil no longer matters, so only the third-term
// condition on Orio2 remains.
void TSC_Diag991::TOUSClick()
{
    Orio1->setEnabled(true);
    Orio2->setEnabled(m_term == 3);
}

void TSC_Diag991::formActivate()
{
    db::Table &societe = Data1->Societe;
    if (!societe.isActive() || societe.isEmpty())
        return;
    db::Field &anim = societe.field(s("Anim"));
    // A valid choice is left alone, so activating the dialog again doesn't overwrite it; anything
    // else becomes 10 and is posted at once.
    if (!validAgeRule(anim)) {
        anim.setValue(10);
        societe.post();
    }
}

void TSC_Diag991::BitBtn1Click()
{
    // Edits still open in these records are posted first, so the check below and the later work
    // see the stored values. They stay posted even if OK is then refused.
    for (db::Table *record : {&Data1->Prefers, &Data1->Societe}) {
        if (record->isEditing())
            record->post();
    }
    db::Table &societe = Data1->Societe;
    if (!societe.isActive() || societe.isEmpty() || !validAgeRule(societe.field(s("Anim")))) {
        ui::interaction().error(s("يجب أولا إختيار طريقة حساب سن المعيدين"), this);
        // The button carries the Ok result; resetting it to None keeps the dialog open so that the
        // user can choose a rule.
        setModalResult(ui::ModalResult::None);
    }
}
