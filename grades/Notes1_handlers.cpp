// The class grade sheets: terms and their locks, the grade code, absence markers, exemptions,
// orders, groups and searches.
#include "grades/Notes1.h"

#include "data/Data1.h"
#include "data/GradeLine.h"
#include "data/PupilRules.h"
#include "grades/AbsenceMarkers.h"
#include "grades/passe1.h"
#include "platform/db/Quiet.h"
#include "pupils/ClassPupils.h"
#include "platform/db/Db.h"
#include "platform/office/Photo.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "shell/Main1.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>


namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A static inside a function is built on first use, so a job can be registered before any window
// exists, even while other globals are still being initialised. The map belongs to the class, not
// to one window.
QMap<TNotes1::Action, std::function<void(TNotes1 &)>> &jobs()
{
    static QMap<TNotes1::Action, std::function<void(TNotes1 &)>> map;
    return map;
}

// The grade grid's columns bound to a term's fields (1 continuous assessment … 9 remark).
constexpr int TermColumns[] = {1, 2, 3, 4, 5, 6, 7, 9};
// These numbers are the positions given to the columns in buildGrades. DBGrid1KeyDown also counts
// on the four being consecutive, since it steps from one to the next by adding 1.
constexpr int ContinuousColumn = 1;
constexpr int FirstTestColumn = 2;
constexpr int SecondTestColumn = 3;
constexpr int ExamColumn = 4;

// Gives 0 when there is no current pupil, so the tests for level 4 simply fail instead of reading
// a field of an empty table.
int currentLevel()
{
    db::Table &e = Data1->eleves;
    return e.isActive() && !e.isEmpty() ? int(e.field(s("Niv")).asInteger()) : 0;
}

// No current row reads as 0.0, so callers cannot tell it from a real zero. In a range test such as
// above 9 and below 10 it counts as outside.
double notesValue(const char *field)
{
    db::Table &n = Data1->Notes;
    return n.isActive() && !n.isEmpty() ? n.field(s(field)).asFloat() : 0.0;
}

// False without a current line; DBGrid1KeyDown then steps over the second test column.
bool isSecondTestSubject()
{
    db::Table &lines = Data1->Note_Lig;
    return lines.isActive() && !lines.isEmpty()
           && data::isSecondTestSubject(int(lines.field(s("Matiere")).asInteger()));
}

// Preselected term by month: October to December the first, January to March the second,
// April to September the third.
int termOfToday()
{
    const int month = Data1->DateDuJour.month;
    if (month >= 10)
        return 1;
    // The lower bound keeps a month of 0 out of the second term; it falls through to the third.
    if (month >= 1 && month <= 3)
        return 2;
    return 3;
}

} // namespace

// May be called before or after the window is made. Without a window only the map changes, and the
// constructor's enableActions picks the job up; with one, the button follows at once. A second
// call for the same job replaces the first, and an empty function disables the button again.
void TNotes1::setAction(Action job, std::function<void(TNotes1 &)> run)
{
    jobs()[job] = std::move(run);
    if (Notes1)
        Notes1->enableActions();
}

// value() returns an empty function for a job that was never given, and an empty function compares
// equal to nullptr, so both cases leave the button disabled.
void TNotes1::enableActions()
{
    SCButton6->setEnabled(jobs().value(Action::SubjectPreparation) != nullptr);
    SCButton8->setEnabled(jobs().value(Action::CouncilPreparation) != nullptr);
    SCButton12->setEnabled(jobs().value(Action::ReportCards) != nullptr);
}

// Works on a copy of the function, so a job that calls setAction while it runs does not destroy
// itself.
void TNotes1::runAction(Action job)
{
    if (const auto run = jobs().value(job))
        run(*this);
}

