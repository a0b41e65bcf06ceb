// The staff file's handlers: opening, list, search and selection, new, save, delete, the
// user code, photo, pages and the absences page.
#include "staff/PR_Pers_tab1.h"

#include "data/AccessCode.h"
#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/db/StoreTogether.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/OwnSave.h"
#include "shell/AccessPrompt.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "staff/AbsenceChecks.h"
#include "staff/AbsenceEntry.h"
#include "staff/PR_Etat301.h"
#include "staff/StaffEntry.h"
#include "staff/StaffMembers.h"
#include "staff/StaffRecords.h"
#include "structure/XEtat11.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The values are the tab indexes given by the order of the addTab calls in the constructor. The
// assertion below ties only Data to the class's constant; the other five must be kept in step by
// hand.
enum Page { Transfer = 0, Bonus = 1, Promotions = 2, Career = 3, AbsencesPage = 4, Data = 5 };
static_assert(Data == TPR_Pers_tab1::DataPage);

// What the user put in a page's row is stored with its member (a new one first, by the
// window's save); a row the program began (an empty «تغيير») is left as it is, never stored.
void postPending(db::Dataset &rows, const db::SaveOf &saveOf)
{
    // A row that could not be stored ends in Abort, so openPageRows stops before it closes
    // anything and what the user typed is still in its open dataset.
    if (db::recordHoldsUserInput(rows) && !db::storeUserRecords({&rows}, saveOf))
        throw db::Abort();
}

} // namespace

QDate TPR_Pers_tab1::today()
{
    return shell::today();
}

// Readies the window for one group of staff. The caller must have filtered Personnels beforehand,
// because the filter found here becomes the file's own list. Hooks come first, then the selection
// controls and the grid's titles, then the page, and last the parts that follow the current row.
void TPR_Pers_tab1::prepare(int nature)
{
    TData1 &d = *Data1;
    NatureFichier = nature;
    // Comes before hook(), which registers the watches and handlers anew on each call.
    sharedView().forget();
    hook();
    const bool teachers = nature == 1;
    SubjectGroup->setEnabled(teachers);
    PostGroup->setEnabled(teachers);
    fillSelectionList();
    // This copy is what CheckBox1Click and SaveClick go back to when a selection is dropped, and
    // what the data page's prints are given.
    FiltreFichier = d.Personnels.filter();
    DBLookupComboBox1->setEnabled(false);
    CheckBox1->setChecked(false);
    // The school side selects among the teachers only.
    const bool selection = m_side == Side::Administration || teachers;
    CheckBox1->setVisible(selection);
    DBLookupComboBox1->setVisible(selection);
    // Column 3 is the fourth one: a teacher's subject or an employee's function. Title and field
    // must change together, then updateColumns shows them.
    DBGrid1->column(3).title = teachers ? u("المادة المدرسة") : u("الوظيفة");
    DBGrid1->column(3).fieldName = teachers ? u("Matiere") : u("Fonc");
    DBGrid1->updateColumns();
    setWindowTitle(teachers ? u("ملف الأساتذة") : u("ملف الموظفين"));
    Button1Click();
    showDataPage(0);
    // The current row and the state may be the same as before this call, in which case no event
    // would come, so photo, birth boxes and buttons are brought up to date by hand.
    PersonnelsAfterScroll();
    PersonnelsSourceStateChange();
}

void TPR_Pers_tab1::hook()
{
    TData1 &d = *Data1;
    // What the window needs of the shared datasets whenever it is in front, masters first.
    ui::SharedView &view = sharedView();
    // The key has two parts because number and nature together name a member, as in the filter of
    // forCurrentMember and the update in userCode.
    view.watch(d.Personnels, u("Mat;Nature"));
    view.watch(d.Carriere, u("Num"));
    view.watch(d.TCarr);
    view.watch(d.Absences, u("Num"));
    view.watch(d.Retards, u("Num"));
    view.watch(d.Remuns, u("Num"));
    view.watch(d.Aloc_Bar);
    view.watch(d.Allocs, u("Sem"));
    view.watch(d.Choix);
    // A member typed in and left for another window is stored as the save button stores him.
    ui::setOwnSave(*this, d.Personnels, [this] { SaveClick(); });
    // The handlers hang on datasets that can outlive the window. A QPointer becomes null when the
    // window is destroyed, so a late call does nothing.
    QPointer<TPR_Pers_tab1> self(this);
    view.hook(d.Personnels.field(u("Ness")).onChange, [self](db::Field &) {
        if (self)
            self->personnelsNessChange();
    });
    view.hook(d.Personnels.afterScroll, [self](db::Dataset &) {
        if (self)
            self->PersonnelsAfterScroll();
    });
}

