/*
 * Shows a level grid and a class grid over the data module's shared cursors, and leaves the
 * meaning of OK to the caller. Until setAction binds something, OK does nothing. Selecting a row
 * moves the shared cursor, which is where a bound action finds the choice.
 */
#include "grades/SC_Diag391.h"

#include "data/Data1.h"
#include "platform/ui/DbGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TSC_Diag391::TSC_Diag391(QWidget *parent)
    : ui::Form(parent)
{
    TData1 &d = *Data1;
    setObjectName(u("SC_Diag391"));
    setWindowTitle(u("إحصائيات"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    auto *grids = new QHBoxLayout;
    DBGrid1 = new ui::DbGrid(&d.S_Divs, this);
    DBGrid1->setObjectName(u("DBGrid1"));
    DBGrid1->setColumns({{u("Label"), u("المستوى"), 140}});
    DBGrid2 = new ui::DbGrid(&d.S_classes, this);
    DBGrid2->setObjectName(u("DBGrid2"));
    DBGrid2->setColumns({{u("Class"), u("القسم"), 80}});
    // Read-only with whole-row selection: the grids serve for choosing, not for editing the
    // tables.
    for (ui::DbGrid *grid : {DBGrid1, DBGrid2}) {
        grid->setOptions(grid->options() | ui::DbGrid::RowSelect);
        grid->setReadOnly(true);
        grids->addWidget(grid);
        addColorTarget(grid);
    }
    layout->addLayout(grids);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(u("موافق (Entr)"), this);
    BitBtn1->setObjectName(u("BitBtn1"));
    BitBtn2 = new QPushButton(u("إلغاء (Esc)"), this);
    BitBtn2->setObjectName(u("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    addColorTarget(BitBtn1);
    addColorTarget(BitBtn2);
    connectButton(BitBtn2, [] {}, ui::ModalResult::Cancel);
}

// The old connection is dropped before the new one is made; otherwise one click would run both
// actions.
void TSC_Diag391::setAction(std::function<void()> action)
{
    if (m_ok)
        disconnect(m_ok);
    // Reset so that, after an empty action, the next call does not try to disconnect a stale
    // handle.
    m_ok = {};
    if (action)
        m_ok = connectButton(BitBtn1, std::move(action));
}
