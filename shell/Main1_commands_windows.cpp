// The commands that open a window of another folder: what each prepares in the data module
// before the window's own preparation, and how the window opens.
#include "data/Data1.h"
#include "platform/db/Error.h"
#include "platform/db/Quiet.h"
#include "platform/ui/Form.h"
#include "platform/ui/MainWindow.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "shell/Main1_commands_prepared.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace shell {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Locating the current pupil again may fail on a moved or emptied table: ignored.
template<typename Step>
void ignoringFailure(Step step)
{
    try {
        step();
    } catch (const db::Error &) {
    }
}

QVariant currentPupil(TData1 &d)
{
    if (!d.eleves.isActive() || d.eleves.isEmpty())
        return {};
    return d.eleves.field(s("Mat")).value();
}

// The level, class and pupil of ElevesTous found again in Divs, classes and eleves.
void findPupilClass(TData1 &d)
{
    ignoringFailure([&] {
        if (!d.ElevesTous.isActive() || d.ElevesTous.isEmpty())
            return;
        const QVariant niv = d.ElevesTous.field(s("Niv")).value();
        const QVariant numClass = d.ElevesTous.field(s("NumClass")).value();
        const QVariant mat = d.ElevesTous.field(s("Mat")).value();
        d.Divs.locate(s("Niv"), niv);
        d.classes.locate(s("Niv;NumClass"), {niv, numClass});
        d.eleves.locate(s("Mat"), mat);
    });
}

void locateAllPupils(TData1 &d, const QVariant &mat)
{
    ignoringFailure([&] {
        if (mat.isValid() && d.ElevesTous.isActive())
            d.ElevesTous.locate(s("Mat"), mat);
    });
}

QVariant staffFileMat;

// Staff files: the rows of the command's kind, in the kind's order. The current member is
// located again only once the window has hooked its after-scroll handler (staffFileSettle),
// so that the handler runs for him.
void staffFile(TData1 &d, const QString &filter, const QString &order)
{
    staffFileMat = d.Personnels.isActive() && !d.Personnels.isEmpty()
                       ? d.Personnels.field(s("Mat")).value()
                       : QVariant();
    d.Personnels.setFilter(filter);
    d.Personnels.setIndexFieldNames(order);
}

void staffFileSettle(TData1 &d)
{
    if (staffFileMat.isValid())
        d.Personnels.locate(s("Mat"), staffFileMat);
}

void teacherFile(TData1 &d)
{
    staffFile(d, s("Nature=1"), s("NumMat;NCL"));
}

void otherStaffFile(TData1 &d)
{
    const bool school = Main1 && Main1->ModeMenu == 2;
    // The school side lists only the educational assistants.
    staffFile(d,
              school ? s("Nature=2 and Profess>=11  and Profess<=13") : s("Nature=2"),
              s("Profess;Nature;Mat"));
}

QVariant pupilFileMat;

void pupilFileBefore(TData1 &d)
{
    pupilFileMat = currentPupil(d);
    locateAllPupils(d, pupilFileMat);
    d.eleves.setIndexFieldNames(s("Niv;NumClass;Nom;PreNom"));
}

void pupilFileSettle(TData1 &d)
{
    d.Notes.setIndexFieldNames(s("Mat;Niv;NumClass;Annee"));
    d.Notes.setMasterFields(s("Mat"));
    if (pupilFileMat.isValid())
        d.eleves.locate(s("Mat"), pupilFileMat);
    d.eleves.setIndexFieldNames(s("Niv;NumClass;Nom;Prenom"));
    d.eleves.first();
    findPupilClass(d);
}

void assignments(TData1 &d)
{
    d.Divs.first();
    d.affectsCEM.open();
}

void countsAfterShowing(TData1 &)
{
    Main1->CalculeNormale();
}

void teachersOnly(TData1 &d)
{
    d.Personnels.setFilter(s("Nature=1"));
    d.Pers.setFilter(s("Nature=1"));
}

void persTeachers(TData1 &d)
{
    d.Pers.setFilter(s("Nature=1"));
}

void firstDistinction(TData1 &d)
{
    d.Titres.first();
}

void registrationBefore(TData1 &d)
{
    d.Eleves7.open();
}

void registrationSettle(TData1 &d)
{
    d.Divs.first();
    d.Divs2.first();
    d.Divs.setFilter(s("Niv=1"));
    d.Classes2.setFilter(s("Niv=1"));
}

