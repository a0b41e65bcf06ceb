/*
 * Edits the weekly hours of the subjects above a second, read-only grid of their totals. The
 * naming of subject heads is attached for this window by hook and formActivate, and detached by
 * formClose and the destructor. A keyboard action switches the last four columns of the subjects'
 * grid between editable and read only.
 */
#include "staff/matHor1.h"

#include "data/Data1.h"
#include "data/Subjects.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "shell/ClosingRows.h"
#include "data/SubjectHeads.h"

#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

TmatHor1 *matHor1 = nullptr;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Columns 6 to 9 of the subjects' grid: levels 2 to 4 and the head.
constexpr int firstLockable = 6;
// Positions count from zero in the list given to setColumns: 0 is the subject, 6 is A2 and 9 is
// the head. A column inserted before A2 moves both constants by one.
constexpr int lastLockable = 9;

} // namespace

QColor TmatHor1::lockedColor()
{
    return QColor(197, 216, 235);
}

TmatHor1::TmatHor1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(u("matHor1"));
    setWindowTitle(u("توزيع المواقيت الرسمية"));
    setPosition(Position::MainFormCenter);
    TData1 &d = *Data1;
    // The subjects and staff it shows, as it left them whenever it comes back.
    sharedView().watch(d.matieres, u("NumMat"));
    sharedView().watch(d.Pers);

    auto *layout = new QVBoxLayout(this);
    DBGrid1 = new ui::DbGrid(&d.S_matieres, this);
    DBGrid1->setObjectName(u("DBGrid1"));
    ui::GridColumn subject{u("NomAr"), u("المــــــــــادة"), 170, true};
    subject.color = lockedColor();
    ui::GridColumn total{u("R_total"), u("مج تخ"), 55, true};
    ui::GridColumn head{u("NomResp"), u("الأستاذ المسؤول على المادة"), 220};
    head.dropDownRows = 20;
    DBGrid1->setColumns({subject,
                         {u("Hdut"), u("أ.خ.و"), 55},
                         {u("R_nombre"), u("التعداد"), 55},
                         {u("R_autre"), u("أخرى"), 55},
                         total,
                         {u("A1"), u("س.1.م"), 55},
                         {u("A2"), u("س.2.م"), 55},
                         {u("A3"), u("س.3.م"), 55},
                         {u("A4"), u("س.4.م"), 55},
                         head});
    for (int c = firstLockable; c <= lastLockable; ++c)
        DBGrid1->column(c).color = Qt::white;
    // The colours were set through references to the grid's own columns; updateColumns makes the
    // grid take them over.
    DBGrid1->updateColumns();
    addColorTarget(DBGrid1);
    layout->addWidget(DBGrid1, 1);

    auto *totals = new QGroupBox(u("المجموع الأسبوعي"), this);
    totals->setObjectName(u("GroupBox1"));
    auto *totalsLayout = new QVBoxLayout(totals);
    DBGrid2 = new ui::DbGrid(&d.QSource1, totals);
    DBGrid2->setObjectName(u("DBGrid2"));
    DBGrid2->setReadOnly(true);
    // The first column is the totals query's empty R_Total: a caption with no figure.
    DBGrid2->setColumns({{u("R_Total"), u("الإختصار"), 170},
                         {u("Hdut"), u("أ.خ.و"), 55},
                         {u("R_nombre"), u("التعداد"), 55},
                         {u("R_Autre"), u("أخرى"), 55},
                         {u("TOTAL"), u("م.التخف"), 55},
                         {u("A1"), u(" "), 55},
                         {u("A2"), u("س7(1)"), 55},
                         {u("A3"), u("س8(1)"), 55},
                         {u("A4"), u("س9(1)"), 55}});
    addColorTarget(DBGrid2);
    totalsLayout->addWidget(DBGrid2);
    totals->setMaximumHeight(110);
    layout->addWidget(totals);

    SCButton1 = new QPushButton(u("إغــــــــــــــــــــلاق (Esc)"), this);
    SCButton1->setObjectName(u("SCButton1"));
    addColorTarget(SCButton1);
    layout->addWidget(SCButton1);
    connectButton(SCButton1, [this] { close(); });

    Action1 = new QAction(this);
    Action1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2));
    // No button or menu here carries the action, so adding it to the window is what lets the
    // shortcut fire, and then only while this window is active.
    Action1->setShortcutContext(Qt::WindowShortcut);
    addAction(Action1);
    connect(Action1, &QAction::triggered, this, ui::guard([this] { Action1Execute(); }, this));
    resize(900, 520);
}

TmatHor1::~TmatHor1()
{
    // A window can be destroyed without having been closed, so the naming is detached here as
    // well.
    data::detachSubjectHeadNaming(this);
    // The global is cleared only if it still points to this window, so destroying an older one
    // does not lose its successor.
    if (matHor1 == this)
        matHor1 = nullptr;
}

void TmatHor1::hook()
{
    data::attachSubjectHeadNaming(this);
}

// One column speaks for all four, since Action1Execute changes them together.
bool TmatHor1::columnsLocked() const
{
    return DBGrid1->columns().at(firstLockable).readOnly;
}

void TmatHor1::Action1Execute()
{
    // The state is read once, before the loop, because the first pass already changes column 6,
    // the one columnsLocked looks at. With the columns editable, unlock is false, so readOnly
    // becomes true and the locked colour is set.
    const bool unlock = columnsLocked();
    for (int c = firstLockable; c <= lastLockable; ++c) {
        ui::GridColumn &column = DBGrid1->column(c);
        column.readOnly = !unlock;
        column.color = unlock ? color() : lockedColor();
    }
    DBGrid1->updateColumns();
}

void TmatHor1::formShow()
{
    data::skipEmptySubject(Data1->matieres);
}

void TmatHor1::formActivate()
{
    // The neutral state before each command takes the heads' naming off the field: back in
    // front, the window names heads again.
    data::attachSubjectHeadNaming(this);
    TData1 &d = *Data1;
    if (d.Divs.isActive())
        d.Divs.first();
}

void TmatHor1::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    TData1 &d = *Data1;
    // The pending row is stored while the naming is still attached; detaching first would let this
    // last store go by without it.
    shell::storeUserRow(d.matieres);
    data::detachSubjectHeadNaming(this);
}
