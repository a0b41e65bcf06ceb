/*
 * Offers the three lowest distinction codes for a level and term and prints the matching list
 * through the same printLevel function as the honours dialog. The base class supplies the shared
 * controls and the report form; this class adds the three choices, their mapping to codes and the
 * buttons. Its output is fixed to a list.
 */
#include "grades/SC_Diag771.h"

#include "data/Data1.h"
#include "grades/HonoursControls.h"
#include "grades/HonoursPrints.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbGrid.h"
#include "shell/PrintDate.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TSC_Diag771::TSC_Diag771(TSC_Etat191 *form, QWidget *parent)
    : HonoursDialog("SC_Diag771", "التلاميذ غير المجازيين", form, parent)
{
    auto *choices = new QVBoxLayout;
    choices->addWidget(
        distinctionGroup({{&Radio1, "لا شيء"}, {&Radio2, "إنذار"}, {&Radio3, "توبيخ"}}));
    // Must follow distinctionGroup, which creates the button and sets the member.
    Radio1->setChecked(true);
    addTermAndDate(choices);
    auto *buttons = new QHBoxLayout;
    SCButton1 = new QPushButton(u(" طيـــاعــــــة"), this);
    SCButton1->setObjectName(u("SCButton1"));
    SCButton2 = new QPushButton(u("إغــــلاق (Esc)"), this);
    SCButton2->setObjectName(u("SCButton2"));
    buttons->addWidget(SCButton1);
    buttons->addWidget(SCButton2);
    choices->addLayout(buttons);
    m_layout->addLayout(choices);
    addColorTarget(SCButton1);
    addColorTarget(SCButton2);

    connectButton(SCButton1, [this] { ToolButton1Click(); });
    connectButton(SCButton2, [] {}, ui::ModalResult::Cancel);
}

// The codes run against the order of the buttons: Radio1 gives 3, Radio2 gives 2 and Radio3 gives
// 1. Radio1 is the default and the fallback.
int TSC_Diag771::code() const
{
    if (Radio2->isChecked())
        return 2;
    if (Radio3->isChecked())
        return 1;
    return 3;
}

void TSC_Diag771::ToolButton1Click()
{
    shell::storePrintDate(DateTimePicker1->date());
    grades::honours::printLevel(*m_form, code(), term(), grades::honours::Output::List);
}