// Puts the window back to a known state: grid locked, first order chosen, shared datasets
// registered, and the term picked from today's month. The binding comes last because it depends on
// the term button and on the datasets.
void TNotes1::prepareForShow()
{
    TData1 &d = *Data1;
    setGradesEditable(false);
    KEY1->setChecked(true);
    // What the window needs of the shared datasets whenever it is in front, masters first.
    ui::SharedView &view = sharedView();
    // This method runs again at later showings, so the earlier registrations are dropped before
    // the same ones are made.
    view.forget();
    view.watch(d.Divs, s("Niv"));
    view.watch(d.classes, s("Niv;NumClass"));
    view.watch(d.eleves, s("Mat"));
    view.watch(d.Notes, s("Mat;Niv"));
    view.watch(d.Note_Lig);
    // The hook sits on a shared dataset and could be called after the window is gone; the QPointer
    // turns null then and the call is skipped.
    const QPointer<TNotes1> self(this);
    view.hook(d.eleves.afterScroll, [self](db::Dataset &pupils) {
        if (self)
            self->elevesAfterScroll(pupils);
    });
    QRadioButton *radios[] = {TRIM1, TRIM2, TRIM3};
    // Terms count from 1 and the array from 0: in November termOfToday gives 1, which picks
    // radios[0]. A disabled button can still be checked from code, so a closed term may be
    // selected here; unbindTerm then leaves its fields empty.
    QRadioButton *radio = radios[termOfToday() - 1];
    radio->setChecked(true);
    // applyTerm binds everything unbindTerm clears: the grid is laid out once.
    if (radio->isEnabled())
        applyTerm(termOfToday());
    else
        unbindTerm();
}

int TNotes1::term() const
{
    if (TRIM2->isChecked())
        return 2;
    if (TRIM3->isChecked())
        return 3;
    return 1;
}

bool TNotes1::gradesEditable() const
{
    return m_editable;
}

// Editing and whole-row selection exclude each other, so one replaces the other in a fresh set of
// options. The flag, the options and the read-only state must change together: unlocked() trusts
// the flag alone, while typing depends on the grid.
void TNotes1::setGradesEditable(bool editable)
{
    m_editable = editable;
    ui::DbGrid::Options options = ui::DbGrid::Titles | ui::DbGrid::Indicator
                                  | ui::DbGrid::Lines | ui::DbGrid::ConfirmDelete;
    options |= editable ? ui::DbGrid::Editing : ui::DbGrid::RowSelect;
    DBGrid1->setOptions(options);
    DBGrid1->setReadOnly(!editable);
}

// Runs at each activation, since the term locks and the shared tables may have changed while
// another window was in front. The buttons are enabled or disabled first, because the choice
// between applyTerm and unbindTerm reads that state.
void TNotes1::formActivate()
{
    if (!Data1)
        return;
    TData1 &d = *Data1;
    // A closed term can be neither shown nor changed here.
    QRadioButton *radios[] = {TRIM1, TRIM2, TRIM3};
    // Without a school row no term counts as closed.
    const bool school = d.Societe.isActive() && !d.Societe.isEmpty();
    for (int t = 0; t < 3; ++t) {
        // The lock fields are numbered like the terms: t at 0 reads T1, and true there means
        // closed.
        const bool closed =
            school && d.Societe.field(s("T") + QString::number(t + 1)).asBoolean();
        radios[t]->setEnabled(!closed);
    }
    if (d.Notes.isActive() && radios[term() - 1]->isEnabled())
        applyTerm(term());
    else
        unbindTerm();
    // Back with its rows given back: the term's boxes and the photo follow the pupil again.
    if (viewRestored())
        elevesAfterScroll(d.eleves);

    m_pupils->checkGroupShown();
}