void TPR_Pers_tab1::formActivate()
{
    // Back in front after another window, which may have reset the data module (the staff
    // list refiltered or unlinked, the pages' rows closed): the shared view gave back what the
    // window showed; the page and the boxes the hooks fill follow it.
    if (viewRestored() && Data1) {
        // The rows come first and the photo and birth boxes after, so that they follow the row
        // finally current.
        openPageRows(activePage(), ui::ownSaves(*this));
        PersonnelsAfterScroll();
    }
    // Runs at every activation, restored or not, since an edit of the shared row may have begun or
    // ended while another window was in front.
    PersonnelsSourceStateChange();
}

// Fills the combo box with subjects for the teachers and functions for the others. The code goes
// in as item data, which CheckBox1Click looks up and applySelection turns into a filter.
void TPR_Pers_tab1::fillSelectionList()
{
    TData1 &d = *Data1;
    m_selection.clear();
    DBLookupComboBox1->clear();
    const bool teachers = NatureFichier == 1;
    db::Table &list = teachers ? d.Matieres2 : d.Foncs;
    if (!list.isActive())
        list.open();
    const QString key = teachers ? u("NumMat") : u("Num");
    const QString name = teachers ? u("NomAr") : u("Nom");
    for (int row = 0; row < list.recordCount(); ++row) {
        // The rows are read by number, without stepping through the table with next(), so filling
        // the list does not depend on its current row.
        const int code = list.rowValue(row, list.field(key).index()).toInt();
        const QString text = list.rowValue(row, list.field(name).index()).toString();
        m_selection.append({text, code});
        DBLookupComboBox1->addItem(text, code);
    }
}

void TPR_Pers_tab1::Button1Click()
{
    showPage(Data);
}

// The page must be 0 to 5, as it indexes PageButtons without a check. PageControl1Change is called
// directly, so the rows are also put in order when the page asked for is already in front.
void TPR_Pers_tab1::showPage(int page)
{
    PageControl1->setCurrentIndex(page);
    // Checking a button from code does not emit clicked, so this does not come back into showPage.
    if (QPushButton *button = PageButtons[size_t(page)])
        button->setChecked(true);
    PageControl1Change();
}

int TPR_Pers_tab1::activePage() const
{
    return PageControl1->currentIndex();
}

void TPR_Pers_tab1::showDataPage(int subPage)
{
    DataPages->setCurrentIndex(subPage);
    // The sub-page's button is looked up by object name; if it is not found the sub-page is
    // changed all the same.
    if (auto *button = findChild<QPushButton *>(subPage == 0 ? u("PersonalButton")
                                                             : u("ProfessionalButton")))
        button->setChecked(true);
}

void TPR_Pers_tab1::PageControl1Change()
{
    openPageRows(activePage(), ui::ownSaves(*this));
}

