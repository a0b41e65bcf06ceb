/*
 * Runs the commands for the prints of the pupils' progress: a command first calls
 * Main1->Desactive(), then builds its report form and dialog as locals and stays in a preview or
 * modal window until the user leaves it. The print functions bound to the choice dialog take no
 * arguments; they read level and class from the data module's cursors at the moment they are
 * called. Filters put on those shared cursors are taken off again before the command returns.
 * registerEvolutionCommands ties the functions to the shell's command names.
 */
#include "grades/EvolutionCommands.h"

#include "data/Data1.h"
#include "grades/EvolutionRules.h"
#include "grades/SC_Diag391.h"
#include "grades/SC_Diag51.h"
#include "grades/SC_Diag361.h"
#include "grades/SC_Etat391.h"
#include "grades/SC_Etat481.h"
#include "grades/SC_Etat811.h"
#include "grades/SC_Etat841.h"
#include "grades/Stat71.h"
#include "platform/db/Field.h"
#include "platform/db/Quiet.h"
#include "platform/ui/DbGrid.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"

#include <QCheckBox>
#include <QGroupBox>

namespace grades {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

int levelOf(db::Dataset &dataset)
{
    return int(dataset.field(u("Niv")).asInteger());
}

// The data module's levels restricted to the fourth while a comparison runs.
class FourthLevelOnly
{
public:
    FourthLevelOnly()
    {
        // The expression goes in before the filter is switched on, and the destructor works in
        // reverse, so the switch is not thrown on an empty expression.
        Data1->Divs.setFilter(u("Niv=4"));
        Data1->Divs.setFiltered(true);
    }
    ~FourthLevelOnly()
    {
        Data1->Divs.setFiltered(false);
        Data1->Divs.setFilter({});
    }
    FourthLevelOnly(const FourthLevelOnly &) = delete;
    FourthLevelOnly &operator=(const FourthLevelOnly &) = delete;
};

void printClassEvolution()
{
    db::Dataset &classes = Data1->classes;
    // The open call and the report previewed go in pairs: QuickRep1 with the class evolution,
    // QuickRep2 with the class comparison, QuickRep3 with the level evolution, QuickRep4 with the
    // level comparison.
    TSC_Etat841 form;
    form.openClassEvolution(levelOf(classes), int(classes.field(u("NumClass")).asInteger()));
    form.QuickRep1.preview();
}

void printLevelEvolution()
{
    TSC_Etat841 form;
    // The level comes from Divs, not from classes: DBGrid2 is hidden for this print and no class
    // is chosen.
    form.openLevelEvolution(levelOf(Data1->Divs));
    form.QuickRep3.preview();
}

void printClassComparison()
{
    db::Dataset &classes = Data1->classes;
    TSC_Etat841 form;
    form.openClassComparison(levelOf(classes), int(classes.field(u("NumClass")).asInteger()));
    form.QuickRep2.preview();
}

void printLevelComparison()
{
    TSC_Etat841 form;
    form.openLevelComparison(levelOf(Data1->Divs));
    form.QuickRep4.preview();
}

// The choice dialog with OK bound to print.
void runChoice(void (*print)(), bool classes)
{
    TSC_Diag391 dialog(Main1);
    dialog.DBGrid2->setVisible(classes);
    dialog.setAction(print);
    dialog.showModal();
}

} // namespace

void runAverageEvolution(bool byLevel)
{
    Main1->Desactive();
    if (byLevel)
        runChoice(printLevelEvolution, false);
    else
        runChoice(printClassEvolution, true);
}

void runCertificateComparison(bool byLevel)
{
    Main1->Desactive();
    // Held to the end of the function, so the filter also covers the dialog and the print that its
    // OK starts.
    FourthLevelOnly fourth;
    // The filter leaves no other level to choose, so the level print runs without a dialog.
    if (byLevel)
        printLevelComparison();
    else
        runChoice(printClassComparison, true);
}

void runFirstYearEvolution()
{
    Main1->Desactive();
    // The window comes first because the form is built on it; it then receives the form's address,
    // before being set up and shown.
    TStat71 window(Main1);
    TSC_Etat811 form(window);
    window.setReport(&form);
    window.preselectTerm(shell::today().month());
    window.setUpFirstYear();
    window.showModal();
}

void runRepeatersEvolution()
{
    Main1->Desactive();
    TStat71 window(Main1);
    TSC_Etat811 form(window);
    window.setReport(&form);
    window.preselectTerm(shell::today().month());
    window.setUpRepeaters(evolution::previousYearFolder());
    window.showModal();
}

void printClassIntake()
{
    Main1->Desactive();
    TSC_Etat481 form(evolution::previousYearFolder());
    form.open();
    form.QuickRep1.preview();
    form.close();
}

void runFirstYearsBySchool()
{
    Main1->Desactive();
    // Declared before the dialog that points to it: locals are destroyed in reverse order, so the
    // form outlives the dialog.
    TSC_Etat391 form;
    TSC_Diag361 dialog(&form, Main1);
    dialog.showModal();
}

void runFirstYearsByClass()
{
    Main1->Desactive();
    TSC_Etat391 form;
    TSC_Diag51 dialog(nullptr, Main1);
    // No term to choose and no order: the list is the first level's.
    dialog.Trims->setVisible(false);
    dialog.MINdex->setVisible(false);
    dialog.setOkAction([&dialog, &form] { dialog.BitBtn5Click(form); });
    db::Table &levels = Data1->Divs2;
    levels.setFilter(u("Niv=1"));
    levels.setFiltered(true);
    // Declared after the form and the dialog, so it runs while both still exist: it drops the
    // action that refers to them and takes the filter off the shared Divs2.
    const auto restore = db::quietGuard([&] {
        dialog.Trims->setVisible(true);
        dialog.MINdex->setVisible(true);
        levels.setFiltered(false);
        levels.setFilter({});
        dialog.setOkAction(nullptr);
    });
    dialog.showModal();
}

void registerEvolutionCommands()
{
    shell::registerCommand(QStringLiteral("Statis11Click"), [] { runFirstYearEvolution(); });
    shell::registerCommand(QStringLiteral("Statis12Click"), [] { runRepeatersEvolution(); });
    shell::registerCommand(QStringLiteral("Statis13Click"), [] { printClassIntake(); });
    shell::registerCommand(QStringLiteral("N117Click"), [] { runFirstYearsBySchool(); });
    shell::registerCommand(QStringLiteral("N16Click"), [] { runFirstYearsByClass(); });
    // The next four commands share two functions; the flag is false for a class and true for a
    // level.
    shell::registerCommand(QStringLiteral("N81Click"), [] { runAverageEvolution(false); });
    shell::registerCommand(QStringLiteral("N83Click"), [] { runAverageEvolution(true); });
    shell::registerCommand(QStringLiteral("N84Click"), [] { runCertificateComparison(false); });
    shell::registerCommand(QStringLiteral("N88Click"), [] { runCertificateComparison(true); });
}

} // namespace grades
