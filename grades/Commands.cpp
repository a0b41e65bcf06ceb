#include "grades/Commands.h"

#include "data/Data1.h"
#include "grades/ClassListsByAverage.h"
#include "grades/EvolutionCommands.h"
#include "grades/GradeFileImport.h"
#include "grades/HonoursPrints.h"
#include "grades/LevelSubjectAverages.h"
#include "grades/MakeUpOptions.h"
#include "grades/Note_Lig1.h"
#include "grades/Notes1.h"
#include "grades/Preparations.h"
#include "grades/Ratrap1.h"
#include "grades/ReportCardPrint.h"
#include "grades/SC_Diag101.h"
#include "grades/SC_Diag201.h"
#include "grades/SC_Diag91.h"
#include "grades/SC_Diag211.h"
#include "grades/SC_Diag51.h"
#include "grades/SC_Diag61.h"
#include "grades/SC_Diag71.h"
#include "grades/SC_Diag771.h"
#include "grades/SC_Etat191.h"
#include "grades/SC_Etat231.h"
#include "grades/passe1.h"
#include "platform/ui/Controls.h"
#include "pupils/PupilForms.h"
#include "pupils/SC_Diag851.h"
#include "shell/AccessPrompt.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "shell/StartWindows.h"

namespace grades {

namespace {

// An honours dialog with the report form it prints on, both released when it closes.
template<typename Dialog>
void runHonoursDialog()
{
    Main1->Desactive();
    TSC_Etat191 form;
    Dialog dialog(&form, Main1);
    dialog.showModal();
}

} // namespace

void registerCommands()
{
    // The departures window's term card and absence statement.
    giveDepartureCard();

    // The main window's guarded commands ask through the access-code prompt.
    shell::accessCodePrompt = [](QWidget *parent) { return askAccessCode(parent); };

    // The class grade sheets live for the whole run; the menu command prepares them.
    const QString gradeSheets = QStringLiteral("TNotes1");
    if (!shell::isStartWindowRegistered(gradeSheets)) {
        shell::registerStartWindow(gradeSheets, [] {
            delete Notes1;
            Notes1 = new TNotes1(Main1);
        });
    }
    if (!shell::isCommandWindowRegistered(gradeSheets)) {
        shell::registerCommandWindow(
            gradeSheets, {[]() -> ui::Form * { return Notes1; },
                          [](ui::Form &window, const QString &) {
                              static_cast<TNotes1 &>(window).prepareForShow();
                          }});
    }

    // Grade entry by subject: long-lived too, shown modally by its command.
    const QString gradeEntry = QStringLiteral("TNote_Lig1");
    if (!shell::isStartWindowRegistered(gradeEntry)) {
        shell::registerStartWindow(gradeEntry, [] {
            delete Note_Lig1;
            Note_Lig1 = new TNote_Lig1(Main1);
        });
    }
    if (!shell::isCommandWindowRegistered(gradeEntry)) {
        shell::registerCommandWindow(
            gradeEntry, {[]() -> ui::Form * { return Note_Lig1; },
                         [](ui::Form &window, const QString &) {
                             static_cast<TNote_Lig1 &>(window).prepareForShow();
                         }});
    }

    // The make-up exams: made for the command, shown modally, released.
    const QString makeUp = QStringLiteral("TRatrap1");
    if (!shell::isCommandWindowRegistered(makeUp)) {
        shell::registerCommandWindow(
            makeUp, {[]() -> ui::Form * { return new TRatrap1(Main1); },
                     [](ui::Form &, const QString &) {}});
    }
    TRatrap1::setPrintOptions(askMakeUpPrintOptions);

    // The grade-entry sheets of the grade-entry window.
    TNote_Lig1::setAction(TNote_Lig1::Action::EntrySheets,
                          [](TNote_Lig1 &window) { printEntrySheets(window); });

    // The grade-file import of the grade-entry window.
    TNote_Lig1::setAction(TNote_Lig1::Action::GradeFileImport,
                          [](TNote_Lig1 &window) { runGradeFileImport(window); });

    // F6 and F8 of the grade sheets.
    TNotes1::setAction(TNotes1::Action::SubjectPreparation, [](TNotes1 &window) {
        runSubjectPreparation(&window, progressOn(window.ProgressBar1));
    });
    TNotes1::setAction(TNotes1::Action::CouncilPreparation, [](TNotes1 &window) {
        runCouncilPreparation(window.term(), &window, progressOn(window.ProgressBar1));
    });
    // F12: the report cards of the pupil or his class.
    TNotes1::setAction(TNotes1::Action::ReportCards, [](TNotes1 &window) {
        printReportCards(window.term(), window.SansRangs, &window,
                         progressOn(window.ProgressBar1));
    });

    // Honours lists, certificates, photograph sheets and the results statistics.
    shell::registerCommand(QStringLiteral("elevesfelicitesClick"),
                           [] { runHonoursDialog<TSC_Diag71>(); });
    shell::registerCommand(QStringLiteral("uhrfdk1Click"), [] { runHonoursDialog<TSC_Diag771>(); });
    const std::pair<const char *, int> statistics[] = {
        {"N8Click", 1}, {"N18Click", 2}, {"N20Click", 3}};
    for (const auto &[handler, term] : statistics) {
        shell::registerCommand(QString::fromLatin1(handler), [term = term] {
            Main1->Desactive();
            honours::printStatistics(term);
        });
    }
    // The averages-by-subject statement, on A4 and on A3.
    shell::registerCommand(QStringLiteral("A41Click"), [] {
        Main1->Desactive();
        TSC_Diag211 dialog(Main1);
        dialog.showModal();
    });
    shell::registerCommand(QStringLiteral("MoyeneMatiererClick"), [] {
        Main1->Desactive();
        TSC_Diag201 dialog(Main1);
        dialog.showModal();
    });
    // The certificate menu's comparison of the annual averages with the certificate marks:
    // the fourth level's classes, the year, the comparison button only.
    shell::registerCommand(QStringLiteral("tab1Click"), [] {
        Main1->Desactive();
        TSC_Diag201 dialog(Main1);
        dialog.setComparisonOnly();
        Data1->Divs.setFilter(QStringLiteral("Niv=4"));
        Data1->Divs.setFiltered(true);
        dialog.showModal();
        Data1->Divs.setFilter(QString());
        Data1->Table1.setFilter(QString());
    });
    // The results evaluation tables: the school's classes, by subject or on the general
    // averages, and one class.
    shell::registerCommand(QStringLiteral("Statis02Click"), [] {
        Main1->Desactive();
        TSC_Etat211 form;
        TSC_Diag91 dialog(&form, Main1);
        dialog.showModal();
    });
    shell::registerCommand(QStringLiteral("Statis03Click"), [] {
        Main1->Desactive();
        TSC_Etat211 form;
        {
            TSC_Diag101 dialog(&form, Main1);
            dialog.showModal();
        }
        Data1->Classes2.setFilter(QString());
    });
    // The head-count tables and the September movement.
    shell::registerCommand(QStringLiteral("Statis05Click"), [] { pupils::runHeadCounts(); });
    // The pupils by average and the results register.
    const std::pair<const char *, TSC_Diag51::List> averageLists[] = {
        {"parmtrimClick", TSC_Diag51::List::TermAverage},
        {"parMAnneeClick", TSC_Diag51::List::GeneralAverage},
        {"moyeneElevesClick", TSC_Diag51::List::AnnualStatement},
        {"registreResultasClick", TSC_Diag51::List::ResultsRegister},
        {"N1221Click", TSC_Diag51::List::FirstTerms}};
    for (const auto &[handler, list] : averageLists) {
        shell::registerCommand(QString::fromLatin1(handler),
                               [list = list] { TSC_Diag51::runCommand(list); });
    }

    // The class averages by subject of every level, per period.
    const std::pair<const char *, int> levelAverages[] = {
        {"N37Click", 1}, {"N38Click", 2}, {"N39Click", 3}, {"N40Click", 0}};
    for (const auto &[handler, period] : levelAverages) {
        shell::registerCommand(QString::fromLatin1(handler), [period = period] {
            TLevelSubjectAverages::runCommand(period);
        });
    }

    // The class lists by admission and by transfer average.
    shell::registerCommand(QStringLiteral("N115Click"),
                           [] { printClassListByAverage(ClassListAverage::Admission); });
    shell::registerCommand(QStringLiteral("N116Click"),
                           [] { printClassListByAverage(ClassListAverage::Transfer); });

    // The leavers' window prints its success certificate on this form's page.
    pupils::giveReportForm(QStringLiteral("TSC_Etat191.QuickRep3"), [](const auto &) {
        auto page = std::make_unique<report::Report>(QStringLiteral("QuickRep3"));
        TSC_Etat191::buildSuccessCertificate(*page);
        return page;
    });

    // The statistics of the pupils' progress.
    registerEvolutionCommands();
}

} // namespace grades