// Stores, closes, then opens, in that order: a typed row can be stored only while its dataset is
// open, and a refusal must come before anything is closed. Going from absences (4) to career (3)
// stores a pending absence, closes Absences and Retards, then opens Carriere and TCarr. It is
// static and uses Data1 alone, so no window is needed.
void TPR_Pers_tab1::openPageRows(int page, const db::SaveOf &saveOf)
{
    TData1 &d = *Data1;
    // All five are tested whichever page is coming, so a row typed on one page is stored before
    // the change to another, for example a bonus row in Allocs on the way to the absences.
    for (db::Dataset *rows :
         std::initializer_list<db::Dataset *>{&d.Carriere, &d.Absences, &d.Retards, &d.Remuns,
                                              &d.Allocs})
        postPending(*rows, saveOf);
    // Only the active page's datasets are open.
    QList<db::Dataset *> open;
    switch (page) {
    case Bonus:
        // The bonus page shares Absences and Retards with the absences page, so going from one to
        // the other leaves both open on their rows.
        open = {&d.Absences, &d.Retards, &d.Aloc_Bar, &d.Allocs};
        break;
    case Promotions:
        open = {&d.Remuns};
        break;
    case Career:
        open = {&d.Carriere, &d.TCarr};
        break;
    case AbsencesPage:
        open = {&d.Absences, &d.Retards};
        break;
    case Transfer:
        open = {&d.Choix};
        break;
    // The data page has no case of its own: the list stays empty, so the loop below closes all
    // seven datasets it names.
    default:
        break;
    }
    for (db::Dataset *rows : {static_cast<db::Dataset *>(&d.Absences),
                              static_cast<db::Dataset *>(&d.Retards),
                              static_cast<db::Dataset *>(&d.Carriere),
                              static_cast<db::Dataset *>(&d.TCarr),
                              static_cast<db::Dataset *>(&d.Remuns),
                              static_cast<db::Dataset *>(&d.Aloc_Bar),
                              static_cast<db::Dataset *>(&d.Allocs)}) {
        if (!open.contains(rows) && rows->isActive())
            rows->close();
    }
    // A dataset already open is not opened again, so it keeps its current row when the same page
    // is shown twice.
    for (db::Dataset *rows : open) {
        if (!rows->isActive())
            rows->open();
    }
}

void TPR_Pers_tab1::PersonnelsAfterScroll()
{
    // The main window's picture goes in first, so when the test below returns early the photo of
    // the member before does not stay beside the new name.
    Photo->setImage(Main1 ? Main1->Photo : QImage());
    TData1 &d = *Data1;
    if (d.Personnels.isActive())
        personnelsNessChange();
    if (!Main1 || !Main1->PhotoAuto || !d.Personnels.isActive() || d.Personnels.isEmpty())
        return;
    Photo->setImage(staff::memberPhoto(d));
}

// While the row is being edited, both pairs of save and cancel are on, and new, delete and the
// list are off, so the user cannot move to another member from the list with an edit open. It only
// copies the state to the controls and can be called at any time.
void TPR_Pers_tab1::PersonnelsSourceStateChange()
{
    TData1 &d = *Data1;
    const bool editing = d.Personnels.isEditing();
    Save->setEnabled(editing);
    Cancel->setEnabled(editing);
    SaveTransfer->setEnabled(editing);
    CancelTransfer->setEnabled(editing);
    Delete->setEnabled(!editing);
    New->setEnabled(!editing);
    DBGrid1->setEnabled(!editing);
}

void TPR_Pers_tab1::personnelsNessChange()
{
    TData1 &d = *Data1;
    // Ness at "D" means a full birth date; any other value, an empty one included, gives the year
    // box instead. Only the boxes are switched, what they hold is not changed.
    const bool fullDate = d.Personnels.field(u("Ness")).asString() == u("D");
    BirthDate->setEnabled(fullDate);
    BirthYear->setEnabled(!fullDate);
}

void TPR_Pers_tab1::DBCheckBox5Click()
{
    TData1 &d = *Data1;
    if (!d.Personnels.isEditing())
        return;
    // The answer is taken from the field, not from the check box, so the click must have reached
    // the field before this runs.
    const bool exempt = d.Personnels.field(u("Sn")).asBoolean();
    for (QWidget *w : ServiceDates)
        w->setEnabled(!exempt);
}

void TPR_Pers_tab1::DBLookupComboBox8Click()
{
    TData1 &d = *Data1;
    if (!d.Personnels.isEditing())
        return;
    // Choosing a function writes its text over whatever Cadre held.
    d.Personnels.field(u("Cadre")).setAsString(d.Personnels.field(u("Fonc")).asString());
}

// Moves the current row to a name beginning with the text and leaves the list unfiltered. Empty
// text moves nothing, so clearing the box keeps the member in place.
void TPR_Pers_tab1::search(const QString &text)
{
    if (text.isEmpty())
        return;
    Data1->Personnels.locate(u("Nom"), text, db::LocateOption::PartialKey);
}

