// Grade entry by subject: choices of subject, teacher and class, the term and its lock, the
// grade code, keys, absence markers, searches and orders.
#include "grades/Note_Lig1.h"

#include "data/Data1.h"
#include "data/GradeLine.h"
#include "grades/AbsenceMarkers.h"
#include "grades/passe1.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Guard.h"
#include "shell/Main1_commands.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Runs the grade entry window on the shared datasets of Data1. Choosing a subject closes the lines
// and the assignments, choosing a teacher reopens and filters them, and each move to another class
// reloads the lines and scans them for marks. That scan sets m_lock and m_editable, which decide
// whether keys, clicks and absence markers may write at once or only after the grade code.
// formActivate hooks the window into the datasets and formClose must undo this, since other
// windows use the same data.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A static inside the function exists from its first use, so actions can be given before the
// window is made.
QMap<TNote_Lig1::Action, std::function<void(TNote_Lig1 &)>> &givenActions()
{
    static QMap<TNote_Lig1::Action, std::function<void(TNote_Lig1 &)>> map;
    return map;
}

const QString realSubjects = QStringLiteral("NumMat<>0");

// These positions must match the column list built in the constructor.
constexpr int ContinuousColumn = 4;
constexpr int FirstTestColumn = 5;
constexpr int SecondTestColumn = 6;
constexpr int ExamColumn = 7;
constexpr int YearColumn = 12;

// The kind letter and the term make the field name: 'B' and 2 give B2.
QString markName(char kind, int term)
{
    return QLatin1Char(kind) + QString::number(term);
}

} // namespace

// The action is kept even when there is no window yet, as the constructor calls enableActions
// itself. An empty function disables the button again.
void TNote_Lig1::setAction(Action action, std::function<void(TNote_Lig1 &)> run)
{
    givenActions()[action] = std::move(run);
    if (Note_Lig1)
        Note_Lig1->enableActions();
}

void TNote_Lig1::enableActions()
{
    SCButton1->setEnabled(givenActions().value(Action::EntrySheets) != nullptr);
    SCButton400->setEnabled(givenActions().value(Action::GradeFileImport) != nullptr);
    // enableActions runs again for each action given; without dropping the earlier connections one
    // click would run the action several times.
    disconnect(SCButton1, &QPushButton::clicked, this, nullptr);
    disconnect(SCButton400, &QPushButton::clicked, this, nullptr);
    const std::pair<QPushButton *, Action> given[] = {{SCButton1, Action::EntrySheets},
                                                      {SCButton400, Action::GradeFileImport}};
    for (const auto &[b, action] : given) {
        connect(b, &QPushButton::clicked, this, ui::guard([this, action] {
                    // Looked up at the click, so an action replaced later is the one that runs.
                    if (const auto run = givenActions().value(action))
                        run(*this);
                }, this));
    }
}

QRadioButton *TNote_Lig1::termRadio(int t) const
{
    return t == 1 ? TRIM1 : t == 2 ? TRIM2 : TRIM3;
}

int TNote_Lig1::term() const
{
    if (TRIM2->isChecked())
        return 2;
    if (TRIM3->isChecked())
        return 3;
    return 1;
}

// The radio's enabled state is the only record of a closed term here; formActivate sets it from
// the school's row.
bool TNote_Lig1::termOpen() const
{
    return termRadio(term())->isEnabled();
}

void TNote_Lig1::showImportCaption()
{
    SCButton400->setText(s("إستيراد من ملفات النقاط  Excel الفصل ") + termRadio(term())->text());
}

void TNote_Lig1::prepareForShow()
{
    const int month = Data1->DateDuJour.month;
    // October to December give term 1, January to March term 2, the rest term 3: month 11 gives 1,
    // month 2 gives 2, month 5 gives 3. Whether the term is closed is not looked at here;
    // formActivate unbinds the columns in that case.
    const int t = month >= 10 ? 1 : month >= 1 && month <= 3 ? 2 : 3;
    termRadio(t)->setChecked(true);
    bindTerm(t);
    scanLock();
}

