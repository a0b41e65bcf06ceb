/*
 * Lets the user enter exam marks in a window of three linked grids: classes, the pupils of the
 * current class and the marks of the current pupil. The grids work on the shared datasets of
 * Data1, so prepareForShow() sets filter, master link and sort order again before each showing.
 * Marks start locked; a click on a mark leads to askCode(), which unlocks them for the rest of
 * that showing. formKeyDown() sends keys to the handler of the focused grid, and refreshSums()
 * brings the totals up to date after changes.
 */
#include "orientation/BEF1.h"

#include "data/Data1.h"
#include "data/ExamMarks.h"
#include "grades/passe1.h"
#include "orientation/PupilOrderSearch.h"
#include "platform/db/Db.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "shell/Main1.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <memory>

TBEF1 *BEF1 = nullptr;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QPushButton *button(const char *name, const char *caption, QWidget *parent)
{
    auto *b = new QPushButton(s(caption), parent);
    b->setObjectName(s(name));
    return b;
}

ui::DbEdit *sumEdit(const char *name, db::DataSource *source, const char *field, QWidget *parent)
{
    auto *e = new ui::DbEdit(source, s(field), parent);
    e->setObjectName(s(name));
    // Totals are only displayed here; typing goes through the grids.
    e->setFieldReadOnly(true);
    e->setMaximumWidth(90);
    return e;
}