// Joins the search box and the list. True is returned just for the keys used up here; the rest go
// on to the base class, so the arrows still move the list.
bool TPR_Pers_tab1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::FocusOut) {
        Edit1->clear();
    } else if (watched == Edit1 && event->type() == QEvent::KeyPress
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
        // The focus leaving Edit1 passes through the first branch, which clears the box, so the
        // next search starts afresh.
        DBGrid1->setFocus();
        ui::runGuarded([] { Data1->Personnels.next(); }, this);
        return true;
    } else if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // A move by hand ends the search being typed. The key is not consumed, so the grid
            // still acts on it.
            Edit1->clear();
            break;
        default:
            // Printable keys build up the text: "a" and then "b" searches for "ab". Keys with Ctrl
            // are left out so that combinations are not taken for typing.
            if (!key->text().isEmpty() && key->text().at(0).isPrint()
                && !(key->modifiers() & Qt::ControlModifier)) {
                // Typing in the list searches.
                Edit1->setText(Edit1->text() + key->text());
                // Called directly because setText does not emit textEdited.
                ui::runGuarded([this] { search(Edit1->text()); }, this);
                return true;
            }
            if (key->text() == QString(QChar(0)))
                Edit1->clear();
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void TPR_Pers_tab1::CheckBox1Click()
{
    TData1 &d = *Data1;
    if (!CheckBox1->isChecked()) {
        DBLookupComboBox1->setEnabled(false);
        d.Personnels.setFilter(FiltreFichier);
        return;
    }
    DBLookupComboBox1->setEnabled(true);
    // The selection starts on the current member's own subject or function, so ticking the box
    // keeps him in view. Without a current row the code is 0.
    const int current = d.Personnels.isActive() && !d.Personnels.isEmpty()
                            ? int(d.Personnels.field(NatureFichier == 1 ? u("Nummat")
                                                                         : u("Profess"))
                                      .asInteger())
                            : 0;
    const int index = DBLookupComboBox1->findData(current);
    // A code missing from the list falls back to the first entry. With an empty list the index
    // stays at -1, currentData is invalid and applySelection leaves the filter alone.
    DBLookupComboBox1->setCurrentIndex(index >= 0 ? index : 0);
    applySelection();
}

void TPR_Pers_tab1::selectionChosen()
{
    if (CheckBox1->isChecked())
        applySelection();
}

void TPR_Pers_tab1::applySelection()
{
    const QVariant code = DBLookupComboBox1->currentData();
    if (!code.isValid())
        return;
    const QString n = QString::number(code.toInt());
    // A teacher is kept when either of his two subjects matches: code 7 gives "NumMat=7 or
    // NumMat2=7". For the others, code 7 gives "profess=7".
    Data1->Personnels.setFilter(NatureFichier == 1 ? u("NumMat=") + n + u(" or NumMat2=") + n
                                                   : u("profess=") + n);
}

void TPR_Pers_tab1::NewClick()
{
    TData1 &d = *Data1;
    if (d.Personnels.isEditing())
        return;
    // The number shown is the one proposed; the save takes it under the write lock.
    const auto number = staff::nextStaffNumber(d.Data, NatureFichier);
    // Tested before the insert, so when no number is free the user gets the message and no empty
    // row is begun.
    if (!number) {
        ui::interaction().error(u("لا يوجد رقم شاغر للموظفين الإداريين (من 1 إلى 99)"), this);
        return;
    }
    d.Personnels.insert();
    // Set after the insert, so an insert that fails does not leave the flag raised for an existing
    // member.
    m_newMember = true;
    d.Personnels.field(u("Mat")).setAsInteger(*number);
    const bool teachers = NatureFichier == 1;
    d.Personnels.field(u("Nature")).setAsInteger(NatureFichier);
    if (teachers) {
        d.Personnels.field(u("Profess")).setAsInteger(51);
        d.Personnels.field(u("Cadre"))
            .setAsString(m_side == Side::School ? u("أ.ت.أ") : u("أ.ت.م"));
    }
    // With a selection in force the new member starts with the selected subject or function, so he
    // fits the list on screen. For a function, Profess and Cadre are both replaced, one by the
    // code and the other by its text.
    if (CheckBox1->isChecked() && DBLookupComboBox1->currentData().isValid()) {
        const int code = DBLookupComboBox1->currentData().toInt();
        if (teachers) {
            d.Personnels.field(u("Nummat")).setAsInteger(code);
        } else {
            d.Personnels.field(u("Profess")).setAsInteger(code);
            d.Personnels.field(u("Cadre")).setAsString(DBLookupComboBox1->currentText());
        }
    }
    showPage(Data);
    showDataPage(0);
}

