#include "pupils/Commands.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/db/Error.h"
#include "platform/db/Quiet.h"
#include "pupils/AgeCensus.h"
#include "platform/report/Report.h"
#include "pupils/AbsMois1.h"
#include "pupils/Avis1.h"
#include "pupils/CategoryLists.h"
#include "pupils/Cems1.h"
#include "pupils/ClassLists.h"
#include "pupils/ConfDiag1.h"
#include "pupils/ConsDecip1.h"
#include "pupils/DLG1.h"
#include "pupils/ElevOrio31.h"
#include "pupils/Eleve71.h"
#include "pupils/Entrees1.h"
#include "pupils/Etablis1.h"
#include "pupils/MovementDocuments.h"
#include "pupils/Pauvre1.h"
#include "pupils/PrintEntries.h"
#include "pupils/PupilForms.h"
#include "pupils/RegisterPrints.h"
#include "pupils/SC_Diag161.h"
#include "pupils/SC_Dialog1.h"
#include "pupils/SC_Etat031.h"
#include "pupils/SC_Etat071.h"
#include "pupils/SC_Etat421.h"
#include "pupils/Sortie71.h"
#include "pupils/Sorties1.h"
#include "pupils/SortiesCareer.h"
#include "pupils/TauxAbs1.h"
#include "pupils/eleve1.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "shell/StartWindows.h"


namespace pupils {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The renumbering dialog with its OK bound to a print, released when it closes.
void runRenumberingDialog(const std::function<void(TDLG1 &)> &print)
{
    Main1->Desactive();
    TDLG1 dialog(Main1);
    dialog.bindOk(print);
    dialog.showModal();
}

// A page of the transfer lists and marks statement, laid out alone.
void giveStatementPage(const QString &page, void (*build)(report::Report &))
{
    // Giving a form registers the commands again: once is enough.
    if (hasReportForm(page))
        return;
    giveReportForm(page, [build](const ReportOptions &) {
        auto report = std::make_unique<report::Report>(QStringLiteral("QuickRep"));
        build(*report);
        return report;
    });
}

} // namespace