// Empties the field names so that nothing of the term is shown or typed. The empty name in the
// continuous assessment column is also what unlocked() takes as a sign that no term is bound.
// Decision, Lyce and ChoixFinal keep their fields, which carry no term number, and are only
// disabled.
void TNotes1::unbindTerm()
{
    for (int c : TermColumns)
        DBGrid1->column(c).fieldName.clear();
    DBGrid1->column(10).fieldName.clear();
    DBGrid1->column(11).fieldName.clear();
    DBGrid1->updateColumns();
    for (ui::DbEdit *e : {SCoof, Sm, Smcf, Mm, Annual, MakeUp})
        e->setFieldName(QString());
    for (ui::DbLookupComboBox *c : {Ijaza, ObsConsProf})
        c->setFieldName(QString());
    for (QWidget *w : {static_cast<QWidget *>(Ijaza), static_cast<QWidget *>(ObsConsProf),
                       static_cast<QWidget *>(Decision), static_cast<QWidget *>(Lyce),
                       static_cast<QWidget *>(ChoixFinal)})
        w->setEnabled(false);
}

// Binds the grid and summary to one term by adding its number to the field names: for 3, columns
// 1, 2 and 4 get A3, B3 and C3, and Mm gets Mm3. It writes every name that unbindTerm clears, so
// nothing of the previous term remains and no unbinding is needed in between.
void TNotes1::applyTerm(int t)
{
    const QString n = QString::number(t);
    const QString fields[] = {s("A") + n,   t == 1 ? s("D1") : QString(), s("C") + n,
                              s("Mm") + n,  s("Coof") + n,                s("MCF") + n,
                              s("Obs") + n};
    DBGrid1->column(ContinuousColumn).fieldName = s("A") + n;
    DBGrid1->column(FirstTestColumn).fieldName = s("B") + n;
    // Only term 1 has a second test, field D1. In the other terms the name is empty, and
    // DBGrid1KeyDown relies on that to skip the column.
    DBGrid1->column(SecondTestColumn).fieldName = fields[1];
    DBGrid1->column(ExamColumn).fieldName = fields[2];
    DBGrid1->column(5).fieldName = fields[3];
    DBGrid1->column(6).fieldName = fields[4];
    DBGrid1->column(7).fieldName = fields[5];
    DBGrid1->column(9).fieldName = fields[6];
    // The annual columns belong to the third term alone; otherwise they are both unbound and
    // hidden.
    DBGrid1->column(10).fieldName = t == 3 ? s("MmA") : QString();
    DBGrid1->column(11).fieldName = t == 3 ? s("MR") : QString();
    DBGrid1->column(10).visible = t == 3;
    DBGrid1->column(11).visible = t == 3;
    // Called once, after all the column changes are in place.
    DBGrid1->updateColumns();

    SCoof->setFieldName(s("SCoof") + n);
    Sm->setFieldName(s("Sm") + n);
    Smcf->setFieldName(s("Smcf") + n);
    Mm->setFieldName(s("Mm") + n);
    Ijaza->setFieldName(s("N_Ijaza") + n);
    ObsConsProf->setFieldName(s("N_ObsConsProf") + n);
    Ijaza->setEnabled(true);
    ObsConsProf->setEnabled(true);

    const bool year = t == 3;
    const bool fourth = currentLevel() == 4;
    if (year) {
        // Level 4 shows MmA as its annual average, the other levels MmA0.
        Annual->setFieldName(fourth ? s("MmA") : s("MmA0"));
        const double mmA = notesValue("MmA");
        // Both bounds are excluded: 9.5 binds the field, while 9 and 10 leave the box empty.
        MakeUp->setFieldName(mmA > 9 && mmA < 10 ? s("MmA") : QString());
    } else {
        Annual->setFieldName(QString());
        MakeUp->setFieldName(QString());
    }
    // The decision is open to every level in the third term; the school and the stream need level
    // 4 as well.
    Decision->setEnabled(year);
    Lyce->setEnabled(year && fourth);
    ChoixFinal->setEnabled(year && fourth);
    // Index 0 is the label of Decision, 1 of Lyce and 2 of ChoixFinal, in the order buildSummary
    // added them.
    m_councilLabels.at(0)->setEnabled(year);
    m_councilLabels.at(1)->setEnabled(year && fourth);
    m_councilLabels.at(2)->setEnabled(year && fourth);
}