void registrationAfter(TData1 &d)
{
    d.Eleves7.afterScroll = nullptr;
    d.Divs2.afterScroll = nullptr;
    for (const char *name : {"Ness", "Bourse", "VieParents", "Pauvre"}) {
        if (db::Field *field = d.Eleves7.findField(s(name)))
            field->onChange = nullptr;
    }
    d.S_Eleves7.onStateChange = nullptr;
    d.Divs.setFilter(QString());
    d.Classes2.setFilter(QString());
    d.Eleves7.close();
}

void pupilsByClass(TData1 &d)
{
    d.eleves.setIndexFieldNames(s("Niv;NumClass;Mat"));
}

void departures(TData1 &d)
{
    // The pupil's records follow the departed pupil chosen in the window.
    for (db::Dataset *dataset : {&d.AbsEleves, &d.Diciplin, &d.Sante})
        dataset->setMasterSource(&d.S_Sorties, dataset->masterFields());
    d.eleves.setIndexFieldNames(s("Niv;NumClass;Mat"));
}

void gradeSheetsBefore(TData1 &d)
{
    d.Note_Lig.setMasterFields(QString());
    d.Note_Lig.setMasterSource(&d.S_Notes);
    d.Note_Lig.setIndexFieldNames(s("Mat;Niv;NumClass;Order;Matiere"));
    d.Note_Lig.setMasterFields(s("Mat"));
    locateAllPupils(d, currentPupil(d));
    d.DateDuJour.decode(today());
    d.eleves.setIndexFieldNames(s("Niv;NumClass;Nom;PreNom"));
}

void gradeSheetsSettle(TData1 &d)
{
    findPupilClass(d);
}

void gradeEntryBefore(TData1 &d)
{
    // The grade lines of the class of the assignment chosen in the window.
    d.Note_Lig.close();
    d.Note_Lig.setMasterFields(QString());
    d.Note_Lig.setIndexFieldNames(s("Niv;NumClass;Enom;Eprenom"));
    d.Note_Lig.setMasterSource(&d.S_Affects00, s("niv;numclass"));
    d.Matieres00.open();
    d.Personns00.open();
    d.Affects00.open();
    d.DateDuJour.decode(today());
}

void gradeEntrySettle(TData1 &d)
{
    d.Note_Lig.close();
}

void gradeEntryAfter(TData1 &d)
{
    d.Note_Lig.close();
    d.Note_Lig.setFilter(QString());
    d.Note_Lig.setMasterFields(QString());
    d.Note_Lig.setIndexFieldNames(s("Mat;Niv;NumClass;Order;Matiere"));
    d.Note_Lig.setMasterSource(&d.S_Notes, s("Mat"));
    d.Note_Lig.open();
}

void openOvertime(TData1 &d)
{
    d.HSup.open();
}

using enum Neutral;
using enum Opening;

