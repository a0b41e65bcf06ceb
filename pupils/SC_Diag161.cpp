/*
 * Asks for a month and one of three statement models, then previews the matching report on a
 * TSC_Etat001 form. runMonthlyStatement shows the dialog modally; its OK button runs
 * SCButton1Click, which combines the chosen month with the two years of the school record before
 * any page is previewed. Activation puts the month back to today's and stores today as the print
 * date, so the user is not asked for one. printInformationSheet skips the dialog and previews a
 * page of the same form directly.
 */
#include "pupils/SC_Diag161.h"

#include "data/Data1.h"
#include "platform/db/Error.h"
#include "pupils/MonthlyStatement.h"
#include "pupils/SC_Etat001.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "shell/PrintDate.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Calendar order matters: the position in this table plus one is the month number used for the
// report.
const char *const months[] = {"جانفي", "فيفري", "مارس",    "أفريل",  "ماي",    "جوان",
                              "جويليا", "أوت",   "سبتمبر", "أكتوبر", "نوفمبر", "ديسمبر"};

} // namespace

TSC_Diag161::TSC_Diag161(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(u("SC_Diag161"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    auto *monthRow = new QHBoxLayout;
    monthRow->addWidget(new QLabel(u("الشهر"), this));
    Mois1 = new QComboBox(this);
    Mois1->setObjectName(u("Mois1"));
    for (const char *m : months)
        Mois1->addItem(u(m));
    monthRow->addWidget(Mois1);
    layout->addLayout(monthRow);
    RadioButton1 = new QRadioButton(u("نموذج (1)"), this);
    RadioButton2 = new QRadioButton(u("نموذج (2)"), this);
    RadioButton3 = new QRadioButton(u("نموذج (3)"), this);
    RadioButton1->setChecked(true);
    // The three buttons share the dialog as parent, so Qt keeps them mutually exclusive and
    // checking one clears the others.
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3})
        layout->addWidget(r);
    auto *buttons = new QHBoxLayout;
    SCButton1 = new QPushButton(u("موافق (Entr)"), this);
    SCButton1->setObjectName(u("SCButton1"));
    SCButton2 = new QPushButton(u("إلغاء (Esc)"), this);
    SCButton2->setObjectName(u("SCButton2"));
    buttons->addWidget(SCButton1);
    buttons->addWidget(SCButton2);
    layout->addLayout(buttons);
    addColorTarget(SCButton1);
    addColorTarget(SCButton2);
    connectButton(SCButton1, [this] { SCButton1Click(); }, ui::ModalResult::Ok);
    connectButton(SCButton2, [] {}, ui::ModalResult::Cancel);
    Mois1->setCurrentIndex(shell::today().month() - 1);
}

// The combo index counts from 0, so index 2, the third name, gives month 3.
int TSC_Diag161::month() const
{
    return Mois1->currentIndex() + 1;
}

void TSC_Diag161::formActivate()
{
    TData1 &d = *Data1;
    Mois1->setCurrentIndex(shell::today().month() - 1);
    // Today is the print date.
    shell::storePrintDate(shell::today());
    d.DateDuJour.decode(shell::today());
}

void TSC_Diag161::SCButton1Click()
{
    TData1 &d = *Data1;
    Main1->CalculeNormale();
    const int m = month();
    const int ann1 = int(d.Societe.field(u("Ann1")).asInteger());
    const int ann2 = int(d.Societe.field(u("Ann2")).asInteger());
    Main1->Desactive();
    // The report form lives on the stack, so it is gone once this handler returns; month and year
    // are set before the form is opened and previewed.
    TSC_Etat001 form;
    form.setMonth(Mois1->currentText(), pupils::monthly::yearOf(m, ann1, ann2));
    form.open();
    if (RadioButton1->isChecked()) {
        form.QuickRep2.preview();
    } else if (RadioButton2->isChecked()) {
        form.Model2.preview();
    } else {
        // The grid of movements is computed for the third model alone, from the same month and
        // years as the heading.
        form.setGrid(pupils::monthly::movementGrid(d.Data, m, ann1, ann2));
        form.QRCompositeReport1.preview();
    }
}

namespace pupils {

void runMonthlyStatement()
{
    Main1->CalculeNormale();
    TSC_Diag161 dialog(Main1);
    dialog.showModal();
}

void printInformationSheet()
{
    Main1->Desactive();
    TSC_Etat001 form;
    form.QuickRep1.preview();
}

} // namespace pupils