// Rebinds just the two annual boxes, so that moving to another pupil does not lay the whole grid
// out again. With byYearBefore the make-up box is bound when MmA0 is under 10: 9.99 binds it, 10
// does not. Otherwise MmA must lie strictly between 9 and 10.
void TNotes1::bindAnnual(bool byYearBefore)
{
    if (term() != 3) {
        Annual->setFieldName(QString());
        MakeUp->setFieldName(QString());
        return;
    }
    const bool fourth = currentLevel() == 4;
    Annual->setFieldName(fourth ? s("MmA") : s("MmA0"));
    const bool makeUp = byYearBefore ? notesValue("MmA0") < 10
                                     : notesValue("MmA") > 9 && notesValue("MmA") < 10;
    MakeUp->setFieldName(makeUp ? s("MmA") : QString());
}

// Changing the term does not lock the grid again: the grade code, once given, holds until a level
// is clicked or prepareForShow runs.
void TNotes1::TRIM1Click()
{
    applyTerm(1);
}

void TNotes1::TRIM2Click()
{
    applyTerm(2);
}

void TNotes1::TRIM3Click()
{
    applyTerm(3);
}

// The gate that setMarker and the exemptions pass before they write. It refuses a closed or
// unbound term without asking anything, asks for the code only while the grid is locked, and
// returns false if the answer is not right. Success also opens the grid for typing, so the next
// action does not ask again.
bool TNotes1::unlocked()
{
    QRadioButton *radios[] = {TRIM1, TRIM2, TRIM3};
    // A closed term is never changed here; an open one only behind the grade code.
    if (!radios[term() - 1]->isEnabled() || DBGrid1->column(ContinuousColumn).fieldName.isEmpty())
        return false;
    if (!m_editable && grades::askGradeCode(this) == grades::GradeCode::Right)
        setGradesEditable(true);
    return m_editable;
}

void TNotes1::DB1CellClick()
{
    setGradesEditable(false);
}

void TNotes1::DBGrid1CellClick()
{
    if (!m_editable && grades::askGradeCode(this) == grades::GradeCode::Right)
        setGradesEditable(true);
}

// Returns true when the key is used up here. In term 1, for a subject with a second test, the
// cursor goes 1, 2, 3, 4 and then to column 1 of the next line; in other cases it goes 1, 2, 4.
bool TNotes1::DBGrid1KeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape
        && key != Qt::Key_Tab)
        return false;
    db::Table &lines = Data1->Note_Lig;
    if (!lines.isActive())
        return true;
    // Esc too posts the line: a grade grid never drops what was typed.
    if (lines.isEditing())
        lines.post();
    if (key == Qt::Key_Escape)
        return true;
    const int column = DBGrid1->selectedColumn();
    // Outside the four mark columns Tab is handed back for its usual effect, while Enter is used
    // up without moving.
    if (column < ContinuousColumn || column > ExamColumn)
        return key != Qt::Key_Tab;
    int next = column + 1;
    if (next == SecondTestColumn
        && (!isSecondTestSubject() || DBGrid1->column(SecondTestColumn).fieldName.isEmpty()))
        ++next;
    // The line was posted above, so moving to the next one leaves no edit pending.
    if (next > ExamColumn) {
        next = ContinuousColumn;
        lines.next();
    }
    DBGrid1->setSelectedColumn(next);
    return true;
}

void TNotes1::setMarker(const QString &marker)
{
    db::Table &lines = Data1->Note_Lig;
    if (!lines.isActive() || lines.isEmpty())
        return;
    // Tested before unlocked(), so the grade code is not asked for in a column that takes no
    // marker. Only the first test and the exam take one; an empty marker removes it.
    const int column = DBGrid1->selectedColumn();
    if (column != FirstTestColumn && column != ExamColumn)
        return;
    if (!unlocked())
        return;
    grades::setAbsenceMarker(lines, term(), column == FirstTestColumn, marker);
}