const QList<PreparedCommand> &preparedCommands()
{
    static const QList<PreparedCommand> table = {
        {"FormShow", "TAvis1", No, ModalKept, "pending notices, shown only when there are any"},
        {"Fichier01Click", "Tsociete1", No, Modal, "school card"},
        {"Fichier02Click", "Tcarte1", First, Shown, "school map"},
        {"Fichier03Click", "TPrefers1", No, ModalKept, "options"},
        {"Fichier04Click", "TSC_Pers_tab1", First, Shown,
         "teachers' staff file: Personnels \"Nature=1\" by \"NumMat;NCL\", the current member "
         "located once the window's handlers are hooked",
         teacherFile, staffFileSettle},
        {"Fichier05Click", "TSC_Pers_tab1", First, Shown,
         "other staff file: Personnels \"Nature=2\" (school side: Profess 11 to 13) by "
         "\"Profess;Nature;Mat\", the current member located once the window's handlers are hooked",
         otherStaffFile, staffFileSettle},
        {"Fichier06Click", "Televe1", First, Shown,
         "pupil file: eleves by class and name, Notes by \"Mat;Niv;NumClass;Annee\" on \"Mat\", "
         "the current pupil's level and class found again",
         pupilFileBefore, pupilFileSettle},
        {"Fichier07Click", "Taffect1", First, Shown,
         "assignments: Divs to its first level, affectsCEM open; head counts once shown, also "
         "when the window is brought back",
         assignments, nullptr, countsAfterShowing, AfterAgain},
        {"Fichier08Click", "Tsalles1", No, ModalKept, "rooms"},
        {"Fichier09Click", "TConges1", No, Modal, "holidays"},
        {"Fichier10Click", "Tclasse1", AfterCounts, LongLivedModal,
         "classes: head counts first; Personnels and Pers \"Nature=1\"", teachersOnly},
        {"EXCEL1Click", "TEXEL1", No, Modal, "list export"},
        {"Fichier1200Click", "Tannee1", No, Modal, "school year"},
        {"Fichier1201Click", "Tmatieres1", First, Shown,
         "subjects and coefficients: Pers \"Nature=1\" and the subject-head handler, also when "
         "the window is brought back",
         persTeachers, nullptr, nullptr, BeforeAgain | PrepareAgain},
        {"Fichier1202Click", "TObserv1", No, ModalKept, "remarks"},
        {"Fichier1203Click", "TDecision1", No, ModalKept, "decisions"},
        {"Fichier1204Click", "TOriont1", No, ModalKept, "orientation streams"},
        {"Fichier1205Click", "TTitres1", No, ModalKept, "distinctions: Titres to its first row",
         firstDistinction},
        {"Fichier1206Click", "TCoofOrio1", No, ModalKept, "orientation coefficients"},
        {"Fichier1207Click", "TPauvre1", First, ModalKept, "needy categories, a new window"},
        {"Fichier1208Click", "TmatHor1", No, Shown,
         "official hours: Pers \"Nature=1\" and the subject-head handler, also when the window "
         "is brought back",
         persTeachers, nullptr, nullptr, BeforeAgain | PrepareAgain},
        {"Fichier1209Click", "Tbareme1", No, Modal, "promotion table"},
        {"Fichier1210Click", "TbarNote1", No, Modal, "administrative-mark table"},
        {"Fichier1211Click", "TAlocBar1", No, Modal, "performance-bonus criteria"},
        {"Fichier1212Click", "TBoujBar1", No, Modal, "transfer scoring"},
        {"Fichier1213Click", "TSC_Dialog41", First, LongLivedModal, "document preparers"},
        {"Fichier1214Click", "THor1", No, Modal, "daily hours"},
        {"Fichier1215Click", "TEtablis1", No, Modal, "primary schools, close button only"},
        {"Fichier1216Click", "TCems1", No, Modal, "middle schools, close button only"},
        {"Fichier1217Click", "TLycees1", No, Modal, "secondary schools, close button only"},
        {"Fichier1218Click", "TWilayas1", No, Modal, "provinces"},
        {"Scol01Click", "TEleve71", First, Modal,
         "preliminary registration: Eleves7 open, Divs and Classes2 \"Niv=1\"; afterwards "
         "hooks removed, filters cleared, Eleves7 closed",
         registrationBefore, registrationSettle, registrationAfter},
        {"Scol04Click", "TGroupes1", First, Modal, "groups"},
        {"Scol05Click", "TEntrees1", First, Shown,
         "admissions, 1-October view by month: eleves by \"Niv;NumClass;Mat\"", pupilsByClass},
        {"Scol6Click", "TSorties1", First, Shown,
         "departures, 1-October view by month: AbsEleves, Diciplin and Sante follow S_Sorties, "
         "eleves by \"Niv;NumClass;Mat\"",
         departures},
        {"Scol07Click", "TSortie71", First, Modal, "leavers' list"},
        {"Scol08Click", "TNotes1", AfterSavingFilter, Shown,
         "grade sheets, term by month: Note_Lig on S_Notes by \"Mat\", eleves by class and name, "
         "the current pupil's level and class found again",
         gradeSheetsBefore, gradeSheetsSettle},
        {"Scol09Click", "TNote_Lig1", First, LongLivedModal,
         "grade entry, term by month: Note_Lig on S_Affects00 by \"niv;numclass\", "
         "Matieres00, Personns00, Affects00 open; afterwards Note_Lig back on S_Notes",
         gradeEntryBefore, gradeEntrySettle, gradeEntryAfter},
        {"Scol10Click", "TRatrap1", No, Modal, "make-up exams"},
        {"Scol11Click", "TConsDecip1", First, Modal, "disciplinary council"},
        {"Scol12Click", "TAvis1", First, ModalKept, "notices, shown only when there are any"},
        {"Scol13Click", "TEcoprofs1", First, Modal, "primary-school head counts"},
        {"CLOTUREClick", "TInfo1", First, Modal, "year end, its preparation step first"},
        {"RGF02Click", "THSup1", No, Shown, "overtime: HSup open", openOvertime},
        {"Outils02Click", "TArchives1", First, Modal, "archives"},
    };
    return table;
}

} // namespace

const PreparedCommand *preparedCommand(const QString &handler)
{
    for (const PreparedCommand &command : preparedCommands()) {
        if (handler == QLatin1String(command.handler))
            return &command;
    }
    return nullptr;
}

QString preparedWindow(const PreparedCommand &command, int modeMenu)
{
    const QString window = s(command.window);
    if (window == QLatin1String("TSC_Pers_tab1") && modeMenu != 2)
        return s("TPR_Pers_tab1");
    return window;
}

