#include "orientation/Commands.h"

#include "orientation/BEF1.h"
#include "orientation/Candidat1.h"
#include "orientation/ElevOrio1.h"
#include "orientation/ElevOrio21.h"
#include "orientation/ExamCandidates.h"
#include "orientation/OptionLists.h"
#include "orientation/OrChoix1.h"
#include "orientation/PNotes21.h"
#include "orientation/PvOriont1.h"
#include "orientation/SC_Diag3001.h"
#include "orientation/SC_Diag41.h"
#include "orientation/SC_Diag901.h"
#include "orientation/SC_Etat101.h"
#include "orientation/SC_Etat111.h"
#include "orientation/SC_Etat121.h"
#include "orientation/SC_Etat161.h"
#include "orientation/SC_Etat361.h"
#include "orientation/SC_Etat521.h"
#include "orientation/SC_Etat711.h"
#include "orientation/SC_Etat821.h"
#include "platform/report/Report.h"
#include "pupils/PupilForms.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "shell/StartWindows.h"

namespace orientation {

namespace {

// Giving a form registers the pupil commands again: once is enough.
void give(const QString &page, const pupils::ReportMaker &maker)
{
    if (!pupils::hasReportForm(page))
        pupils::giveReportForm(page, maker);
}

} // namespace

void registerCommands()
{
    // The pages the pupil prints borrow.
    give(QStringLiteral("TSC_Etat361.QuickRep2"), &TSC_Etat361::QuickRep2);
    give(QStringLiteral("TSC_Etat361.QuickRep3"), &TSC_Etat361::QuickRep3);
    give(QStringLiteral("TSC_Etat101.QuickRep4"), &TSC_Etat101::QuickRep4);
    give(QStringLiteral("TSC_Etat101.QuickRep2"), &TSC_Etat101::QuickRep2);
    give(QStringLiteral("TSC_Etat101.QuickRep3"), &TSC_Etat101::QuickRep3);
    give(QStringLiteral("TSC_Etat111.QuickRep3"), &TSC_Etat111::QuickRep3);
    give(QStringLiteral("TSC_Etat111.QuickRep5"), &TSC_Etat111::QuickRep5);

    // The exam-marks window lives for the whole run; its menu command prepares it and shows it
    // again.
    const QString examMarks = QStringLiteral("TBEF1");
    if (!shell::isStartWindowRegistered(examMarks)) {
        shell::registerStartWindow(examMarks, [] {
            delete BEF1;
            BEF1 = new TBEF1(Main1);
        });
    }
    shell::registerCommand(QStringLiteral("bem02Click"), [] { showExamMarks(); });
    shell::registerCommand(QStringLiteral("bem07Click"), [] { exportCandidates(); });
    shell::registerCommand(QStringLiteral("bem5Click"), [] { showMinutes(); });
    shell::registerCommand(QStringLiteral("bem01Click"), [] { showPreviousYears(); });
    shell::registerCommand(QStringLiteral("FicheSuivieClick"), [] { showFollowUpCard(); });

    // The orientation window, made for its command; the stream chooser its lists use is made
    // at start and kept.
    shell::registerCommand(QStringLiteral("bem04Click"), [] { showOrientation(); });
    shell::registerCommand(QStringLiteral("bem03Click"), [] { showOptionalSubject(); });
    const QString streamChooser = QStringLiteral("TOrChoix1");
    if (!shell::isStartWindowRegistered(streamChooser)) {
        shell::registerStartWindow(streamChooser, [] {
            delete OrChoix1;
            OrChoix1 = new TOrChoix1(Main1);
        });
    }

    // The fourth-year lists by admission average and by preliminary orientation.
    shell::registerCommand(QStringLiteral("ParMAdmisClick"), [] { printByAdmissionAverage(); });
    shell::registerCommand(QStringLiteral("PreOrioClick"),
                           [] { printPreliminaryOrientation(); });
    // The orientation groups: the whole level ranked, then its list.
    shell::registerCommand(QStringLiteral("GroupeOrioClick"), [] { showGroupRanking(); });
    shell::registerCommand(QStringLiteral("ParOrioClick"), [] { printStreamPupils(); });
    shell::registerCommand(QStringLiteral("ListeparOrioClick"), [] { printByStream(); });

    // The lists of the exam's optional and practical tests.
    shell::registerCommand(QStringLiteral("N85Click"), [] { printByOptionalSubject(); });
    shell::registerCommand(QStringLiteral("N114Click"),
                           [] { printExemptFromPhysicalEducation(); });
    const std::pair<const char *, OptionList> optionLists[] = {
        {"disponseClick", OptionList::PhysicalEducation},
        {"N6Click", OptionList::PlasticArts},
        {"N7Click", OptionList::Music},
        {"MenuItem74Click", OptionList::Amazigh}};
    for (const auto &[command, list] : optionLists) {
        shell::registerCommand(QString::fromLatin1(command), [list] { printOptionList(list); });
    }

    // The grades' statistics menu prints this folder's orientation statistics; the grades
    // folder does not link this one.
    shell::registerCommand(QStringLiteral("Statis10Click"),
                           [] { printOrientationStatistics(); });

    // The fourth year's results beside the exam's.
    shell::registerCommand(QStringLiteral("tab2Click"), [] { printExamComparison(); });

    // The convocations to the practical exams, and the exam file numbers typed there.
    shell::registerCommand(QStringLiteral("N4Click"), [] { showConvocations(); });

    // The five tables of the exam statistics menu.
    const std::pair<const char *, int> examStatistics[] = {
        {"N93Click", 1}, {"N94Click", 2}, {"N90Click", 3}, {"N96Click", 4}, {"N113Click", 5}};
    for (const auto &[command, number] : examStatistics) {
        shell::registerCommand(QString::fromLatin1(command),
                               [number] { printExamStatistic(number); });
    }

    // The candidates of the June session: figures and certified list on A3 or A4, and the list
    // by languages.
    shell::registerCommand(QStringLiteral("A33Click"),
                           [] { candidates::printCandidateList(candidates::Sheet::A3); });
    shell::registerCommand(QStringLiteral("A43Click"),
                           [] { candidates::printCandidateList(candidates::Sheet::A4); });
    shell::registerCommand(QStringLiteral("ListeBEFparLangueClick"),
                           [] { candidates::printCandidatesByLanguage(); });
}

} // namespace orientation
