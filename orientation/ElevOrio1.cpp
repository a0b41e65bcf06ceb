/*
 * Builds the orientation window, with the classes from level 3 up above and the pupils' choices
 * below, and runs its two extra commands. One gives a school to all pupils of a stream, the other
 * previews the wish card. Both work on the shared Data1 tables: they settle the current pupil row
 * first, narrow a table by a filter, and rely on a guard to clear it on any way out. The school
 * assignment also detaches the pupils from the class grid for its duration.
 */
#include "orientation/ElevOrio1.h"

#include "data/Data1.h"
#include "grades/SC_Diag11.h"
#include "orientation/PupilOrderSearch.h"
#include "orientation/SC_Diag661.h"
#include "orientation/SC_Etat361.h"
#include "platform/db/Db.h"
#include "platform/db/FilterLiteral.h"
#include "platform/db/Quiet.h"
#include "platform/report/Report.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ScreenRoom.h"
#include "shell/Main1.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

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

} // namespace

TElevOrio1::TElevOrio1(QWidget *parent)
    : OrientationWindow("ElevOrio1", parent)
{
    // The pupil grid's ten columns need the whole width of a 1280 x 800 screen: the level and
    // class grids, the order box and the searches stand above it, and it reaches the sides.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 6, 2, 6);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(6, 0, 6, 0);
    layout->addLayout(top);
    // The base class helpers come before the lines that place their widgets: this call before
    // DBGrid1 and DBGrid2, makePupilGrid before DBGrid3, makeCloseButton before BtnClose.
    makeClassGrids(s("Niv>=3"));
    auto *level = new QVBoxLayout;
    level->addWidget(DBGrid1);
    level->addWidget(Finder->orderBox);
    level->addStretch();
    top->addLayout(level);
    top->addWidget(DBGrid2);

    QGroupBox *search = Finder->searchBox;
    SpeedButton3 = button("SpeedButton3", "تخصيص شعبة -> ثانوية", search);
    SpeedButton4 = button("SpeedButton4", "بطاقة الرغبة", search);
    Finder->searchLayout->addWidget(SpeedButton3, 0, 3);
    Finder->searchLayout->addWidget(SpeedButton4, 1, 3);
    for (QPushButton *b : {SpeedButton3, SpeedButton4})
        addColorTarget(b);
    auto *searches = new QVBoxLayout;
    searches->addWidget(search);
    searches->addStretch();
    top->addLayout(searches, 1);

    // The columns as wide as their captions and the texts ask, no wider.
    QList<ui::GridColumn> columns = {{s("Mat"), s("رمز التلميذ"), 62, true},
                                     {s("Ordre"), s("ر التسجيل"), 56, true},
                                     {s("Nom"), s("اللقب"), 60, true},
                                     {s("Prenom"), s("الإسم"), 60, true},
                                     {s("ChoixEleve1"), s("إختيار التلميذ1"), 150},
                                     {s("PreOrio"), s("التوجيه الأولي"), 150},
                                     {s("ChoixCons1"), s("إ.م.الأساتذة 1"), 150},
                                     {s("ChoixCons2"), s("إ.م.الأساتذة 2"), 150},
                                     {s("ChoixFinal"), s("التوجيه النهائي"), 150},
                                     {s("Lyce"), s("المؤسسة الموجه إليها"), 120}};
    // The loop takes every column from FirstChoiceColumn to the end, so a column added to the list
    // must keep the choice columns together at the end.
    for (int c = FirstChoiceColumn; c < columns.size(); ++c)
        columns[c].dropDownRows = 10;
    makePupilGrid(columns);
    layout->addWidget(DBGrid3, 1);

    // Ten classes show without scrolling.
    DBGrid2->setMinimumHeight(10 * DBGrid2->verticalHeader()->defaultSectionSize()
                              + DBGrid2->horizontalHeader()->sizeHint().height()
                              + 2 * DBGrid2->frameWidth());

    makeCloseButton();
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 0, 6, 0);
    bottom->addStretch();
    bottom->addWidget(BtnClose);
    layout->addLayout(bottom);

    connect(SpeedButton3, &QPushButton::clicked, this,
            ui::guard([this] { SpeedButton3Click(); }, this));
    connect(SpeedButton4, &QPushButton::clicked, this,
            ui::guard([this] { SpeedButton4Click(); }, this));
    addQuickSearchKey();
    // Under a laptop's taskbar the pupil grid gives up rows.
    resize(QSize(1240, 700).boundedTo(ui::screenRoom(*this)));
}

