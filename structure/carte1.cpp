/*
 * Builds the school map window: four lists over the data module's shared datasets, each with a
 * read-only totals grid beneath it. Three totals read sources of the data module; the primary
 * schools' line reads the window's own Query1, whose SQL the constructor assembles from a column
 * table. The constructor opens no query: activation does, so the sums are read anew when the
 * window comes to the front. A shortcut switches the subject list between a plain view and one
 * with three more columns.
 */
#include "structure/carte1.h"

#include "data/Data1.h"
#include "data/Subjects.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QVBoxLayout>

Tcarte1 *carte1 = nullptr;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

ui::DbGrid *grid(db::DataSource *source, const char *name, QWidget *parent)
{
    auto *g = new ui::DbGrid(source, parent);
    g->setObjectName(s(name));
    return g;
}

// Capped at 52 pixels and added by the callers without a stretch factor, so the list above it
// takes the spare height.
ui::DbGrid *totals(db::DataSource *source, const char *name, const QList<ui::GridColumn> &columns,
                   QWidget *parent)
{
    ui::DbGrid *g = grid(source, name, parent);
    g->setColumns(columns);
    g->setReadOnly(true);
    g->setMaximumHeight(52);
    return g;
}

// The year, head and language columns of the primary schools, summed by the totals line.
const char *const summedColumns[] = {"Salles", "Cond", "Prep", "A1", "A2", "A3", "A41",
                                     "A42",    "A51",  "A52",  "A61", "A62", "Dirdis",
                                     "DirNdis", "Ara", "Fra",  "Uni", "Autre"};

} // namespace