void TNote_Lig1::formActivate()
{
    TData1 &d = *Data1;
    showImportCaption();
    // The callbacks are stored in the data module, so they hold a guarded pointer and skip the
    // window's part once it is destroyed.
    const QPointer<TNote_Lig1> self(this);
    d.Affects00.afterScroll = [self](db::Dataset &a) {
        if (self)
            self->affects00AfterScroll(a);
    };
    // The window can be activated more than once while shown. Without this flag a second pass
    // would save the window's own wrapper as the data module's rule, and formClose would restore
    // the wrong one.
    if (!m_hooked) {
        // A stored line rewrites the results sheet of the pupil current in eleves: that pupil
        // must be the line's own, whatever class the lines come from.
        m_beforePost = d.Note_Lig.beforePost;
        // followPupil comes before the rule, because the rule works on the pupil current in
        // eleves.
        d.Note_Lig.beforePost = [self, rule = m_beforePost](db::Dataset &lines) {
            if (self)
                self->followPupil(lines);
            if (rule)
                rule(lines);
        };
        m_hooked = true;
    }
    const bool school = d.Societe.isActive() && !d.Societe.isEmpty();
    for (int t = 1; t <= 3; ++t) {
        // A true T1, T2 or T3 in the school's row closes that term. With no row to read, all three
        // stay open.
        termRadio(t)->setEnabled(!(school
                                   && d.Societe.field(s("T") + QString::number(t)).asBoolean()));
    }
    // Cleared first, so that a closed term shows no fields left over from an earlier binding.
    unbindTerm();
    // A closed term selected stays unbound.
    if (termOpen()) {
        bindTerm(term());
        scanLock();
    }
    // The subjects to choose from: the empty reference row 0 is none.
    if (d.Matieres00.filter() != realSubjects)
        d.Matieres00.setFilter(realSubjects);
    d.Matieres00.open();
    if (!d.Matieres00.isEmpty()) {
        const QVariant subject = d.Matieres00.field(s("NumMat")).value();
        Liste1->setKeyValue(subject);
        d.Note_Lig.setFilter(s("Matiere=") + QString::number(subject.toLongLong()));
    }
}

void TNote_Lig1::formClose(CloseAction &)
{
    TData1 &d = *Data1;
    // Posted while the beforePost hook is still in place, so the last line also gets its own pupil
    // before the rule runs.
    postPending();
    // The assignments serve other windows once this one is closed.
    d.Affects00.afterScroll = nullptr;
    if (m_hooked) {
        d.Note_Lig.beforePost = m_beforePost;
        m_hooked = false;
    }
    d.Matieres00.close();
    d.Matieres00.setFilter(QString());
    d.Personns00.close();
    d.Affects00.close();
}

void TNote_Lig1::SCButton6Click()
{
    // Cancel discards nothing typed: formClose posts the pending line.
    setModalResult(ui::ModalResult::Cancel);
}

void TNote_Lig1::postPending()
{
    db::Table &lines = Data1->Note_Lig;
    if (lines.isActive() && lines.isEditing())
        lines.post();
}

void TNote_Lig1::followPupil(db::Dataset &lines)
{
    TData1 &d = *Data1;
    const QVariant mat = lines.field(s("Mat")).value();
    // Nothing moves when the pupils are closed or already stand on the line's pupil, which is the
    // usual case while typing down one class.
    if (!d.eleves.isActive() || (!d.eleves.isEmpty() && d.eleves.field(s("Mat")).value() == mat))
        return;
    const QVariant level = lines.field(s("Niv")).value();
    const QVariant classNumber = lines.field(s("NumClass")).value();
    if (d.Divs.field(s("Niv")).value() != level)
        d.Divs.locate(s("Niv"), level);
    // A class is matched by level and number together, and it is moved before the pupil is
    // searched.
    if (d.classes.field(s("Niv")).value() != level
        || d.classes.field(s("NumClass")).value() != classNumber)
        d.classes.locate(s("Niv;NumClass"), QVariantList{level, classNumber});
    d.eleves.locate(s("Mat"), mat);
}

// After a new subject the lines and assignments stay closed until a teacher is chosen; Liste2Click
// then opens them with the new subject's filter.
void TNote_Lig1::Liste1Click()
{
    postPending();
    Data1->Note_Lig.close();
    Data1->Affects00.close();
}

// Reached by a mouse press on the teacher box. A choice made without the mouse skips this step, so
// Liste2Click posts and closes again itself.
void TNote_Lig1::Liste2DropDown()
{
    postPending();
    Data1->Note_Lig.close();
}