// Stores the member row, for the save buttons and for the window's own save when it is left.
// Number, row and coordinator's subjects go in one transaction, so they are stored together or not
// at all. Without an edit in progress it does nothing.
void TPR_Pers_tab1::SaveClick()
{
    TData1 &d = *Data1;
    if (!d.Personnels.isEditing())
        return;
    QVariant mat;
    // Only the row being inserted takes a number: the flag outlives a new row stored or
    // dropped by other paths, and an existing member is never renumbered.
    const bool newMember = m_newMember && d.Personnels.state() == db::State::Insert;
    {
        db::Transaction transaction(d.Data);
        if (newMember) {
            // The number is asked for again because the one proposed by NewClick may have been
            // taken since: if 12 was shown and 13 is now the next one, the row is stored as 13.
            const auto number = staff::nextStaffNumber(d.Data, NatureFichier);
            if (!number) {
                ui::interaction().error(u("لا يوجد رقم شاغر للموظفين الإداريين (من 1 إلى 99)"),
                                        this);
                return;
            }
            if (d.Personnels.field(u("Mat")).asInteger() != *number)
                d.Personnels.field(u("Mat")).setAsInteger(*number);
        }
        // Read before posting: a row the list's filter leaves out is no longer current after.
        mat = d.Personnels.field(u("Mat")).value();
        const bool coordinator = d.Personnels.field(u("Respmat")).asBoolean();
        const qint64 subjects[] = {d.Personnels.field(u("Nummat")).asInteger(),
                                   d.Personnels.field(u("Nummat2")).asInteger()};
        d.Personnels.post();
        if (coordinator) {
            // The coordinator of both his subjects, where they exist.
            for (const qint64 code : subjects) {
                // A code of 0 means no subject was chosen, so no update is run for it.
                if (code > 0) {
                    d.Data.execSql(u("update Matieres set resp=:mat where NumMat=:n"),
                                   {{u("mat"), mat}, {u("n"), code}});
                }
            }
        }
        transaction.commit();
    }
    const bool wasNew = newMember;
    // Kept until the member is stored for good: a leave that stores him with his page's rows
    // and is undone leaves him new, to take a number again.
    db::StoreTogether::afterCommit([self = QPointer<TPR_Pers_tab1>(this)] {
        // The commit may come after the window has gone, since the row can be stored along with
        // others, hence the guarded pointer.
        if (self)
            self->m_newMember = false;
    });
    // The coordinator was written by SQL, past the open dataset, which would go on showing the
    // former one without this refresh.
    if (d.matieres.isActive())
        d.matieres.refresh();
    // When the filter leaves the new member out, the current row after the post is another one or
    // none; comparing Mat detects both.
    if (wasNew && (d.Personnels.eof() || d.Personnels.field(u("Mat")).value() != mat)) {
        // A new member always shows: the file's own list when the selection hides him.
        CheckBox1->setChecked(false);
        // Unticking by code does not run CheckBox1Click, so the combo box and the filter are put
        // back here.
        DBLookupComboBox1->setEnabled(false);
        d.Personnels.setFilter(FiltreFichier);
        locateMat(mat);
        // For number 120 and nature 2 the filter becomes the file's own followed by " or Mat=120
        // and Nature=2". It relies on "and" binding tighter than "or", and the nature keeps out
        // another member with the same number.
        if (d.Personnels.eof() || d.Personnels.field(u("Mat")).value() != mat) {
            // Outside the file's own list too (the school side's assistants, before he has a
            // function): the list takes him in beside it until it is filtered again.
            d.Personnels.setFilter(FiltreFichier + u(" or Mat=") + mat.toString()
                                   + u(" and Nature=") + QString::number(NatureFichier));
            locateMat(mat);
        }
    }
}

void TPR_Pers_tab1::CancelClick()
{
    TData1 &d = *Data1;
    if (d.Personnels.isEditing())
        d.Personnels.cancel();
    // Cleared even when nothing was being edited, so a flag left by a new row dropped elsewhere
    // does not last.
    m_newMember = false;
}

