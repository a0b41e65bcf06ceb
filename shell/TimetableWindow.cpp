// The weekly-timetable print windows' two lists and buttons.
#include "shell/TimetableWindow.h"

#include "platform/ui/DbGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Only the frame is set here. The derived constructor makes its two grids with listGrid() and then
// calls layOut(), which needs both to place them.
TimetableWindow::TimetableWindow(const char *name, const char *title, QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s(name));
    setWindowTitle(s(title));
    setPosition(Position::MainFormCenter);
}

ui::DbGrid *TimetableWindow::listGrid(db::DataSource *source, const QList<ui::GridColumn> &columns,
                                      const char *name)
{
    // The window is the grid's parent, so Qt deletes the grid with it and the caller must not.
    auto *grid = new ui::DbGrid(source, this);
    grid->setObjectName(s(name));
    grid->setColumns(columns);
    grid->setReadOnly(true);
    // RowSelect is added to the options already set, which a plain assignment would clear.
    grid->setOptions(grid->options() | ui::DbGrid::RowSelect);
    return grid;
}

void TimetableWindow::layOut(ui::DbGrid *first, ui::DbGrid *second, const char *oneCaption,
                             const char *allCaption, const std::function<void()> &one,
                             const std::function<void()> &all)
{
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(first);
    layout->addWidget(second, 1);
    auto *buttons = new QVBoxLayout;
    SCButton2 = new QPushButton(s(oneCaption), this);
    SCButton2->setObjectName(s("SCButton2"));
    SCButton3 = new QPushButton(s(allCaption), this);
    SCButton3->setObjectName(s("SCButton3"));
    SCButton1 = new QPushButton(s("غلق (Esc)"), this);
    SCButton1->setObjectName(s("SCButton1"));
    // This is also the order on screen, top to bottom; the stretch added after the loop keeps the
    // buttons together at the top.
    for (QPushButton *b : {SCButton2, SCButton3, SCButton1}) {
        buttons->addWidget(b);
        addColorTarget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    addColorTarget(first);
    addColorTarget(second);
    connectButton(SCButton2, one);
    connectButton(SCButton3, all);
    connectButton(SCButton1, [this] { sortieClick(); });
}

void TimetableWindow::sortieClick()
{
    close();
}

// The close action stays as it was passed in. The derived destructor calls restoreLinks() again
// later, so an override has to do nothing the second time.
void TimetableWindow::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    restoreLinks();
}

} // namespace shell