void TNote_Lig1::Liste2Click()
{
    TData1 &d = *Data1;
    postPending();
    d.Note_Lig.close();
    d.Affects00.close();
    d.Affects00.open();
    d.Note_Lig.open();
    const QString subject = QString::number(d.Matieres00.field(s("NumMat")).asInteger());
    d.Note_Lig.setFilter(s("Matiere=") + subject);
    // A subject whose Order is 1 takes only assignments with Order 1, the others any non-zero
    // Order. Subject 5 with Order 1 gives "Niv<90 and Order=1 and NumMat=5".
    d.Affects00.setFilter(d.Matieres00.field(s("Order")).asInteger() == 1
                              ? s("Niv<90 and Order=1 and NumMat=") + subject
                              : s("Niv<90 and Order<>0 and NumMat=") + subject);
    // Term by month: January to March the first, any other month the second. A closed term
    // is not selected: the term in force stays.
    d.DateDuJour.decode(shell::today());
    const int t = d.DateDuJour.month <= 3 ? 1 : 2;
    QRadioButton *radio = termRadio(t);
    if (!radio->isChecked() && radio->isEnabled()) {
        // The radio is checked before the handler runs, because scanLock asks term(), which reads
        // the radios.
        radio->setChecked(true);
        t == 1 ? TRIM1Click() : TRIM2Click();
    }
}

// The three term handlers work alike: bindTerm points the columns at the term's fields, then
// scanLock decides anew whether they can be edited. With the lines open, a code given for one term
// therefore does not carry over to another.
void TNote_Lig1::TRIM1Click()
{
    bindTerm(1);
    scanLock();
}

void TNote_Lig1::TRIM2Click()
{
    bindTerm(2);
    scanLock();
}

void TNote_Lig1::TRIM3Click()
{
    bindTerm(3);
    scanLock();
}

void TNote_Lig1::unbindTerm()
{
    // Only the field names are emptied; the columns stay, so their positions remain valid.
    for (int c = ContinuousColumn; c <= YearColumn; ++c)
        DBGrid1->column(c).fieldName.clear();
    DBGrid1->updateColumns();
}

void TNote_Lig1::bindTerm(int t)
{
    showImportCaption();
    const QString n = QString::number(t);
    DBGrid1->column(ContinuousColumn).fieldName = s("A") + n;
    DBGrid1->column(FirstTestColumn).fieldName = s("B") + n;
    // Only the first term has a second test, so in terms 2 and 3 column 6 has no field. For term 1
    // the columns become A1, B1, D1, C1, Mm1, Coof1, MCF1 and Obs1; the yearly column is left to
    // scanLock.
    DBGrid1->column(SecondTestColumn).fieldName = t == 1 ? s("D1") : QString();
    DBGrid1->column(ExamColumn).fieldName = s("C") + n;
    DBGrid1->column(8).fieldName = s("Mm") + n;
    DBGrid1->column(9).fieldName = s("Coof") + n;
    DBGrid1->column(10).fieldName = s("MCF") + n;
    DBGrid1->column(11).fieldName = s("Obs") + n;
    DBGrid1->updateColumns();
}

void TNote_Lig1::scanLock()
{
    db::Table &lines = Data1->Note_Lig;
    // With the lines closed, the lock and the editing state stay as they were.
    if (!lines.isActive())
        return;
    // A line being edited is stored before the scan moves the cursor away from it, so its marks
    // count too.
    if (!lines.isEmpty() && lines.isEditing())
        lines.post();
    const int t = term();
    m_lock = 0;
    lines.disableControls();
    {
        // Runs when the block is left, by an exception as well: without it the grid would stay
        // frozen after a failed scan. The cursor ends on the first line, not where the user was.
        const auto resume = db::quietGuard([&] {
            lines.first();
            lines.enableControls();
        });
        // The fields are fetched once and read the current line as the cursor moves. All four
        // kinds are looked up in every term, D2 and D3 included, although only D1 has a column.
        const db::Field *marks[] = {&lines.field(markName('A', t)), &lines.field(markName('B', t)),
                                    &lines.field(markName('D', t)), &lines.field(markName('C', t))};
        for (lines.first(); !lines.eof(); lines.next()) {
            for (const db::Field *mark : marks) {
                // Only a mark above 0 locks the term; a class holding nothing but zeros stays open
                // for typing.
                if (mark->asFloat() > 0)
                    m_lock = 1;
            }
        }
        // An empty class keeps the yearly column as it was.
        if (lines.recordCount() > 0)
            DBGrid1->column(YearColumn).fieldName = t == 3 ? s("MA") : QString();
    }
    DBGrid1->updateColumns();
    setGradesEditable(m_lock == 0);
}