void TElevOrio1::SpeedButton3Click()
{
    TData1 &d = *Data1;
    d.Table1.checkBrowseMode();
    db::Table &streams = d.Oriont;
    // Only streams numbered above 10 are offered, such as 11 and 12. The guard below clears this
    // filter when the method ends, also after a cancelled dialog or an exception.
    streams.setFilter(s("Num>10"));
    streams.setFiltered(true);
    const auto back = db::quietGuard([&streams] { streams.setFilter(QString()); });
    TSC_Diag661 dialog(this);
    // The current rows of the two tables carry the choice back from the dialog, so an empty table
    // means there is nothing to assign.
    if (dialog.showModal() != ui::ModalResult::Ok || streams.isEmpty() || d.Lycees.isEmpty())
        return;
    orientation::giveSchoolToStream(int(streams.field(s("Num")).asInteger()),
                                    int(d.Lycees.field(s("Num")).asInteger()));
}

void TElevOrio1::SpeedButton4Click()
{
    TData1 &d = *Data1;
    d.Table1.checkBrowseMode();
    TSC_Diag11 dialog(this);
    if (dialog.showModal() != ui::ModalResult::Ok)
        return;
    db::Table &pupils = d.Table1;
    // The code is read before the filter changes, because filtering can move the table to another
    // row.
    const QString mat = pupils.isEmpty() ? QString() : pupils.field(s("Mat")).asString();
    const auto unfilter = db::quietGuard([&pupils] { pupils.setFilter(QString()); });
    if (dialog.Eleve->isChecked()) {
        pupils.setFilter(s("Mat=") + db::filterLiteral(mat));
        pupils.setFiltered(true);
    }
    // QuickRep2 is given no pupil, so the filter on Table1 is what narrows the card to one. It
    // must hold until the preview returns; the card, declared after the guard, is also destroyed
    // before the filter is cleared.
    std::unique_ptr<report::Report> card = TSC_Etat361::QuickRep2();
    card->preview();
}

namespace orientation {

// Writes the school into every results row whose final choice is the stream, replacing a school
// given earlier. With stream 11 and school 3, the filter is "N_ChoixFinal=11" and each matching
// row gets N_Lyce = 3. Either all rows are stored or none.
void giveSchoolToStream(int stream, int school)
{
    TData1 &d = *Data1;
    db::Table &pupils = d.Table1;
    pupils.checkBrowseMode();
    // The link to the class grid is remembered before it is cut, so that the guard can put it
    // back.
    db::DataSource *classes = pupils.masterSource();
    const QString links = pupils.masterFields();
    // Every results sheet of the school in that stream, whatever its class.
    pupils.setMasterSource(nullptr);
    // Runs on normal return and on an exception alike. If the table had no master before, it is
    // linked to Data1's classes by Niv;NumClass.
    const auto back = db::quietGuard([&] {
        pupils.setFilter(QString());
        pupils.setMasterSource(classes ? classes : &d.S_Classes2,
                               classes ? links : s("Niv;NumClass"));
    });
    pupils.setFilter(s("N_ChoixFinal=") + QString::number(stream));
    pupils.setFiltered(true);
    if (!pupils.isActive())
        pupils.open();
    try {
        db::Transaction transaction = d.Data.transaction();
        // The loop changes N_Lyce, not the filtered N_ChoixFinal, so a posted row stays in the
        // filtered set and the walk does not skip its neighbours.
        for (pupils.first(); !pupils.eof(); pupils.next()) {
            pupils.edit();
            pupils.field(s("N_Lyce")).setValue(school);
            pupils.post();
        }
        // The transaction lives inside the try block, so without this commit it is already
        // destroyed when the catch block refreshes the rows.
        transaction.commit();
    } catch (...) {
        // Nothing was stored: the rows show the database again.
        if (pupils.isEditing())
            pupils.cancel();
        pupils.refresh();
        // The error is passed on after the clean-up, and the guard then restores the filter and
        // the class link.
        throw;
    }
}

void showOrientation()
{
    if (!Data1)
        return;
    TData1 &d = *Data1;
    Main1->Desactive();
    // Declared before the window, so C++ destroys the window first and this object, which was
    // given the three tables, after it.
    const FourthYearClasses classes({&d.Lycees, &d.Oriont, &d.Orio_Des});
    TElevOrio1 window(Main1);
    FourthYearClasses::showModal(window);
}

} // namespace orientation
