#include "staff/Commands.h"

#include "data/Data1.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "shell/StartWindows.h"
#include "staff/BoujBar1.h"
#include "staff/AbsEtat1.h"
#include "staff/AlocBar1.h"
#include "staff/BonusPage.h"
#include "staff/HSup1.h"
#include "staff/PR_Etat381.h"
#include "staff/PR_Pers_tab1.h"
#include "staff/StaffDocuments.h"
#include "staff/StaffLists.h"
#include "staff/barNote1.h"
#include "staff/bareme1.h"
#include "staff/matHor1.h"

namespace staff {

namespace {

// A scale window made for its command and released after it closes.
template<typename Window>
void scaleWindow(const char *name)
{
    const QString windowName = QString::fromLatin1(name);
    if (!shell::isCommandWindowRegistered(windowName))
        shell::registerCommandWindow(windowName,
                                     {[]() -> ui::Form * { return new Window(Main1); }, {}});
}

} // namespace

void registerCommands()
{
    scaleWindow<Tbareme1>("Tbareme1");
    scaleWindow<TbarNote1>("TbarNote1");
    scaleWindow<TBoujBar1>("TBoujBar1");
    // The staff files live for the whole run once made; the teachers' and the other staff's
    // commands prepare them for their kind and show them again. They are the heaviest windows
    // to build and nothing reads them before a command opens one, so each is made the first
    // time it is asked for. At start only what making one did to the data module is done: its
    // data page shown, the other pages' rows closed.
    const QString file = QStringLiteral("TPR_Pers_tab1");
    const QString schoolFile = QStringLiteral("TSC_Pers_tab1");
    const auto startState = [](QPointer<TPR_Pers_tab1> &window) {
        delete window;
        TPR_Pers_tab1::openPageRows(TPR_Pers_tab1::DataPage);
    };
    if (!shell::isStartWindowRegistered(schoolFile)) {
        shell::registerStartWindow(schoolFile, [startState] { startState(SC_Pers_tab1); });
    }
    if (!shell::isCommandWindowRegistered(schoolFile)) {
        shell::registerCommandWindow(
            schoolFile, {[]() -> ui::Form * {
                             if (!SC_Pers_tab1) {
                                 SC_Pers_tab1 =
                                     new TPR_Pers_tab1(Main1, TPR_Pers_tab1::Side::School);
                             }
                             return SC_Pers_tab1;
                         },
                         [](ui::Form &window, const QString &handler) {
                             static_cast<TPR_Pers_tab1 &>(window).prepare(
                                 handler == QLatin1String("Fichier05Click") ? 2 : 1);
                         }});
    }
    if (!shell::isStartWindowRegistered(file)) {
        shell::registerStartWindow(file, [startState] { startState(PR_Pers_tab1); });
    }
    if (!shell::isCommandWindowRegistered(file)) {
        shell::registerCommandWindow(
            file, {[]() -> ui::Form * {
                       if (!PR_Pers_tab1)
                           PR_Pers_tab1 = new TPR_Pers_tab1(Main1);
                       return PR_Pers_tab1;
                   },
                   [](ui::Form &window, const QString &handler) {
                       static_cast<TPR_Pers_tab1 &>(window).prepare(
                           handler == QLatin1String("Fichier05Click") ? 2 : 1);
                   }});
    }
    // The overtime window: made at start, made again by the command after it was closed.
    const QString overtime = QStringLiteral("THSup1");
    if (!shell::isStartWindowRegistered(overtime)) {
        shell::registerStartWindow(overtime, [] {
            delete HSup1;
            HSup1 = new THSup1(Main1);
        });
    }
    if (!shell::isCommandWindowRegistered(overtime)) {
        shell::registerCommandWindow(overtime, {[]() -> ui::Form * {
                                                    if (!HSup1)
                                                        HSup1 = new THSup1(Main1);
                                                    return HSup1;
                                                },
                                                [](ui::Form &, const QString &) {}});
    }
    // The official weekly hours: made at start; the command hooks the subject-head handler.
    const QString officialHours = QStringLiteral("TmatHor1");
    if (!shell::isStartWindowRegistered(officialHours)) {
        shell::registerStartWindow(officialHours, [] {
            delete matHor1;
            matHor1 = new TmatHor1(Main1);
        });
    }
    if (!shell::isCommandWindowRegistered(officialHours)) {
        shell::registerCommandWindow(officialHours,
                                     {[]() -> ui::Form * { return matHor1; },
                                      [](ui::Form &window, const QString &) {
                                          static_cast<TmatHor1 &>(window).hook();
                                      }});
    }
    registerDocumentCommands();
    registerListCommands();
    // The monthly absence and lateness tables of the staff print menu.
    shell::registerCommand(QStringLiteral("N143Click"), [] { showAbsenceTable(1); });
    shell::registerCommand(QStringLiteral("N1420Click"), [] { showAbsenceTable(2); });
    shell::registerCommand(QStringLiteral("N140Click"), [] { showLatenessTable(1); });
    shell::registerCommand(QStringLiteral("N1390Click"), [] { showLatenessTable(2); });
    // The quarter lists of the bonus, for the teachers and for the administrative staff.
    const char *const teacherQuarters[] = {"N154Click", "N10Click", "N1520Click", "N151Click"};
    const char *const staffQuarters[] = {"N1490Click", "N148Click", "N147Click", "N1460Click"};
    for (int q = 1; q <= 4; ++q) {
        shell::registerCommand(QString::fromLatin1(teacherQuarters[q - 1]),
                               [q] { printBonusList(1, q); });
        shell::registerCommand(QString::fromLatin1(staffQuarters[q - 1]),
                               [q] { printBonusList(2, q); });
    }
    // The pedagogical staffing table.
    shell::registerCommand(QStringLiteral("IMPPers05Click"), [] {
        TPR_Etat381 form(*Data1);
        form.QuickRep1.preview();
    });
    // The bonus scale from the main window's menu, made for the command and released.
    const QString scale = QStringLiteral("TAlocBar1");
    if (!shell::isCommandWindowRegistered(scale)) {
        shell::registerCommandWindow(
            scale, {[]() -> ui::Form * { return new TAlocBar1(*Data1->Aloc_Bar.database(), Main1); },
                    [](ui::Form &, const QString &) {}});
    }
}

} // namespace staff