void TNote_Lig1::setGradesEditable(bool editable)
{
    m_editable = editable;
    ui::DbGrid::Options options = ui::DbGrid::Titles | ui::DbGrid::Indicator
                                  | ui::DbGrid::Lines | ui::DbGrid::ConfirmDelete;
    // Editing and whole-row selection exclude each other, so a locked grid shows a selected row in
    // place of a cell cursor.
    options |= editable ? ui::DbGrid::Editing : ui::DbGrid::RowSelect;
    DBGrid1->setOptions(options);
    DBGrid1->setReadOnly(!editable);
}

void TNote_Lig1::affects00AfterScroll(db::Dataset &)
{
    db::Table &lines = Data1->Note_Lig;
    applyOrder();
    if (lines.isActive() && !lines.isEmpty() && lines.isEditing())
        lines.post();
    // Closed and reopened so the lines are read afresh after the class cursor has moved. scanLock
    // then sets the lock for this class, and a code given for the previous one no longer counts.
    lines.close();
    lines.open();
    scanLock();
    if (lines.isActive())
        applyOrder();
}

bool TNote_Lig1::unlocked()
{
    // A closed term is never changed here; an open one holding marks only behind the code.
    if (!termOpen())
        return false;
    // The code is asked only while the grid is locked. A wrong or cancelled answer leaves
    // m_editable false, so the caller gives up; a right one lasts until the next scanLock.
    if (!m_editable && grades::askGradeCode(this) == grades::GradeCode::Right)
        setGradesEditable(true);
    return m_editable;
}

void TNote_Lig1::DBGrid1CellClick()
{
    // The code is asked only when marks are what locked the grid; an editable grid takes the click
    // as it is.
    if (m_editable || m_lock != 1)
        return;
    // The cell clicked stays the one typed in once the code is given.
    const int column = DBGrid1->selectedColumn();
    if (grades::askGradeCode(this) == grades::GradeCode::Right)
        setGradesEditable(true);
    DBGrid1->setSelectedColumn(column);
}

bool TNote_Lig1::DBGrid1KeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape
        && key != Qt::Key_Tab)
        return false;
    db::Table &lines = Data1->Note_Lig;
    // Without lines, Enter and Esc are swallowed, while Tab is passed on so that it can still move
    // the focus.
    if (!lines.isActive() || lines.isEmpty())
        return key != Qt::Key_Tab;
    // Esc too stores the line: a grade grid never drops what was typed.
    if (m_editable && termOpen()) {
        // The line is posted even if nothing was typed, so the beforePost hook runs each time one
        // of these keys is pressed.
        lines.edit();
        lines.post();
    }
    if (key == Qt::Key_Escape)
        return true;
    int column = DBGrid1->selectedColumn();
    if (Box1->isChecked() && column == ContinuousColumn && m_editable && termOpen()) {
        copyContinuous();
        return true;
    }
    // From column 7 on, the cursor goes to column 4 of the next pupil. Before that it steps right:
    // 4 to 5, then 5 to 6 for a second-test subject or straight to 7 for the others.
    if (column > SecondTestColumn) {
        lines.next();
        column = ContinuousColumn;
    } else {
        ++column;
        if (column == SecondTestColumn
            && !data::isSecondTestSubject(int(lines.field(s("Matiere")).asInteger())))
            ++column;
    }
    DBGrid1->setSelectedColumn(column);
    return true;
}

void TNote_Lig1::copyContinuous()
{
    db::Table &lines = Data1->Note_Lig;
    const int t = term();
    // The caller has just posted the line, so it must be put back into edit mode. With 12 in A1,
    // B1 and C1 both become 12, replacing what they held; D1 is not touched.
    lines.edit();
    const QVariant continuous = lines.field(markName('A', t)).value();
    lines.field(markName('B', t)).setValue(continuous);
    lines.field(markName('C', t)).setValue(continuous);
    lines.post();
    lines.next();
    DBGrid1->setSelectedColumn(ContinuousColumn);
}

void TNote_Lig1::setMarker(const QString &marker)
{
    db::Table &lines = Data1->Note_Lig;
    if (!lines.isActive() || lines.isEmpty())
        return;
    const int column = DBGrid1->selectedColumn();
    // Only the first test and the exam take a marker here. This is checked before unlocked(), so
    // the code is not asked for a column that could not use it.
    if (column != FirstTestColumn && column != ExamColumn)
        return;
    if (!unlocked())
        return;
    grades::setAbsenceMarker(lines, term(), column == FirstTestColumn, marker);
}

