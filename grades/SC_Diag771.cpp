#include "grades/SC_Diag771.h"

#include "data/Data1.h"
#include "grades/HonoursControls.h"
#include "grades/HonoursPrints.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbGrid.h"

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

using grades::honours::radio;

TSC_Diag771::TSC_Diag771(TSC_Etat191 *form, QWidget *parent)
    : ui::Form(parent)
    , m_form(form)
{
    setObjectName(u("SC_Diag771"));
    setWindowTitle(u("التلاميذ غير المجازيين"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QHBoxLayout(this);
    DB1 = grades::honours::levelGrid(this);
    layout->addWidget(DB1);

    auto *choices = new QVBoxLayout;
    auto *kinds = new QGroupBox(u("  الإجازات  "), this);
    auto *kindsLayout = new QVBoxLayout(kinds);
    Radio1 = radio("Radio1", "لا شيء", kinds);
    Radio2 = radio("Radio2", "إنذار", kinds);
    Radio3 = radio("Radio3", "توبيخ", kinds);
    Radio1->setChecked(true);
    for (QRadioButton *r : {Radio1, Radio2, Radio3})
        kindsLayout->addWidget(r);
    choices->addWidget(kinds);
    QRadioButton *terms[3];
    choices->addWidget(grades::honours::termGroup(this, terms));
    Trim1 = terms[0];
    Trim2 = terms[1];
    Trim3 = terms[2];
    DateTimePicker1 = grades::honours::printDate(this, choices);
    auto *buttons = new QHBoxLayout;
    SCButton1 = new QPushButton(u(" طيـــاعــــــة"), this);
    SCButton1->setObjectName(u("SCButton1"));
    SCButton2 = new QPushButton(u("إغــــلاق (Esc)"), this);
    SCButton2->setObjectName(u("SCButton2"));
    buttons->addWidget(SCButton1);
    buttons->addWidget(SCButton2);
    choices->addLayout(buttons);
    layout->addLayout(choices);
    addColorTarget(SCButton1);
    addColorTarget(SCButton2);

    connectButton(SCButton1, [this] { ToolButton1Click(); });
    connectButton(SCButton2, [] {}, ui::ModalResult::Cancel);
}

int TSC_Diag771::code() const
{
    if (Radio2->isChecked())
        return 2;
    if (Radio3->isChecked())
        return 1;
    return 3;
}

int TSC_Diag771::term() const
{
    return grades::honours::checkedTerm({Trim1, Trim2, Trim3});
}

void TSC_Diag771::ToolButton1Click()
{
    grades::honours::storePrintDate(DateTimePicker1->date());
    grades::honours::printLevel(*m_form, code(), term(), grades::honours::Output::List);
}

void TSC_Diag771::formClose(CloseAction &)
{
    TData1 &d = *Data1;
    // Cleared only when set, so that the level chosen stays current.
    for (db::Table *t : {&d.Table1, &d.Divs2}) {
        if (!t->filter().isEmpty())
            t->setFilter(QString());
    }
}
