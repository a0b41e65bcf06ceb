/*
 * Lets the user pick a mark for the current staff member from the scale row of his echelon, then
 * puts the mark and its remark into his record. markHelp checks the echelon and locates the scale
 * row before building the dialog, whose limit editors are bound to that data. Focus entering a
 * limit passes its band and value to m_chooser, and both OK and markHelp rely on the choice held
 * there.
 */
#include "staff/PR_Dialog31.h"

#include "data/Data1.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/Interaction.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TPR_Dialog31::TPR_Dialog31(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("PR_Dialog31"));
    setWindowTitle(s("مساعدة"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(s("الدرجة الحالية :"), this));
    Echelon = new QLabel(this);
    Echelon->setObjectName(s("Echelon"));
    Echelon->setStyleSheet(QStringLiteral("font-weight: bold; color: maroon"));
    top->addWidget(Echelon);
    top->addStretch(1);
    layout->addLayout(top);

    auto *box = new QGroupBox(s(" الإختيار "), this);
    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(s("من"), box), 0, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(s("إلى"), box), 0, 2, Qt::AlignCenter);
    for (int band = 0; band < staff::MarkBandCount; ++band) {
        auto *name = new QLineEdit(staff::markBandName(band), box);
        name->setReadOnly(true);
        // Band names take no focus, so clicking or tabbing can only land on the limits, which are
        // what make a choice.
        name->setFocusPolicy(Qt::NoFocus);
        name->setFixedWidth(110);
        grid->addWidget(name, band + 1, 0);
        const QString fields[2] = {staff::markBandFrom(band), staff::markBandTo(band)};
        for (int side = 0; side < 2; ++side) {
            // Each band has two editors, its lower limit in column 1 and its upper in column 2.
            // They are read only because they serve for choosing, not for changing the scale.
            auto *edit = new ui::DbEdit(&Data1->S_Bar_Notes, fields[side], box);
            edit->setObjectName(fields[side]);
            edit->setFieldReadOnly(true);
            edit->setFixedWidth(70);
            edit->setAlignment(Qt::AlignCenter);
            // Without this filter the dialog would not learn which limit was entered, and no
            // choice would be made.
            edit->installEventFilter(this);
            Limits[size_t(band)][size_t(side)] = edit;
            grid->addWidget(edit, band + 1, side + 1);
        }
    }
    layout->addWidget(box);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(s("موافق (Entr)"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    BitBtn2 = new QPushButton(s("إلغاء (Esc)"), this);
    BitBtn2->setObjectName(s("BitBtn2"));
    for (QPushButton *b : {BitBtn1, BitBtn2}) {
        addColorTarget(b);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connectButton(BitBtn1, [this] { okClick(); }, ui::ModalResult::Ok);
    connectButton(BitBtn2, [] {}, ui::ModalResult::Cancel);
}

bool TPR_Dialog31::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        for (int band = 0; band < staff::MarkBandCount; ++band) {
            for (ui::DbEdit *edit : Limits[size_t(band)]) {
                // The field is checked as well because an editor may have none to read a value
                // from.
                if (edit == watched && edit->field())
                    m_chooser.enter(band, edit->field()->asFloat());
            }
        }
    }
    // The event is passed on after being noted, so the editor still handles its focus as usual.
    return ui::Form::eventFilter(watched, event);
}

void TPR_Dialog31::okClick()
{
    // OK without a choice is withdrawn by clearing the result, which keeps the dialog open after
    // the message.
    if (!m_chooser.choice()) {
        ui::interaction().information(s("إختر العلامة بالنقر على إحدى خانات الجدول"), this);
        setModalResult(ui::ModalResult::None);
    }
}

namespace staff {

void markHelp(QWidget *parent)
{
    TData1 &d = *Data1;
    db::Dataset &member = d.Personnels;
    const db::Field &echell = member.field(QStringLiteral("Echell"));
    // A missing echelon is refused here, before it could be read as a number and looked up in the
    // scale.
    if (echell.isNull()) {
        ui::interaction().error(s("يجب أولا إدخال الدرجة الحالية للموظف"), parent);
        return;
    }
    const qint64 echelon = echell.asInteger();
    db::Dataset &scale = d.Bar_Notes;
    if (!scale.isActive())
        scale.open();
    // The row must be current before the dialog appears, since its limits and the values handed to
    // the chooser come from it.
    if (!scale.locate(QStringLiteral("Num"), echelon)) {
        ui::interaction().error(s("لا يوجد في جدول التنقيط سطر للدرجة %1").arg(echelon), parent);
        return;
    }
    TPR_Dialog31 dialog(parent);
    dialog.Echelon->setText(QString::number(echelon));
    // Cancelling leaves the member untouched. The choice is tested again because it is
    // dereferenced below.
    if (dialog.showModal() != ui::ModalResult::Ok || !dialog.choice())
        return;
    // A record already being edited or inserted keeps its state and pending changes; only a
    // browsed one is switched to editing.
    if (member.state() == db::State::Browse)
        member.edit();
    // Both fields are set together so that the remark matches the mark. Nothing is posted here:
    // the record stays in edit, and saving or cancelling is left to the caller's side.
    member.field(QStringLiteral("Note_adm")).setAsFloat(dialog.choice()->mark);
    member.field(QStringLiteral("Obs_adm")).setAsString(dialog.choice()->remark);
}

} // namespace staff
