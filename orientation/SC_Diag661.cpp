/*
 * Shows streams and secondary schools side by side so that one of each can be picked. The
 * constructor binds two read-only grids to the data module's Oriont and Lycees tables, and the
 * current row of each table is the choice; OK and Cancel only close with their result and write
 * nothing. Data1 must exist before the dialog is built.
 */
#include "orientation/SC_Diag661.h"

#include "data/Data1.h"
#include "platform/ui/DbGrid.h"

#include <QGridLayout>
#include <QPushButton>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TSC_Diag661::TSC_Diag661(QWidget *parent)
    : ui::Form(parent)
{
    TData1 &d = *Data1;
    setObjectName(s("SC_Diag661"));
    setWindowTitle(s("تخصيص شعبة -> ثانوية"));
    setPosition(Position::MainFormCenter);
    auto *layout = new QGridLayout(this);
    DBGrid1 = new ui::DbGrid(&d.S_Oriont, this);
    DBGrid1->setObjectName(s("DBGrid1"));
    DBGrid1->setColumns({{s("Label"), s("الشعبة"), 220}});
    DBGrid2 = new ui::DbGrid(&d.S_Lycees, this);
    DBGrid2->setObjectName(s("DBGrid2"));
    DBGrid2->setColumns({{s("Label"), s("الثانوية"), 260}});
    for (ui::DbGrid *grid : {DBGrid1, DBGrid2}) {
        grid->setOptions(grid->options() | ui::DbGrid::RowSelect);
        grid->setReadOnly(true);
        addColorTarget(grid);
    }
    layout->addWidget(DBGrid1, 0, 0);
    layout->addWidget(DBGrid2, 0, 1);
    BitBtn1 = new QPushButton(s("موافق (Entr)"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    BitBtn2 = new QPushButton(s("إلغاء (Esc)"), this);
    BitBtn2->setObjectName(s("BitBtn2"));
    layout->addWidget(BitBtn1, 1, 0);
    layout->addWidget(BitBtn2, 1, 1);
    for (QPushButton *b : {BitBtn1, BitBtn2})
        addColorTarget(b);
    connectButton(BitBtn1, [] {}, ui::ModalResult::Ok);
    connectButton(BitBtn2, [] {}, ui::ModalResult::Cancel);
    setCancelButton(BitBtn2);
    // A table that is already open is left alone, with its filter and current row.
    for (db::Table *t : {&d.Oriont, &d.Lycees}) {
        if (!t->isActive())
            t->open();
    }
    resize(560, 380);
}