void registerCommands()
{
    // The pupil file lives for the whole run once made; the menu command prepares it and shows
    // it again. Nothing else reads it, so it is made when the command first asks for it
    // rather than at start (a start only drops the one made on an earlier data module).
    const QString pupilFile = s("Televe1");
    if (!shell::isStartWindowRegistered(pupilFile))
        shell::registerStartWindow(pupilFile, [] { delete eleve1; });
    if (!shell::isCommandWindowRegistered(pupilFile)) {
        shell::registerCommandWindow(
            pupilFile, {[]() -> ui::Form * {
                            if (!eleve1)
                                eleve1 = new Televe1(Main1);
                            return eleve1;
                        },
                        [](ui::Form &window, const QString &) {
                            static_cast<Televe1 &>(window).prepareForShow();
                        }});
    }

    // The certificate dialog lives for the run.
    const QString certificateDialog = s("TSC_Dialog1");
    if (!shell::isStartWindowRegistered(certificateDialog)) {
        shell::registerStartWindow(certificateDialog, [] {
            delete SC_Dialog1;
            SC_Dialog1 = new TSC_Dialog1(Main1);
        });
    }
    // The admissions and departures registers live for the whole run, and so does the
    // confirmation both use; the menu commands prepare them and show them again.
    if (!shell::isStartWindowRegistered(s("TConfDiag1"))) {
        shell::registerStartWindow(s("TConfDiag1"), [] {
            delete ConfDiag1;
            ConfDiag1 = new TConfDiag1(Main1);
        });
    }
    // The registers are made by their command's first opening; the start does to the data
    // module what making them did.
    if (!shell::isStartWindowRegistered(s("TEntrees1"))) {
        shell::registerStartWindow(s("TEntrees1"), [] {
            delete Entrees1;
            TEntrees1::showWholeRegister();
        });
    }
    if (!shell::isStartWindowRegistered(s("TSorties1"))) {
        shell::registerStartWindow(s("TSorties1"), [] {
            delete Sorties1;
            TSorties1::showWholeRegister();
        });
    }
    if (!shell::isCommandWindowRegistered(s("TEntrees1"))) {
        shell::registerCommandWindow(
            s("TEntrees1"), {[]() -> ui::Form * {
                                 if (!Entrees1)
                                     Entrees1 = new TEntrees1(Main1);
                                 return Entrees1;
                             },
                             [](ui::Form &window, const QString &) {
                                 static_cast<TEntrees1 &>(window).prepareForShow();
                             }});
    }
    if (!shell::isCommandWindowRegistered(s("TSorties1"))) {
        shell::registerCommandWindow(
            s("TSorties1"), {[]() -> ui::Form * {
                                 if (!Sorties1)
                                     Sorties1 = new TSorties1(Main1);
                                 return Sorties1;
                             },
                             [](ui::Form &window, const QString &) {
                                 static_cast<TSorties1 &>(window).prepareForShow();
                             }});
    }
    // The registers' documents and the departed pupil's career page.
    using Entry = TEntrees1::Print;
    using Exit = TSorties1::Print;
    TEntrees1::setPrint(Entry::RegistrationNotice,
                        [](TEntrees1 &) { printMovementNotice(Movement::Admission); });
    TEntrees1::setPrint(Entry::Commitment, [](TEntrees1 &) { printRegistrationCommitment(); });
    TEntrees1::setPrint(Entry::TransferCard,
                        [](TEntrees1 &) { printTransferCard(Movement::Admission); });
    TEntrees1::setPrint(Entry::EntryDocument,
                        [](TEntrees1 &) { printMovementDocument(Movement::Admission); });
    TSorties1::setPrint(Exit::StrikeOffNotice,
                        [](TSorties1 &) { printMovementNotice(Movement::Departure); });
    TSorties1::setPrint(Exit::TransferCertificate,
                        [](TSorties1 &) { printTransferCertificate(); });
    TSorties1::setPrint(Exit::ExitDocument,
                        [](TSorties1 &) { printMovementDocument(Movement::Departure); });
    TSorties1::setPrint(Exit::TransferCard,
                        [](TSorties1 &) { printTransferCard(Movement::Departure); });
    TSorties1::setPrint(Exit::SchoolCertificate, [](TSorties1 &) { printDepartedCertificate(); });
    TSorties1::setPrint(Exit::AbsenceStatement, [](TSorties1 &) { printDepartureAbsences(); });
    TSorties1::setPrint(Exit::TermCard, [](TSorties1 &window) {
        if (auto *career = qobject_cast<SortiesCareer *>(window.careerWidget()))
            printDepartureCard(*career, window.term());
    });
    TSorties1::setCareerPage(
        {[](TSorties1 &, QWidget *parent) -> QWidget * { return new SortiesCareer(parent); },
         [](TSorties1 &window) {
             if (auto *career = qobject_cast<SortiesCareer *>(window.careerWidget()))
                 career->open();
         },
         [](TSorties1 &window) {
             if (auto *career = qobject_cast<SortiesCareer *>(window.careerWidget()))
                 career->close();
         }});

    // The middle-schools list from the menu: the editor, with its close button.
    if (!shell::isCommandWindowRegistered(s("TCems1"))) {
        shell::registerCommandWindow(
            s("TCems1"), {[]() -> ui::Form * { return new TCems1(Main1); },
                          [](ui::Form &window, const QString &) {
                              static_cast<TCems1 &>(window).showCloseOnly();
                          }});
    }

    // The primary schools: the editor from the menu, the previous school's picker of the
    // pupil file.
    if (!shell::isCommandWindowRegistered(s("TEtablis1"))) {
        shell::registerCommandWindow(
            s("TEtablis1"), {[]() -> ui::Form * { return new TEtablis1(Main1); },
                             [](ui::Form &window, const QString &) {
                                 static_cast<TEtablis1 &>(window).showCloseOnly();
                             }});
    }
    Televe1::setAction(Televe1::Action::PreviousSchool, [](Televe1 &window) {
        choosePreviousSchool(Data1->eleves, &window);
    });

    // The needy categories: made at start, and anew by the menu command (it frees itself).
    if (!shell::isStartWindowRegistered(s("TPauvre1"))) {
        shell::registerStartWindow(s("TPauvre1"), [] {
            delete Pauvre1;
            Pauvre1 = new TPauvre1(Main1);
        });
    }
    if (!shell::isCommandWindowRegistered(s("TPauvre1"))) {
        shell::registerCommandWindow(
            s("TPauvre1"), {[]() -> ui::Form * { return new TPauvre1(Main1); }, {}});
    }

    // The notices window: made at start-up and by its menu command, it records the notices
    // due and shows itself only when some are dated today and not yet numbered.
    const QString notices = s("TAvis1");
    if (!shell::isCommandWindowRegistered(notices)) {
        shell::registerCommandWindow(
            notices, {[]() -> ui::Form * { return new TAvis1(Main1); },
                      [](ui::Form &window, const QString &) {
                          if (static_cast<TAvis1 &>(window).isEmpty())
                              db::abort();
                      }});
    }

    // The class lists and the absence statement.
    giveClassListForms();
    // The pupil cards and school certificates ("بطاقة التلميذ", "شهادة مدرسية").
    giveCardAndCertificateForms();
    // The transfer lists and the annual marks statement.
    giveStatementPage(s("TSC_Etat031.QuickRep1"), &TSC_Etat031::buildArrivals);
    giveStatementPage(s("TSC_Etat031.QuickRep2"), &TSC_Etat031::buildDepartures);
    giveStatementPage(s("TSC_Etat031.QuickRep3"), &TSC_Etat031::buildStatement);

    // "قائمة التحويلات" of both registers: the rows of the period each window shows.
    TEntrees1::setPrint(Entry::TransferList, [](TEntrees1 &) {
        if (auto list = makeReportForm(s("TSC_Etat031.QuickRep1")))
            list->preview();
    });
    TSorties1::setPrint(Exit::TransferList, [](TSorties1 &) {
        if (auto list = makeReportForm(s("TSC_Etat031.QuickRep2")))
            list->preview();
    });

    // The file requests to the previous schools and the parents' summons.
    TEntrees1::setPrint(Entry::FileRequests,
                        [](TEntrees1 &window) { printFileRequests(&window); });
    TEntrees1::setPrint(Entry::FileRequest,
                        [](TEntrees1 &window) { printFileRequest(&window); });
    Televe1::setAction(Televe1::Action::Summons, [](Televe1 &window) { printSummons(&window); });

    // The leavers register, made for its menu command.
    if (!shell::isCommandWindowRegistered(s("TSortie71"))) {
        shell::registerCommandWindow(
            s("TSortie71"), {[]() -> ui::Form * { return new TSortie71(Main1); }, {}});
    }

    // The optional subject of the pupils, its list limited to the optional subjects.
    shell::registerCommand(s("N41Click"), [] {
        TElevOrio31 window(Main1);
        Main1->Desactive();
        TData1 &d = *Data1;
        db::Table &subjects = d.Matieres2;
        subjects.setFilter(s("nummat=0 or nummat=80 or nummat=90 or nummat=110"));
        subjects.setFiltered(true);
        // The grade lines follow the class results; the levels that take an optional subject.
        d.Note_Lig.setMasterSource(&d.S_Table1, s("Mat"));
        d.Divs2.setFilter(s("Niv>=3"));
        d.Divs2.setFiltered(true);
        const auto back = db::quietGuard([&d, &subjects] {
            subjects.setFilter(QString());
            subjects.setFiltered(false);
            d.Divs2.setFilter(QString());
            d.Note_Lig.setMasterSource(&d.S_Notes, s("Mat"));
        });
        window.showModal();
        // The subject chosen in the grid is kept however the window was left (its «إغلاق»,
        // Esc, the panel's «إلغاء» before them): the row it left in edit is stored.
        d.eleves.checkBrowseMode();
    });

    // The registers and the list of the pupils present on 1 October.
    shell::registerCommand(s("IMPELV03Click"), [] {
        runRenumberingDialog([](TDLG1 &dialog) { registers::printEntryRegister(dialog); });
    });
    shell::registerCommand(s("IMPELV04Click"), [] {
        Main1->Desactive();
        registers::printExitRegister();
    });
    shell::registerCommand(s("A42Click"), [] {
        runRenumberingDialog([](TDLG1 &dialog) {
            registers::printPresentList(dialog, report::Paper::A4);
        });
    });
    shell::registerCommand(s("A32Click"), [] {
        runRenumberingDialog([](TDLG1 &dialog) {
            registers::printPresentList(dialog, report::Paper::A3);
        });
    });

    // The disciplinary council: made for the command, shown modally, released.
    if (!shell::isCommandWindowRegistered(s("TConsDecip1"))) {
        shell::registerCommandWindow(
            s("TConsDecip1"), {[]() -> ui::Form * { return new TConsDecip1(Main1); },
                               [](ui::Form &, const QString &) {}});
    }

    // The detailed statement of present pupils and the blank information sheet.
    shell::registerCommand(s("IMPELV05Click"), [] { runMonthlyStatement(); });
    shell::registerCommand(s("N46Click"), [] { printInformationSheet(); });

    // The age census.
    census::registerCommands();
    // The lists by category and the table of disabled pupils.
    categories::registerCommands();

    // The preliminary registrations of next year's first-years.
    if (!shell::isCommandWindowRegistered(s("TEleve71"))) {
        shell::registerCommandWindow(
            s("TEleve71"), {[]() -> ui::Form * { return new TEleve71(Main1); },
                            [](ui::Form &window, const QString &) {
                                static_cast<TEleve71 &>(window).attachHandlers();
                            }});
    }

    // The monthly absences per class.
    shell::registerCommand(s("IMPELV07Click"), [] {
        Main1->Desactive();
        TAbsMois1 window(Main1);
        window.showModal();
    });

    // The monthly absence rates (the data module is left as it is).
    shell::registerCommand(s("IMPELV06Click"), [] {
        TTauxAbs1 window(Main1);
        window.showModal();
    });

    // The pupil-list entries: each once the report pages it previews are given.
    for (const PrintEntry &entry : printEntries()) {
        const QString handler = s(entry.handler);
        bool given = true;
        for (const QString &page : entry.pages)
            given = given && hasReportForm(page);
        if (given)
            shell::registerCommand(handler, [handler] { runPrintEntry(handler); });
        else
            shell::unregisterCommand(handler);
    }
}

} // namespace pupils