// Tries to find the member and swallows database errors, so it can be used while cleaning up. It
// does not report a failure: a caller that must be sure compares Mat afterwards, as SaveClick
// does.
void TPR_Pers_tab1::locateMat(const QVariant &mat)
{
    try {
        Data1->Personnels.locate(u("Mat"), mat);
    } catch (const db::Error &) {
    }
}

void TPR_Pers_tab1::DeleteClick()
{
    TData1 &d = *Data1;
    if (!d.Personnels.isActive() || d.Personnels.isEmpty() || d.Personnels.isEditing())
        return;
    const QString name = d.Personnels.field(u("Nom")).asString() + u("  ")
                         + d.Personnels.field(u("Prenom")).asString();
    // Number and nature are read before the question is put, so the delete concerns the member
    // named in it even if the current row moves meanwhile.
    const int mat = int(d.Personnels.field(u("Mat")).asInteger());
    const int nature = int(d.Personnels.field(u("Nature")).asInteger());
    QString question = u("هل تريد فعللا حذف المستخدم رقم  ") + QLatin1Char('"') + name
                       + QLatin1Char('"') + u("  ");
    // The delete frees what he holds in the teaching structure: the user is told first.
    const staff::MemberAssignments held = staff::memberAssignments(d.Data, mat);
    // The wording follows what he holds: assigned classes and a headed subject, classes alone, or
    // the subject alone. If he holds neither, the plain question stands.
    if (held.rows > 0 && held.head)
        question += u("\nستحرر الأقسام المسندة إليه و تبقى المادة التي يرأسها بدون مسؤول");
    else if (held.rows > 0)
        question += u("\nستحرر الأقسام المسندة إليه");
    else if (held.head)
        question += u("\nتبقى المادة التي يرأسها بدون مسؤول");
    // Any answer other than Ok leaves the member in place.
    if (ui::interaction().message(question, ui::Icon::Confirmation,
                                  {ui::Button::Ok, ui::Button::Cancel}, this)
        != ui::Button::Ok)
        return;
    staff::deleteStaffMember(d.Data, mat, nature);
    // The delete works on the database, not on the open list, so the list must be read again
    // before the page's rows are put in order.
    d.Personnels.refresh();
    PageControl1Change();
}

// Sets a member's code in steps: the director's code is checked, the new code is typed twice, then
// it is stored. Leaving at any step before the transaction writes nothing to the member.
void TPR_Pers_tab1::userCode()
{
    TData1 &d = *Data1;
    if (!d.Personnels.isActive() || d.Personnels.isEmpty())
        return;
    // The row must not be in edit, because the list is refreshed at the end.
    if (d.Personnels.isEditing()) {
        ui::interaction().error(u("سجل التعديلات الجارية أولا"), this);
        return;
    }
    // The director's code as stored now (another workstation may have changed it).
    if (!d.Societe.isActive())
        d.Societe.open();
    else if (!d.Societe.isEditing())
        d.Societe.refresh();
    const QString director = d.Societe.field(u("Ncct")).asString();
    if (!accesscode::isSet(director)) {
        ui::interaction().error(u("لم يحدد رمز المدير بعد: لا يمكن تحديد رمز المستعمل"), this);
        return;
    }
    const auto typed = shell::askAccessCode(this);
    // No value means the prompt was given up, which ends quietly; a wrong code gets a message
    // below.
    if (!typed)
        return;
    if (!accesscode::matches(director, *typed)) {
        ui::interaction().error(u("كلمة المستعمل خاطئة"), this);
        return;
    }
    const QString member = d.Personnels.field(u("Nom")).asString() + u("  ")
                           + d.Personnels.field(u("Prenom")).asString();
    const auto code = ui::interaction().password(u("رمز المستعمل"),
                                                 u("الرمز الجديد لـ ") + member + u(" :"), this);
    if (!code)
        return;
    const auto again = ui::interaction().password(u("رمز المستعمل"), u("أعد كتابة الرمز :"), this);
    if (!again)
        return;
    if (*code != *again) {
        ui::interaction().error(u("الرمزان غير متطابقين: لم يسجل شيء"), this);
        return;
    }
    const QVariant mat = d.Personnels.field(u("Mat")).value();
    {
        db::Transaction transaction(d.Data);
        // The hash of the code is stored, not the text typed. Number and nature together pick the
        // member.
        d.Data.execSql(u("update personns set Passe=:code where Mat=:mat and Nature=:nature"),
                       {{u("code"), accesscode::hash(*code)},
                        {u("mat"), mat},
                        {u("nature"), d.Personnels.field(u("Nature")).value()}});
        transaction.commit();
    }
    // The update went past the open dataset, so the list is read again and then brought back to
    // the member, as a refresh may move the current row.
    d.Personnels.refresh();
    locateMat(mat);
    ui::interaction().information(u("تم تسجيل رمز المستعمل"), this);
}