bool isEnterKey(int key)
{
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter; both count as
    // Enter here.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TBEF1::TBEF1(QWidget *parent)
    : ui::Form(parent)
{
    TData1 &d = *Data1;
    setObjectName(s("BEF1"));
    setWindowTitle(s("إدخال و تغيير معدلات ش.ت.م"));
    setMdiChild(true);
    setKeyPreview(true);
    auto *layout = new QHBoxLayout(this);

    // Moving in this grid chooses the class: prepareForShow() makes its source the master of the
    // pupils table.
    DBGrid1 = new ui::DbGrid(&d.S_Classes2, this);
    DBGrid1->setObjectName(s("DBGrid1"));
    DBGrid1->setColumns({{s("Class"), s("القسم"), 80}});
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
    DBGrid1->setReadOnly(true);
    DBGrid1->setMaximumWidth(120);
    addColorTarget(DBGrid1);
    layout->addWidget(DBGrid1);

    auto *middle = new QVBoxLayout;
    auto *top = new QHBoxLayout;
    Finder = new orientation::PupilOrderSearch(this);
    RadioCode = Finder->RadioCode;
    RadioAlpha = Finder->RadioAlpha;
    SpeedButton2 = Finder->SpeedButton2;
    Index4 = Finder->Index4;
    Index5 = Finder->Index5;
    SpeedButton1 = Finder->SpeedButton1;
    top->addWidget(Finder->orderBox);
    top->addWidget(Finder->searchBox, 1);
    middle->addLayout(top);

    DBGrid2 = new ui::DbGrid(&d.S_Table1, this);
    DBGrid2->setObjectName(s("DBGrid2"));
    QList<ui::GridColumn> pupils = {{s("Mat"), s("رمز التلميذ"), 62},
                                    {s("Ordre"), s("رقم التسجيل"), 70},
                                    {s("Nom"), s("اللقب"), 110},
                                    {s("Prenom"), s("الإسم"), 110},
                                    {s("DateNess"), s("تاريخ الإزدياد"), 80},
                                    {s("MA"), s("م.العام"), 60},
                                    {s("M_BEF"), s("ش.ت.م"), 60},
                                    {s("M_Pass"), s("م.القبول"), 60}};
    // Every pupil column is read-only except the exam average, whose flag setMarksEditable()
    // switches later.
    for (int c = 0; c < pupils.size(); ++c)
        pupils[c].readOnly = c != ExamAverageColumn;
    DBGrid2->setColumns(pupils);
    DBGrid2->onCellClick = [this](int column) { DBGrid2CellClick(column); };
    DBGrid2->installEventFilter(this);
    addColorTarget(DBGrid2);
    middle->addWidget(DBGrid2, 1);
    layout->addLayout(middle, 3);

    auto *right = new QVBoxLayout;
    DBGrid3 = new ui::DbGrid(&d.S_BEF, this);
    DBGrid3->setObjectName(s("DBGrid3"));
    // an out-of-range mark abandons the pending changes of its line
    DBGrid3->setRefusalAbandonsRow(true);
    QList<ui::GridColumn> marks = {{s("NomMatiere"), s("المادة"), 170},
                                   {s("CoofBef"), s("المعامل"), 60},
                                   {s("Note"), s("النقطة"), 60}};
    // Only the subject name is fixed; coefficient and mark can both be typed once the grid is
    // unlocked.
    marks[0].readOnly = true;
    DBGrid3->setColumns(marks);
    DBGrid3->onCellClick = [this](int) { DBGrid3CellClick(); };
    Finder->focusAfterMove = DBGrid3;
    addColorTarget(DBGrid3);
    right->addWidget(DBGrid3, 1);

    auto *sums = new QGridLayout;
    DBEdit1 = sumEdit("DBEdit1", &d.S_Table1, "M_BEF", this);
    DBEdit2 = sumEdit("DBEdit2", &d.S_Table1, "SNote", this);
    DBEdit3 = sumEdit("DBEdit3", &d.S_Table1, "SCoof", this);
    sums->addWidget(new QLabel(s("معدل ش.ت.م :"), this), 0, 0);
    sums->addWidget(DBEdit1, 0, 1);
    sums->addWidget(new QLabel(s("م. النقطة x معا :"), this), 1, 0);
    sums->addWidget(DBEdit2, 1, 1);
    sums->addWidget(new QLabel(s("م. المعاملات :"), this), 2, 0);
    sums->addWidget(DBEdit3, 2, 1);
    right->addLayout(sums);
    BitBtn1 = button("BitBtn1", "تحضير المواد", this);
    addColorTarget(BitBtn1);
    right->addWidget(BitBtn1);
    layout->addLayout(right, 2);

    connect(BitBtn1, &QPushButton::clicked, this, ui::guard([this] { BitBtn1Click(); }, this));
    const auto key = [this](int code, std::function<void()> run) {
        auto *shortcut = new QShortcut(QKeySequence(code), this);
        // The shortcut works only while the focus is inside this window, so F8 pressed in another
        // child window does not empty the marks.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, ui::guard(std::move(run), this));
    };
    key(Qt::Key_F8, [this] { EmptyMarks(); });
    // Has to follow both setColumns() calls, because it changes a column of the pupils grid as
    // well as the marks grid.
    setMarksEditable(false);
    resize(1200, 680);
}

TBEF1::~TBEF1()
{
    // Clearing the global makes the next showExamMarks() build a new window instead of using a
    // deleted one.
    if (BEF1 == this)
        BEF1 = nullptr;
}

void TBEF1::setMarksEditable(bool editable)
{
    m_editable = editable;
    ui::DbGrid::Options options = ui::DbGrid::Titles | ui::DbGrid::Indicator
                                  | ui::DbGrid::Lines;
    // The options are replaced as a whole: unlocked, single cells can be edited; locked, the whole
    // row is selected.
    options |= editable ? ui::DbGrid::Editing : ui::DbGrid::RowSelect;
    DBGrid3->setOptions(options);
    DBGrid3->setReadOnly(!editable);
    // The exam average of the pupils grid is a mark like the others.
    DBGrid2->column(ExamAverageColumn).readOnly = !editable;
    DBGrid2->updateColumns();
}

bool TBEF1::askCode()
{
    // An unlocked window does not ask again. A wrong or cancelled code leaves the marks locked,
    // and the next click asks once more.
    if (!m_editable && grades::askGradeCode(this) == grades::GradeCode::Right)
        setMarksEditable(true);
    return m_editable;
}

void TBEF1::prepareForShow()
{
    TData1 &d = *Data1;
    // The window is reused, so an unlock from an earlier showing must not carry over.
    setMarksEditable(false);
    if (!d.Matieres2.isActive())
        d.Matieres2.open();
    d.Divs2.setFilter(s("Niv=4"));
    d.Divs2.setFiltered(true);
    d.Table1.setMasterSource(&d.S_Classes2, s("Niv;NumClass"));
    RadioAlpha->setChecked(true);
    // Sort order and the radio button set above must agree: both start at name order.
    d.Table1.setIndexFieldNames(s(orientation::PupilOrderSearch::NameOrder));
    if (d.Table1.isActive())
        d.Table1.first();
    // A pupil's subjects in their display order, those without one first.
    d.BEF.setIndexFieldNames(s("Mat;Order;Matiere"));
    // The fourth year's classes, their pupils and marks, whatever another window or the
    // neutral state made of them while this one was behind.
    ui::SharedView &view = sharedView();
    // The same window is prepared again and again, so the old watches are dropped before the four
    // are set anew.
    view.forget();
    view.watch(d.Divs2, s("Niv"));
    view.watch(d.Classes2, s("Niv;NumClass"));
    view.watch(d.Table1, s("Mat"));
    view.watch(d.BEF);
}

void TBEF1::formActivate()
{
    if (Data1 && Data1->Table1.isActive())
        refreshSums();
}

void TBEF1::refreshSums()
{
    TData1 &d = *Data1;
    // The totals are queried again before the pupils are refreshed, since the three sum boxes read
    // from the pupils table.
    for (db::Query *sums : {&d.SumBef, &d.SumBef2}) {
        sums->close();
        sums->open();
    }
    // The pupil's marks are read again with him: the subject the user was on stays current, so
    // that the next key lands where it did before the window left the front.
    const db::Bookmark subject =
        d.BEF.isActive() && !d.BEF.isEmpty() ? d.BEF.bookmark() : db::Bookmark();
    d.Table1.refresh();
    // With no marks at the start the bookmark is invalid and the position is left alone.
    if (subject.isValid() && d.BEF.isActive())
        d.BEF.gotoBookmark(subject);
}

void TBEF1::BitBtn1Click()
{
    TData1 &d = *Data1;
    if (!d.Classes2.isActive() || d.Classes2.isEmpty())
        return;
    // Pending changes are posted first, because prepareClass() works on the database and would not
    // see an edit still held by a dataset.
    if (d.Table1.isEditing())
        d.Table1.post();
    if (d.BEF.isEditing())
        d.BEF.post();
    data::exam::prepareClass(d.Data, int(d.Classes2.field(s("Niv")).asInteger()),
                             int(d.Classes2.field(s("Numclass")).asInteger()));
    refreshSums();
    // refreshSums() keeps the user's place; after a preparation the list goes back to the first
    // pupil instead.
    if (d.Table1.isActive())
        d.Table1.first();
    if (d.BEF.isActive())
        d.BEF.refresh();
}

void TBEF1::EmptyMarks()
{
    if (!ui::interaction().confirm(s("Voulez vous vraiment vider toutes les notes du BEF ?"),
                                   this))
        return;
    TData1 &d = *Data1;
    // Lines still being edited are posted before the datasets are closed and emptied.
    for (db::Dataset *marks : std::initializer_list<db::Dataset *>{&d.BEF, &d.Table1}) {
        if (marks->isActive() && marks->isEditing())
            marks->post();
    }
    // BEF2 may be closed at this point, so its state is remembered and it is reopened only if it
    // was open; the other three are reopened in either case.
    const bool pupilMarks = d.BEF2.isActive();
    d.BEF.close();
    d.BEF2.close();
    d.SumBef.close();
    d.SumBef2.close();
    QString failure;
    try {
        data::exam::emptyMarks(d.Data);
    } catch (const db::Error &e) {
        // The message is held back until the datasets are open again, so the error appears over a
        // working window.
        failure = e.message();
    }
    d.BEF.open();
    if (pupilMarks)
        d.BEF2.open();
    d.SumBef.open();
    d.SumBef2.open();
    if (d.Table1.isActive())
        d.Table1.refresh();
    if (!failure.isEmpty())
        ui::interaction().error(failure, this);
}

void TBEF1::SpeedButton1Click()
{
    Finder->quickSearch();
}

void TBEF1::DBGrid3CellClick()
{
    askCode();
}

void TBEF1::DBGrid2CellClick(int column)
{
    // The other pupil columns stay read-only, so a click there needs no code.
    if (column == ExamAverageColumn)
        askCode();
}

// Returns true when the key has been dealt with. Enter posts the line and moves down only from the
// mark column: on the mark of row 2 it goes to row 3, on the coefficient of row 2 it stays there.
// Tab outside the mark column returns false and is left to the grid.
bool TBEF1::DBGrid3KeyDown(int key)
{
    if (!isEnterKey(key) && key != Qt::Key_Tab)
        return false;
    db::Table &marks = Data1->BEF;
    if (!marks.isActive())
        return true;
    const int column = DBGrid3->selectedColumn();
    if (isEnterKey(key)) {
        if (marks.isEditing())
            marks.post();
        if (column == MarkColumn)
            marks.next();
        return true;
    }
    // Tab in the mark column: the next subject's mark.
    if (column != MarkColumn)
        return false;
    if (marks.isEditing())
        marks.post();
    marks.next();
    // Keeps the selection on the mark, so repeated Tabs run down the subjects instead of across
    // the columns.
    DBGrid3->setSelectedColumn(MarkColumn);
    return true;
}

// Enter, Tab and Escape all do the same: a pending average is posted, not dropped, and the next
// pupil becomes current.
bool TBEF1::DBGrid2KeyDown(int key)
{
    if (!isEnterKey(key) && key != Qt::Key_Escape && key != Qt::Key_Tab)
        return false;
    db::Table &pupils = Data1->Table1;
    if (!pupils.isActive())
        return true;
    if (pupils.isEditing())
        pupils.post();
    pupils.next();
    return true;
}

void TBEF1::Index4Change()
{
    Finder->searchCode();
}

void TBEF1::Index5Change()
{
    Finder->searchName();
}

bool TBEF1::formKeyDown(QKeyEvent *event)
{
    // The search controls get each key first; the grids see only what they leave.
    if (Finder->formKeyDown(event))
        return true;
    QWidget *focus = QApplication::focusWidget();
    // The keypad flag is ignored so that keypad Enter works like the main one; with Shift, Ctrl or
    // Alt held, as in Shift+Tab, the key is not handled here.
    if (!focus || (event->modifiers() & ~Qt::KeypadModifier))
        return false;
    // While a cell is being edited the focus may be on a child of the grid, hence the ancestor
    // test.
    if (focus == DBGrid3 || DBGrid3->isAncestorOf(focus))
        return DBGrid3KeyDown(event->key());
    if (focus == DBGrid2 || DBGrid2->isAncestorOf(focus))
        return DBGrid2KeyDown(event->key());
    return false;
}

namespace orientation {

void showExamMarks()
{
    if (!Data1)
        return;
    Main1->Desactive();
    if (!BEF1)
        BEF1 = new TBEF1(Main1);
    // Filter, master link and order must be in place before the form is shown, because its
    // activation already refreshes pupils and totals.
    BEF1->prepareForShow();
    BEF1->showForm();
    if (QMdiSubWindow *frame = BEF1->subWindow())
        frame->showMaximized();
    // Opened last, when prepareForShow() has set its index order; if already open it is left as it
    // is.
    if (!Data1->BEF.isActive())
        Data1->BEF.open();
}

} // namespace orientation