namespace {

// The command a long-lived window was last prepared for: one window may serve several
// commands (the staff file lists the teachers or the other staff).
constexpr char preparedFor[] = "vkPreparedFor";

// Shown and not closed (a closed frame is only minimised).
bool isOpen(const ui::Form &form)
{
    if (QMdiSubWindow *frame = form.subWindow())
        return !frame->isHidden() && !frame->isMinimized() && form.isVisible();
    return form.isVisible() && !form.isMinimized();
}

} // namespace

void runPreparedCommand(const PreparedCommand &command, const QString &handler)
{
    const CommandWindow *window = commandWindow(preparedWindow(command, Main1->ModeMenu));
    if (!window || !Data1)
        return;
    TData1 &d = *Data1;
    // A window still open for this same command comes back as the user left it (its record,
    // its page), as when it is brought back by hand; what it shows is computed again as at
    // each command. Open for another command (another list), it is prepared anew: its typing
    // was stored as it left the front for the command.
    bool openForAnother = false;
    if (command.opening == Shown) {
        ui::Form *open = window->form();
        openForAnother = open && isOpen(*open);
        if (openForAnother && open->property(preparedFor).toString() == handler) {
            if ((command.again & BeforeAgain) && command.before)
                command.before(d);
            if ((command.again & PrepareAgain) && window->prepare)
                window->prepare(*open, handler);
            open->showForm();
            if ((command.again & AfterAgain) && command.after)
                command.after(d);
            return;
        }
    }
    // The window in front leaves the front before the data module is reset for the new one,
    // and takes it again when a modal window is done: it gives back what it showed.
    QPointer<QMdiSubWindow> front;
    QMdiArea *area = ui::mainWindow() ? ui::mainWindow()->mdiArea() : nullptr;
    // A free window of the program in use (the official hours, the coefficients): the frame
    // the area keeps active is not the window in front, and must not take the front from it
    // once the command is done (the free window, still the active one, would never be
    // activated again by a click and would keep showing the neutral state).
    const auto *freeWindow = qobject_cast<ui::Form *>(QApplication::activeWindow());
    if (area && !(freeWindow && freeWindow->isVisible()))
        front = area->activeSubWindow();
    // (The command's own window, shown again, is prepared anew instead.)
    const QString commandWindowName = preparedWindow(command, Main1->ModeMenu);
    if (front && front->widget()
        && (QString::fromLatin1(front->widget()->metaObject()->className()) == commandWindowName
            || front->widget()->objectName() == commandWindowName))
        front = nullptr;
    if (front)
        area->setActiveSubWindow(nullptr);
    QPointer<ui::Form> form;
    bool shown = false;
    // A modal window done, or none shown: the window in front is in front again. (A window
    // shown in the frame gives the front back when it is closed.)
    const auto frontAgain = db::quietGuard([&] {
        if (!area)
            return;
        // A window shown in the frame is the one in front, also when it was shown already.
        if (shown && command.opening == Shown && form && form->subWindow()
            && !form->subWindow()->isHidden()) {
            area->setActiveSubWindow(form->subWindow());
            return;
        }
        if (front && front->widget() != form && !front->isHidden())
            area->setActiveSubWindow(front);
    });
    switch (command.neutral) {
    case No:
        break;
    case First:
        Main1->Desactive();
        break;
    case AfterCounts:
        Main1->CalculeNormale();
        Main1->Desactive();
        break;
    case AfterSavingFilter:
        d.FiltreEleves = d.eleves.filter();
        Main1->Desactive();
        break;
    }
    if (command.before)
        command.before(d);

    const bool made = command.opening == Modal || command.opening == ModalKept;
    form = window->form();
    // Open for another command, or closed, nothing of what it showed is given back over its
    // preparation (what the user put in its rows was stored as it left the front; a new row
    // holding only the program's defaults goes, as Esc would drop it).
    if (form && (openForAnother || !isOpen(*form)))
        form->sharedView().forget();
    if (form && front && front->widget() == form) {
        // Its own command again: in front as before, then prepared anew below.
        area->setActiveSubWindow(front);
        front = nullptr;
    }
    if (!form)
        return;
    // A window made for the command goes when it was not shown, or once closed when released.
    const auto release = db::quietGuard([&] {
        if (made && form && (!shown || command.opening == Modal))
            delete form;
    });
    if (window->prepare)
        window->prepare(*form, handler);
    if (command.settle)
        command.settle(d);
    if (form)
        form->setProperty(preparedFor, handler);

    shown = true;
    if (command.opening == Shown)
        form->showForm();
    else
        form->showModal();
    if (command.after)
        command.after(d);
}

} // namespace shell