void TPR_Pers_tab1::guardLength(ui::DbEdit *edit, const QString &caption, int size)
{
    // The edit stops at the field's size; a paste that would not fit is refused whole: the
    // edit goes back to what the field holds.
    QPointer<ui::DbEdit> guarded(edit);
    connect(edit, &QLineEdit::inputRejected, this, [this, guarded, caption, size] {
        // Put off until the line edit has finished with the rejected input: a text set from inside
        // the signal could still be changed by the insertion under way. The edit may be destroyed
        // before the timer fires, so it is tested again.
        QTimer::singleShot(0, this, [this, guarded, caption, size] {
            if (!guarded)
                return;
            db::Field *field = guarded->field();
            // An edit without a field goes back to empty text.
            guarded->setText(field ? field->editText() : QString());
            ui::interaction().error(staff::tooLongMessage(caption, size), this);
        });
    });
}

// Narrows the shared list to one member, runs the print and puts the list back. Without a current
// member the print is not called.
void TPR_Pers_tab1::forCurrentMember(const std::function<void()> &print)
{
    TData1 &d = *Data1;
    if (!d.Personnels.isActive() || d.Personnels.isEmpty())
        return;
    const QString filter = d.Personnels.filter();
    const QVariant mat = d.Personnels.field(u("Mat")).value();
    // Set up before the filter changes, so the list is restored even if the new filter or the
    // print throws. The filter goes back first and the member is looked for after, since he must
    // be sought in the full list.
    const auto restore = db::quietGuard([&] {
        try {
            d.Personnels.setFilter(filter);
        } catch (const db::Error &) {
        }
        locateMat(mat);
    });
    // Member 12 of the teachers gives "Mat=12 and Nature=1", which holds one person even if the
    // number exists under both natures.
    d.Personnels.setFilter(u("Mat=") + QString::number(mat.toLongLong()) + u(" and Nature=")
                           + QString::number(d.Personnels.field(u("Nature")).asInteger()));
    print();
}

void TPR_Pers_tab1::weeklyTimetable()
{
    TData1 &d = *Data1;
    forCurrentMember([&] {
        d.XTmp2.open();
        // Locals go in reverse order: the form first, then this guard closes XTmp2, and
        // forCurrentMember restores the list after both. The report therefore never outlives its
        // rows.
        const auto close = db::quietGuard([&] { d.XTmp2.close(); });
        TXEtat11 form;
        form.QuickRep1.preview();
    });
}

void TPR_Pers_tab1::absenceNew()
{
    // True enters a new row and false, in absenceChange, changes the current one. The date comes
    // from today(), so the entry follows the shell's date rather than the system clock; lateness
    // works the same way.
    staff::enterAbsence(true, this, today());
}

void TPR_Pers_tab1::absenceChange()
{
    staff::enterAbsence(false, this, today());
}

void TPR_Pers_tab1::absenceDelete()
{
    staff::deleteAbsence(Data1->Absences, this);
}

void TPR_Pers_tab1::latenessNew()
{
    staff::enterLateness(true, this, today());
}

void TPR_Pers_tab1::latenessChange()
{
    staff::enterLateness(false, this, today());
}

void TPR_Pers_tab1::latenessDelete()
{
    staff::deleteLateness(Data1->Retards, this);
}

void TPR_Pers_tab1::absenceStatement()
{
    // The last argument tells the print which side asks, so both sides share this one method.
    staff::printAbsenceRecord(this, today(), m_side == Side::School);
}

void TPR_Pers_tab1::latenessStatement()
{
    staff::printLatenessRecord(this, today(), m_side == Side::School);
}
