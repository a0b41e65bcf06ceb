/*
 * Asks for a print date, a scope of one pupil or the whole class, and two remark options.
 * Activation sets today's date unless the caller has preset one, and OK stores the date then
 * shown. The scope and the options are not stored here: they stay in the public widgets, which
 * must be read before the dialog is released.
 */
#include "grades/SC_Diag11.h"

#include "data/Data1.h"
#include "platform/db/Error.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Interaction.h"
#include "shell/Main1_commands.h"
#include "shell/PrintDate.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TSC_Diag11::TSC_Diag11(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("SC_Diag11"));
    setWindowTitle(s("طباعة"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QGridLayout(this);
    Label1 = new QLabel(s("تاريخ الطباعة"), this);
    Label1->setObjectName(s("Label1"));
    DateTimePicker1 = new ui::DateEdit(this);
    DateTimePicker1->setObjectName(s("DateTimePicker1"));
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(DateTimePicker1, 0, 1);
    Eleve = new QRadioButton(s("التلميذ"), this);
    Eleve->setObjectName(s("Eleve"));
    // Radio buttons under one parent exclude each other, so exactly one of the two scopes is
    // checked from the start.
    Eleve->setChecked(true);
    Classe = new QRadioButton(s("القسم"), this);
    Classe->setObjectName(s("Classe"));
    layout->addWidget(Eleve, 1, 0);
    layout->addWidget(Classe, 1, 1);
    Prof1 = new QCheckBox(s("إدخال الملاحظات يدويا"), this);
    Prof1->setObjectName(s("Prof1"));
    Prof2 = new QCheckBox(s("إضافة إمضاء الأستاذ في الكشف"), this);
    Prof2->setObjectName(s("Prof2"));
    layout->addWidget(Prof1, 2, 0, 1, 2);
    layout->addWidget(Prof2, 3, 0, 1, 2);
    BitBtn1 = new QPushButton(s("موافق (Entr)"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    BitBtn2 = new QPushButton(s("إلغاء (Esc)"), this);
    BitBtn2->setObjectName(s("BitBtn2"));
    layout->addWidget(BitBtn1, 4, 0);
    layout->addWidget(BitBtn2, 4, 1);
    connectButton(BitBtn1, [this] { BitBtn1Click(); }, ui::ModalResult::Ok);
    // The empty handler is enough: the button only ends the dialog with Cancel, and the picker's
    // date is not stored.
    connectButton(BitBtn2, [] {}, ui::ModalResult::Cancel);
    addColorTarget(BitBtn1);
    addColorTarget(BitBtn2);
}

// With DateFixee at 0, the picker, the stored print date and Data1's decoded date all receive the
// same day. A caller that sets the picker itself must also make DateFixee nonzero, or its date is
// overwritten here.
void TSC_Diag11::formActivate()
{
    if (DateFixee != 0)
        return;
    const QDate today = shell::today();
    shell::storePrintDate(today);
    DateTimePicker1->setDate(today);
    Data1->DateDuJour.decode(today);
}

void TSC_Diag11::BitBtn1Click()
{
    shell::storePrintDate(DateTimePicker1->date());
}