void TNote_Lig1::Action3Execute()
{
    setMarker(data::justifiedAbsence());
}

void TNote_Lig1::Action4Execute()
{
    setMarker(data::unjustifiedAbsence());
}

void TNote_Lig1::Action5Execute()
{
    // An empty marker removes the absence through the same checks, so a locked term asks for the
    // code here too.
    setMarker(QString());
}

void TNote_Lig1::Index4Change()
{
    db::Table &lines = Data1->Note_Lig;
    // The search matches the start of the code, so each typed character narrows it. An emptied box
    // leaves the cursor where it is.
    if (lines.isActive() && !Index4->text().isEmpty())
        lines.locate(s("Mat"), Index4->text(), db::LocateOption::PartialKey);
}

void TNote_Lig1::Index5Change()
{
    db::Table &lines = Data1->Note_Lig;
    if (lines.isActive() && !Index5->text().isEmpty())
        lines.locate(s("ENom"), Index5->text(), db::LocateOption::PartialKey);
}

void TNote_Lig1::applyOrder()
{
    if (KEY1->isChecked())
        KEY1Click();
    else
        KEY2Click();
}

// Also called by applyOrder, not just by the radio. The order is changed while the table is
// closed, and the table is reopened only if it was open, so choosing an order never opens the
// lines by itself. Both orders begin with level and class, which keeps a class together.
void TNote_Lig1::KEY1Click()
{
    if (!KEY1->isChecked())
        return;
    db::Table &lines = Data1->Note_Lig;
    const bool wasOpen = lines.isActive();
    lines.close();
    lines.setIndexFieldNames(s("Niv;Numclass;Enom;Eprenom"));
    if (wasOpen)
        lines.open();
}

void TNote_Lig1::KEY2Click()
{
    if (!KEY2->isChecked())
        return;
    db::Table &lines = Data1->Note_Lig;
    const bool wasOpen = lines.isActive();
    lines.close();
    lines.setIndexFieldNames(s("Niv;Numclass;Ordre"));
    if (wasOpen)
        lines.open();
}

bool TNote_Lig1::formKeyDown(QKeyEvent *event)
{
    QWidget *focus = QApplication::focusWidget();
    // The cell editor is a child of the grid, so its keys count as the grid's. Keys pressed
    // elsewhere, such as in the search boxes, are left alone.
    if (!focus || (focus != DBGrid1 && !DBGrid1->isAncestorOf(focus)))
        return false;
    // Digits and Enter from the numeric keypad carry KeypadModifier and must still pass;
    // combinations with Shift, Ctrl or Alt are not handled here.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    // A mark typed into the locked grid asks the grade code as a click does, instead of the
    // grid's own search taking it to another pupil; the cell the user was on takes what is
    // typed after it.
    if (focus == DBGrid1 && !m_editable && m_lock == 1 && !event->text().isEmpty()
        && event->text().at(0).isPrint()) {
        const int column = DBGrid1->selectedColumn();
        // A cursor outside the mark columns 4 to 7 is first brought to the continuous mark. The
        // typed character itself only opens the code dialog and is not entered.
        if (column < ContinuousColumn || column > ExamColumn)
            DBGrid1->setSelectedColumn(ContinuousColumn);
        DBGrid1CellClick();
        return true;
    }
    // Nothing being typed: Esc goes to the window's close button.
    if (event->key() == Qt::Key_Escape && focus == DBGrid1
        && !(DBGrid1->dataset() && DBGrid1->dataset()->isActive()
             && DBGrid1->dataset()->isEditing()))
        return false;
    // While a line is being edited, Esc arrives here and stores it with the window still open; a
    // further Esc on the grid itself then goes to the close button.
    return DBGrid1KeyDown(event->key());
}

bool TNote_Lig1::eventFilter(QObject *watched, QEvent *event)
{
    // A search box is emptied when it loses the focus, so the next search starts from nothing. The
    // event is not consumed and goes on to the base class.
    if ((watched == Index4 || watched == Index5) && event->type() == QEvent::FocusOut)
        static_cast<QLineEdit *>(watched)->clear();
    if (watched == Liste2 && event->type() == QEvent::MouseButtonPress)
        ui::runGuarded([this] { Liste2DropDown(); }, this);
    return ui::Form::eventFilter(watched, event);
}
