// The two fourth-year "توجيهات التلاميذ" windows' class grids, searches and pupil grid.
#include "orientation/OrientationWindow.h"

#include "data/Data1.h"
#include "orientation/PupilOrderSearch.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"

#include <QGroupBox>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace orientation {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

OrientationWindow::OrientationWindow(const char *name, QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s(name));
    setWindowTitle(s("توجيهات التلاميذ"));
    setPosition(Position::MainFormCenter);
}

QVBoxLayout *OrientationWindow::makeClassColumn(const QString &searchLevels)
{
    // The widgets laid out below exist only after this call.
    makeClassGrids(searchLevels);
    auto *classes = new QVBoxLayout;
    classes->addWidget(DBGrid1);
    classes->addWidget(DBGrid2, 1);
    classes->addWidget(Finder->orderBox);
    return classes;
}

// Builds the two class grids over the shared Divs2 and Classes2 sources, then the finder with its
// boxes. The finder must exist before makePupilGrid, which hands it the grid to focus.
void OrientationWindow::makeClassGrids(const QString &searchLevels)
{
    TData1 &d = *Data1;
    DBGrid1 = new ui::DbGrid(&d.S_Divs2, this);
    DBGrid1->setObjectName(s("DBGrid1"));
    DBGrid1->setColumns({{s("Label"), s("المستوى"), 100}});
    DBGrid2 = new ui::DbGrid(&d.S_Classes2, this);
    DBGrid2->setObjectName(s("DBGrid2"));
    DBGrid2->setColumns({{s("Class"), s("القسم"), 100}});
    for (ui::DbGrid *grid : {DBGrid1, DBGrid2}) {
        grid->setMaximumWidth(140);
        grid->setOptions(grid->options() | ui::DbGrid::RowSelect);
        grid->setReadOnly(true);
        addColorTarget(grid);
    }
    DBGrid1->setMaximumHeight(90);
    Finder = new PupilOrderSearch(this, PupilOrderSearch::orientationWindow(searchLevels));
    // From here on the window's own names are aliases of the finder's widgets: Edit1 is its code
    // box Index4 and Edit2 its name box Index5. The finder has already connected them, so
    // connecting them again here would run each search twice.
    RadioCode = Finder->RadioCode;
    RadioAlpha = Finder->RadioAlpha;
    Edit1 = Finder->Index4;
    Edit2 = Finder->Index5;
    SpeedButton2 = Finder->SpeedButton2;
    SpeedButton1 = Finder->SpeedButton1;
}

void OrientationWindow::makePupilGrid(const QList<ui::GridColumn> &columns)
{
    DBGrid3 = new ui::DbGrid(&Data1->S_Table1, this);
    DBGrid3->setObjectName(s("DBGrid3"));
    DBGrid3->setColumns(columns);
    addColorTarget(DBGrid3);
    // Without a finder this is a null pointer access, so makeClassGrids or makeClassColumn comes
    // first.
    Finder->focusAfterMove = DBGrid3;
}

void OrientationWindow::makeCloseButton()
{
    BtnClose = new QPushButton(s("         إغــــــــــــــــــــلاق         (Esc)"), this);
    BtnClose->setObjectName(s("BtnClose"));
    addColorTarget(BtnClose);
    setCancelButton(BtnClose);
    connectButton(BtnClose, [this] { close(); });
}

void OrientationWindow::addQuickSearchKey()
{
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // The key works while the focus is in this window or one of its children, so other windows
    // keep their own F2.
    f2->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f2, &QShortcut::activated, this, ui::guard([this] { SpeedButton1Click(); }, this));
}

void OrientationWindow::RadioCodeClick()
{
    Finder->orderByCode();
}

void OrientationWindow::RadioAlphaClick()
{
    Finder->orderByName();
}

// The boxes search the pupil grid's own cursor: the grid is what the office looks at.
void OrientationWindow::Edit1Change()
{
    Finder->searchCode();
}

void OrientationWindow::Edit2Change()
{
    Finder->searchName();
}

bool OrientationWindow::EditKeyDown(int key)
{
    // True means the key was Up or Down and has been used up; other keys are left to the caller.
    return Finder->searchKeyDown(key);
}

void OrientationWindow::SpeedButton2Click()
{
    Finder->rebuildAlphabeticalKey();
}

void OrientationWindow::SpeedButton1Click()
{
    Finder->quickSearch();
}

// Links first, opening second, so that the rows are already limited when the datasets open. Grade
// lines follow the current pupil by Mat, and pupils follow the current class by level and class
// number together. Data1 must exist.
FourthYearClasses::FourthYearClasses(std::initializer_list<db::Dataset *> datasets)
{
    TData1 &d = *Data1;
    d.Note_Lig.setMasterSource(&d.S_Table1, s("Mat"));
    d.Divs2.setFilter(s("Niv=4"));
    d.Divs2.setFiltered(true);
    d.Table1.setMasterSource(&d.S_Classes2, s("Niv;NumClass"));
    d.Table1.setIndexFieldNames(s(PupilOrderSearch::CodeOrder));
    for (db::Dataset *rows : {&d.Divs2, &d.Classes2, &d.Table1}) {
        if (!rows->isActive())
            rows->open();
    }
    // The caller's own datasets come last, after the level, class and pupil tables they may depend
    // on.
    for (db::Dataset *rows : datasets) {
        if (!rows->isActive())
            rows->open();
    }
}

FourthYearClasses::~FourthYearClasses()
{
    // A destructor may run while an exception is on its way, so the clean-up goes through
    // runQuietly. Data1 is tested because the data module may be gone by then.
    db::runQuietly([&] {
        if (!Data1)
            return;
        TData1 &d = *Data1;
        d.Divs2.setFilter(QString());
        // The grade lines go back under the Notes source; left under Table1, they would keep
        // following the class grid's pupil.
        d.Note_Lig.setMasterSource(&d.S_Notes, s("Mat"));
    });
}

void FourthYearClasses::showModal(ui::Form &window)
{
    // Returns only once the window is closed, which is why the pending edit can be stored right
    // after it.
    window.showModal();
    // A pick still pending when the window closes is kept.
    Data1->Table1.checkBrowseMode();
}

} // namespace orientation