void TNotes1::Action3Execute()
{
    setMarker(data::justifiedAbsence());
}

void TNotes1::Action4Execute()
{
    setMarker(data::unjustifiedAbsence());
}

void TNotes1::Action5Execute()
{
    setMarker(QString());
}

void TNotes1::F11Execute()
{
    SansRangs = SansRangs == 1 ? 0 : 1;
}

// Switches the lines between subject order and the order given by the Order field. The comparison
// ignores case, and any index other than the plain subject one leads to the plain one first.
void TNotes1::CtrlF7Execute()
{
    db::Table &lines = Data1->Note_Lig;
    const bool bySubject = lines.indexFieldNames().compare(s("Mat;Niv;NumClass;Matiere"),
                                                           Qt::CaseInsensitive)
                           == 0;
    lines.setIndexFieldNames(bySubject ? s("Mat;Niv;NumClass;Order;Matiere")
                                       : s("Mat;Niv;NumClass;Matiere"));
}

// Changes one line and posts it; callers that treat several lines supply the transaction. The
// marks and the coefficient become null rather than 0, so they are empty and not zero marks. For
// term 2 the fields are A2, B2, D2, C2 and Coof2.
void TNotes1::exempt(db::Dataset &lines, int t)
{
    const QString n = QString::number(t);
    lines.edit();
    for (const char *mark : {"A", "B", "D", "C", "Coof"})
        lines.field(s(mark) + n).clear();
    lines.field(s("N_Obs") + n).setValue(data::ExemptRemark);
    db::Field &remark = lines.field(s("Obs") + n);
    // Up to 2017 the remark is the label of its code, not a text of the line.
    if (remark.kind() == db::FieldKind::Data)
        remark.setValue(s("معفي(ة)"));
    lines.post();
}

void TNotes1::ExemptPupilSubject()
{
    db::Table &lines = Data1->Note_Lig;
    if (!lines.isActive() || lines.isEmpty() || !unlocked())
        return;
    if (!ui::interaction().confirm(
            s("هل تريد إعفاء هذا التلميذ من المادة المحددة بالنسبة لهذا الفصل"), this))
        return;
    exempt(lines, term());
}

void TNotes1::ExemptPupilTerm()
{
    db::Table &lines = Data1->Note_Lig;
    if (!lines.isActive() || lines.isEmpty() || !unlocked())
        return;
    if (!ui::interaction().confirm(
            s("هل تريد إعفاء هذا التلميذ من كل المواد بالنسبة لهذا الفصل"), this))
        return;
    // Read once before the loop, so that all the lines are changed for the same term.
    const int t = term();
    // The commit comes after the last line, so an error midway leaves the method without reaching
    // it.
    db::Transaction transaction(Data1->Data);
    for (lines.first(); !lines.eof(); lines.next())
        exempt(lines, t);
    transaction.commit();
}

void TNotes1::ExemptClassSubject()
{
    exemptClass(true);
}

void TNotes1::ExemptClassTerm()
{
    exemptClass(false);
}

