/*
 * Shows the table Conges in two grids through two filtered datasets, rows with Num up to 2 above
 * and the others below. The button posts what is pending in both, closes them, then reopens the
 * data module's own Conges dataset before closing the window.
 */
#include "shell/Conges1.h"

#include "data/Data1.h"
#include "platform/db/Error.h"
#include "platform/ui/DbGrid.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

void postPending(db::Table &table)
{
    // A post needs a row in edit, so a table in another state is left as it is.
    if (table.state() == db::State::Edit || table.state() == db::State::Insert)
        table.post();
}

} // namespace

// The sources take the addresses of the tables, which the class declares before them: the tables
// are therefore constructed first and destroyed last. Keep that order.
TConges1::TConges1(QWidget *parent)
    : ui::Form(parent)
    , Table1(&Data1->Data, s("Conges"))
    , Table2(&Data1->Data, s("Conges"))
    , DataSource1(&Table1)
    , DataSource2(&Table2)
{
    setObjectName(s("Conges1"));
    setWindowTitle(s("العطل و الأعياد"));
    setPosition(Position::MainFormCenter);
    Table1.setName(s("Table1"));
    Table1.setFilter(s("Num<=2"));
    Table1.setFiltered(true);
    // The term holidays are there already: none is added.
    Table1.beforeInsert = [](db::Dataset &) { throw db::Abort(); };
    Table2.setName(s("Table2"));
    // The complement of Table1's filter, so no numbered row shows in both grids: Num 2 is above,
    // Num 3 below.
    Table2.setFilter(s("Num>2"));
    Table2.setFiltered(true);
    Table1.open();
    Table2.open();

    auto *layout = new QVBoxLayout(this);
    DBGrid1 = new ui::DbGrid(&DataSource1, this);
    DBGrid1->setObjectName(s("DBGrid1"));
    ui::GridColumn term{s("Label"), s("العطل الفصلية"), 220};
    // Only the two date columns of the upper grid accept typing.
    term.readOnly = true;
    DBGrid1->setColumns({term, {s("Du"), s("من"), 100}, {s("Au"), s("إلى"), 100}});
    DBGrid1->setMaximumHeight(110);
    addColorTarget(DBGrid1);
    layout->addWidget(DBGrid1);
    DBGrid2 = new ui::DbGrid(&DataSource2, this);
    DBGrid2->setObjectName(s("DBGrid2"));
    DBGrid2->setColumns(
        {{s("Label"), s("عطل و أعياد أخرى"), 220}, {s("Du"), s("من"), 100}, {s("Au"), s("إلى"), 100}});
    addColorTarget(DBGrid2);
    layout->addWidget(DBGrid2, 1);
    BitBtn1 = new QPushButton(s("        إغــــــــــــــــــــلاق        (Esc)"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    addColorTarget(BitBtn1);
    layout->addWidget(BitBtn1);
    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    resize(520, 420);
}

TConges1::~TConges1() = default;

void TConges1::BitBtn1Click()
{
    // Both sources are notified before postPending reads the states of their tables.
    DataSource1.notifyUpdateData();
    DataSource2.notifyUpdateData();
    // An exception from either post leaves the method here, with the tables and the window still
    // open. If the second one throws, the first table's row has already been posted.
    postPending(Table1);
    postPending(Table2);
    Table1.close();
    Table2.close();
    // The data module's holidays show the changes.
    Data1->Conges.close();
    Data1->Conges.open();
    close();
}
