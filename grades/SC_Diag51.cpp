/*
 * Offers the choices for lists of pupils by average: a whole level or one class, a term, an order
 * and a print date. The dialog is shared by five commands; runCommand adapts the controls to the
 * requested list and binds OK to the matching print method through setOkAction. The grids work on
 * the data module's second set of level and class tables, which the constructor opens if needed,
 * and formClose clears the filters left on two of its tables.
 */
#include "grades/SC_Diag51.h"

#include "data/Data1.h"
#include "grades/Distinctions.h"
#include "grades/HonoursControls.h"
#include "grades/SC_Etat181.h"
#include "platform/db/Table.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbGrid.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"

#include <QCheckBox>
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

using grades::honours::radio;

} // namespace

TSC_Diag51::TSC_Diag51(TSC_Etat181 *form, QWidget *parent)
    : ui::Form(parent)
    , m_form(form)
{
    TData1 &d = *Data1;
    setObjectName(u("SC_Diag51"));
    setWindowTitle(u("قائمة التلاميذ حسب المعدل"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    // Tables that are already active are left alone, which keeps their current position.
    for (db::Table *t : {&d.Divs2, &d.Classes2, &d.Table1}) {
        if (!t->isActive())
            t->open();
    }

    auto *layout = new QHBoxLayout(this);
    DBGrid1 = new ui::DbGrid(&d.S_Divs2, this);
    DBGrid1->setObjectName(u("DBGrid1"));
    DBGrid1->setColumns({{u("Label"), u("المستوى"), 140}});
    DB2 = new ui::DbGrid(&d.S_Classes2, this);
    DB2->setObjectName(u("DB2"));
    DB2->setColumns({{u("Class"), u("القسم"), 90}});
    for (ui::DbGrid *grid : {DBGrid1, DB2}) {
        grid->setOptions(grid->options() | ui::DbGrid::RowSelect);
        grid->setReadOnly(true);
        layout->addWidget(grid);
        addColorTarget(grid);
    }

    auto *choices = new QVBoxLayout;
    auto *scope = new QGroupBox(this);
    auto *scopeLayout = new QHBoxLayout(scope);
    Nivs = radio("Nivs", "المستوى", scope);
    Classes = radio("Classes", "القسم", scope);
    // Matches the initial state of the class grid, which is enabled until NivsClick.
    Classes->setChecked(true);
    scopeLayout->addWidget(Nivs);
    scopeLayout->addWidget(Classes);
    choices->addWidget(scope);
    Trims = new QGroupBox(u("  الفصل  "), this);
    Trims->setObjectName(u("Trims"));
    auto *termLayout = new QHBoxLayout(Trims);
    Trim1 = radio("Trim1", "الأول", Trims);
    Trim2 = radio("Trim2", "الثاني", Trims);
    Trim3 = radio("Trim3", "الثالث", Trims);
    for (QRadioButton *r : {Trim1, Trim2, Trim3})
        termLayout->addWidget(r);
    choices->addWidget(Trims);
    MINdex = new QCheckBox(u("مرتبة حسب المعدل"), this);
    MINdex->setObjectName(u("MINdex"));
    choices->addWidget(MINdex);
    DateTimePicker1 = grades::honours::printDate(this, choices);
    layout->addLayout(choices);

    auto *buttons = new QVBoxLayout;
    BitBtn1 = new QPushButton(u("موافق (Entr)"), this);
    BitBtn1->setObjectName(u("BitBtn1"));
    SCButton2 = new QPushButton(u("إلغاء (Esc)"), this);
    SCButton2->setObjectName(u("SCButton2"));
    buttons->addWidget(BitBtn1);
    buttons->addStretch(1);
    buttons->addWidget(SCButton2);
    layout->addLayout(buttons);
    addColorTarget(BitBtn1);
    addColorTarget(SCButton2);
    setDefaultButton(BitBtn1);

    // Today decoded, the term of its month preselected (September takes the third).
    d.DateDuJour.decode(shell::today());
    // Terms 1 and 2 select their own button and any other value falls to the third, so one term is
    // always checked even when runCommand hides or disables the group.
    const int t = grades::distinctions::termOfMonth(d.DateDuJour.month);
    (t == 1 ? Trim1 : t == 2 ? Trim2 : Trim3)->setChecked(true);

    // The clicked signal fires for user clicks but not for setChecked, so preselecting a scope in
    // code neither toggles the grid nor refreshes the classes.
    connect(Nivs, &QRadioButton::clicked, this, [this] { NivsClick(); });
    connect(Classes, &QRadioButton::clicked, this, [this] { ClassesClick(); });
    // The action is looked up at click time, so it can be set or replaced after construction; with
    // none set, OK does nothing. No modal result is given, so the dialog stays open for another
    // list.
    connectButton(BitBtn1, [this] {
        if (m_ok)
            m_ok();
    });
    connectButton(SCButton2, [] {}, ui::ModalResult::Cancel);
}

void TSC_Diag51::setOkAction(std::function<void()> action)
{
    m_ok = std::move(action);
}

int TSC_Diag51::term() const
{
    return grades::honours::checkedTerm({Trim1, Trim2, Trim3});
}

bool TSC_Diag51::wholeLevel() const
{
    return Nivs->isChecked();
}

// A whole level needs no class, so the class grid is locked until the class scope is clicked
// again.
void TSC_Diag51::NivsClick()
{
    DB2->setEnabled(false);
}

void TSC_Diag51::ClassesClick()
{
    DB2->setEnabled(true);
    // Rereads the classes as the grid becomes usable again.
    Data1->Classes2.refresh();
}

// These tables are shared through Data1, so a filter left here would narrow them for later users.
// Tables without a filter are not touched.
void TSC_Diag51::formClose(CloseAction &)
{
    TData1 &d = *Data1;
    for (db::Table *t : {&d.Table1, &d.Classes2}) {
        if (!t->filter().isEmpty())
            t->setFilter(QString());
    }
}

// Runs one command from start to finish: both the report form and the dialog live on this stack
// frame, so nothing may keep a pointer to them after it returns.
void TSC_Diag51::runCommand(List list)
{
    Main1->Desactive();
    // Declared before the dialog, which holds a pointer to it: destruction runs in reverse order,
    // so the form outlives the dialog.
    TSC_Etat181 form;
    TSC_Diag51 dialog(&form, Main1);
    switch (list) {
    case List::TermAverage:
        // Captures the dialog by reference, which is valid because the action is stored inside
        // that same dialog and cleared before the function ends.
        dialog.setOkAction([&dialog] { dialog.BitBtn1Click(); });
        break;
    case List::GeneralAverage:
        // Disabled rather than hidden: the preselected term stays visible but cannot be changed.
        dialog.Trims->setEnabled(false);
        dialog.setOkAction([&dialog] { dialog.BitBtn2Click(); });
        break;
    case List::AnnualStatement:
        dialog.Trims->setVisible(false);
        dialog.setOkAction([&dialog] { dialog.BitBtn3Click(); });
        break;
    case List::ResultsRegister:
        dialog.Trims->setVisible(false);
        dialog.Nivs->setVisible(false);
        dialog.MINdex->setVisible(false);
        // With the scope buttons hidden the user cannot switch to a level, so the class scope is
        // set explicitly.
        dialog.Classes->setChecked(true);
        dialog.setOkAction([&dialog] { dialog.BitBtn4Click(); });
        break;
    case List::FirstTerms:
        dialog.Trims->setEnabled(false);
        dialog.setOkAction([&dialog] { dialog.BitBtn6Click(); });
        break;
    }
    // Blocks until the dialog closes; the bound action may run several times meanwhile, once for
    // each OK.
    dialog.showModal();
    dialog.setOkAction(nullptr);
}