// Walks the pupils and, for each, the lines that Note_Lig shows for that pupil, calling exempt on
// each. For a single subject a filter narrows the inner loop; the outer loop is the same in both
// cases.
void TNotes1::exemptClass(bool oneSubject)
{
    TData1 &d = *Data1;
    db::Table &lines = d.Note_Lig;
    if (!lines.isActive() || lines.isEmpty() || !unlocked())
        return;
    // Taken from the current line now, because the filter and the loops below move the cursor.
    const qint64 subject = lines.field(s("Matiere")).asInteger();
    const QString question =
        oneSubject ? s("هل تريد فعلا إعفاء كل القسم من مادة :  ")
                         + lines.field(s("NomMatiere")).asString()
                   : s("هل تريد إعفاء هذا القسم من كل المواد بالنسبة لهذا الفصل");
    if (!ui::interaction().confirm(question, this))
        return;
    const int t = term();
    // The whole class or nothing.
    db::Transaction transaction(d.Data);
    const QString previousFilter = lines.filter();
    // Set up before the filter is changed, so the old one comes back however the method ends.
    // Database errors are swallowed because this may run while another error is already on its way
    // out. The list ends on its first pupil, not on the one selected before.
    const auto restore = db::quietGuard([&] {
        try {
            if (oneSubject)
                lines.setFilter(previousFilter);
            d.eleves.first();
        } catch (const db::Error &) {
        }
    });
    if (oneSubject)
        lines.setFilter(s("matiere=") + QString::number(subject));
    for (d.eleves.first(); !d.eleves.eof(); d.eleves.next()) {
        for (lines.first(); !lines.eof(); lines.next())
            exempt(lines, t);
    }
    transaction.commit();
}

void TNotes1::SpeedButton1Click()
{
    // The search, order, group and key handlers from here on pass straight to m_pupils, which made
    // their controls in buildPupils; this window holds no search state of its own.
    m_pupils->quickSearch();
}

void TNotes1::KEY1Click()
{
    m_pupils->orderBy(1);
}

void TNotes1::KEY2Click()
{
    m_pupils->orderBy(2);
}

void TNotes1::KEY3Click()
{
    m_pupils->orderBy(3);
}

void TNotes1::G0Click()
{
    m_pupils->showGroup(0);
}

void TNotes1::G1Click()
{
    m_pupils->showGroup(1);
}

void TNotes1::G2Click()
{
    m_pupils->showGroup(2);
}

void TNotes1::Index4Change()
{
    m_pupils->searchCode();
}

void TNotes1::Index5Change()
{
    m_pupils->searchName();
}

bool TNotes1::Index4KeyDown(int key)
{
    return m_pupils->searchKeyDown(key);
}

bool TNotes1::DBGrid2KeyDown(int key)
{
    return m_pupils->gridKeyDown(key);
}

void TNotes1::DBGrid2KeyPress(QChar key)
{
    m_pupils->gridKeyPress(key);
}

// The path stays empty when there is no pupil or the code is not a pupil code. That case and a
// path that does not exist both end in the default picture from Main1, so the previous pupil's
// photo does not stay on screen.
void TNotes1::showPhoto()
{
    db::Table &e = Data1->eleves;
    const QString mat = e.isActive() && !e.isEmpty() ? e.field(s("Mat")).asString() : QString();
    QString path;
    if (data::isPupilCode(mat)) {
        path = sys::resolvePath(Main1->Memo1 + s("\\PHOTOS\\ELEVES\\")
                                + e.field(s("Photo")).asString());
    }
    if (!path.isEmpty() && QFileInfo::exists(path))
        Photo->setImage(office::loadPhoto(path));
    else
        Photo->setImage(Main1->Photo);
}

// Called through the hook set in prepareForShow, and by formActivate when the rows are back. The
// photo is loaded only if PhotoAuto is 1; the annual boxes are always rebound, since their fields
// depend on the pupil's level and averages.
void TNotes1::elevesAfterScroll(db::Dataset &)
{
    if (Main1->PhotoAuto == 1)
        showPhoto();
    bindAnnual(true);
}

bool TNotes1::formKeyDown(QKeyEvent *event)
{
    QWidget *focus = QApplication::focusWidget();
    // The focus may be on an editor inside the grid, hence the ancestor test. Elsewhere Enter, Esc
    // and Tab keep their usual meaning.
    if (!focus || (focus != DBGrid1 && !DBGrid1->isAncestorOf(focus)))
        return false;
    // Enter on the numeric keypad carries KeypadModifier and has to pass; combinations such as
    // Ctrl+Enter are left alone.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    return DBGrid1KeyDown(event->key());
}