// Data1 must exist before the window is created, as the member initialisers already take its
// database.
Tcarte1::Tcarte1(QWidget *parent)
    : ui::Form(parent)
    , Query1(&Data1->Data)
    , DataSource1(&Query1)
{
    setObjectName(s("carte1"));
    setWindowTitle(s("الخريطة التربوية"));
    setMdiChild(true);
    TData1 &d = *Data1;
    // The levels, subjects and schools it shows, as it left them whenever it comes back.
    sharedView().watch(d.Divs, s("Niv"));
    sharedView().watch(d.matieres, s("NumMat"));
    sharedView().watch(d.Etablis);
    // One sum per column, aliased to the column's name in lower case: Salles gives sum(salles) as
    // salles. A column added to the table shows in the totals line only if the schools grid lists
    // it too.
    QStringList sums;
    for (const char *column : summedColumns)
        sums << s("sum(%1) as %1").arg(QString::fromLatin1(column).toLower());
    Query1.setSql(s("select ") + sums.join(s(", ")) + s(" from etablis"));
    // The select returns neither ts1 nor Ts2, so both are declared as calculated fields before the
    // query is first opened.
    Query1.addCalculatedField(s("ts1"), db::FieldType::Long);
    Query1.addCalculatedField(s("Ts2"), db::FieldType::Long);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;

    auto *budget = new QGroupBox(s("المناصب المالية"), this);
    auto *budgetLayout = new QVBoxLayout(budget);
    DBGrid7 = grid(&d.S_matieres, "DBGrid7", budget);
    ui::GridColumn order{s("NO"), s("الترتيب"), 35};
    order.visible = false;
    ui::GridColumn code{s("NumMat"), s("الرمز"), 30};
    code.visible = false;
    ui::GridColumn plus{s("ORDER"), s("+"), 20};
    plus.visible = false;
    ui::GridColumn subject{s("NomAr"), s("المـــــواد"), 235};
    subject.readOnly = true;
    // Action1Execute reaches these columns by position: 0 to 2 are the ones it shows or hides, 3
    // is the subject name, 4 the posts. Reordering the list means changing the indexes there.
    DBGrid7->setColumns({order, code, plus, subject, {s("Poste"), s("المناصب"), 55}});
    budgetLayout->addWidget(DBGrid7, 1);
    DBGrid1 = totals(&d.QSource1, "DBGrid1", {{QString(), s("الوظــــائف"), 235},
                                             {s("poste"), s("المناصب"), 55}}, budget);
    budgetLayout->addWidget(DBGrid1);
    top->addWidget(budget, 1);

    auto *admin = new QGroupBox(s("الخريطة الإدارية"), this);
    auto *adminLayout = new QVBoxLayout(admin);
    DBGrid6 = grid(&d.S_Foncs, "DBGrid6", admin);
    ui::GridColumn num{s("Num"), s("الرمز"), 40};
    num.readOnly = true;
    DBGrid6->setColumns({num, {s("Nom"), s("الوظــــائف"), 200}, {s("Poste"), s("المناصب"), 50}});
    adminLayout->addWidget(DBGrid6, 1);
    DBGrid4 = totals(&d.QSource4, "DBGrid4", {{QString(), s("الوظــــائف"), 240},
                                             {s("poste"), s("المناصب"), 50}}, admin);
    adminLayout->addWidget(DBGrid4);
    top->addWidget(admin, 1);

    auto *levels = new QGroupBox(s("الأفواج التربوية"), this);
    auto *levelsLayout = new QVBoxLayout(levels);
    DBGrid8 = grid(&d.S_Divs, "DBGrid8", levels);
    ui::GridColumn niv{s("Niv"), s("المستوى"), 50};
    niv.readOnly = true;
    ui::GridColumn label{s("Label"), s("التسمية"), 110};
    label.readOnly = true;
    DBGrid8->setColumns({niv, label, {s("Div"), s("العدد"), 50}});
    levelsLayout->addWidget(DBGrid8, 1);
    DBGrid2 = totals(&d.QSource3, "DBGrid2", {{QString(), s("الأفواج"), 160},
                                             {s("div"), s("العدد"), 50}}, levels);
    levelsLayout->addWidget(DBGrid2);
    top->addWidget(levels, 1);
    layout->addLayout(top, 1);

    // The captions over the primary-school columns, from the right.
    auto *strip = new QHBoxLayout;
    // The strip is not tied to the grid's column widths; it shares out its own width by stretch.
    // Three empty captions count 1 and four filled ones 2, so a filled caption gets about 2 parts
    // of 11.
    for (const char *caption : {"", "/ت", "/ت", "الســــنوات", "", "مديــر", ""}) {
        auto *c = new QLabel(s(caption), this);
        c->setAlignment(Qt::AlignCenter);
        strip->addWidget(c, QByteArray(caption).isEmpty() ? 1 : 2);
    }
    layout->addLayout(strip);
    QList<ui::GridColumn> schools = {{s("Nom"), s("الإبتدائيــــات"), 160},
                                     {s("Comm"), s("البلدية"), 90},
                                     {s("Salles"), s("حجرات"), 40},
                                     {s("Cond"), s("مكيف"), 40},
                                     {s("Prep"), s("تحضير"), 40},
                                     {s("A1"), s("س1"), 32},
                                     {s("A2"), s("س2"), 32},
                                     {s("A3"), s("س3"), 32},
                                     {s("A41"), s("س"), 28},
                                     {s("A42"), s("4"), 28},
                                     {s("A51"), s("س"), 28},
                                     {s("A52"), s("5"), 28},
                                     {s("A61"), s("س"), 28},
                                     {s("A62"), s("6"), 28},
                                     {s("ts1"), s("مج"), 36},
                                     {s("Dirdis"), s("م"), 30},
                                     {s("DirNdis"), s("غ.م"), 30},
                                     {s("Ara"), s("ع"), 30},
                                     {s("Fra"), s("ف"), 30},
                                     {s("Uni"), s("موحـ"), 34},
                                     {s("Autre"), s("أخر"), 30},
                                     {s("Ts2"), s("مج"), 36}};
    DBGrid5 = grid(&d.S_Etablis, "DBGrid5", this);
    DBGrid5->setColumns(schools);
    layout->addWidget(DBGrid5, 1);
    // The totals line: the same columns over the window's sums, the names column empty.
    QList<ui::GridColumn> sumColumns = schools;
    // Positions 0 and 1 hold the name and the municipality, which a sum cannot fill: they get an
    // empty field name but keep their widths of 160 and 90, in line with the grid above.
    sumColumns[0] = {QString(), s("الإبتدائيــــات"), 160};
    sumColumns[1] = {QString(), QString(), 90};
    // Field names are lowered to match the aliases in Query1; the two empty names stay empty.
    for (ui::GridColumn &column : sumColumns)
        column.fieldName = column.fieldName.toLower();
    DBGrid3 = totals(&DataSource1, "DBGrid3", sumColumns, this);
    layout->addWidget(DBGrid3);

    for (ui::DbGrid *g : {DBGrid5, DBGrid6, DBGrid7, DBGrid8})
        addColorTarget(g);

    Action1 = new QAction(this);
    Action1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2));
    Action1->setShortcutContext(Qt::WindowShortcut);
    // Qt listens for an action's shortcut once the action is added to a widget; being a child of
    // the window is not enough.
    addAction(Action1);
    connect(Action1, &QAction::triggered, this, ui::guard([this] { Action1Execute(); }, this));
}

Tcarte1::~Tcarte1()
{
    // Cleared only while it still points to this window, so destroying an old one leaves a newer
    // one reachable.
    if (carte1 == this)
        carte1 = nullptr;
}

void Tcarte1::formShow()
{
    data::skipEmptySubject(Data1->matieres);
    if (QMdiSubWindow *frame = subWindow())
        frame->showMaximized();
}

void Tcarte1::formActivate()
{
    TData1 &d = *Data1;
    // With the levels closed, nothing is refreshed or opened here.
    if (!d.Divs.isActive())
        return;
    Query1.close();
    Query1.open();
    d.Etablis.open();
    d.Query3.open();
    d.Query4.open();
}

// Column 0 stands for the state of the three extra columns, which are switched together. Showing
// them adds 35 + 30 + 20 = 85 while the subject name drops from 235 to 150, so the four still take
// 235; hiding them gives the 85 back.
void Tcarte1::Action1Execute()
{
    const bool shown = DBGrid7->column(0).visible;
    for (int i = 0; i < 3; ++i)
        DBGrid7->column(i).visible = !shown;
    DBGrid7->column(0).width = 35;
    DBGrid7->column(1).width = 30;
    DBGrid7->column(2).width = 20;
    DBGrid7->column(3).width = shown ? 235 : 150;
    // shown is the state before the switch: revealing the columns unlocks the subject name for
    // typing, hiding them locks it again.
    DBGrid7->column(3).readOnly = shown;
    DBGrid7->column(4).width = 40;
    DBGrid7->updateColumns();
}
