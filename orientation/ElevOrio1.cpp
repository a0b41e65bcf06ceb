#include "orientation/ElevOrio1.h"

#include "data/Data1.h"
#include "grades/SC_Diag11.h"
#include "orientation/PupilOrderSearch.h"
#include "orientation/SC_Diag661.h"
#include "orientation/SC_Etat361.h"
#include "platform/db/Db.h"
#include "platform/db/FilterLiteral.h"
#include "platform/report/Report.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "shell/Main1.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>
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
    : ui::Form(parent)
{
    TData1 &d = *Data1;
    setObjectName(s("ElevOrio1"));
    setWindowTitle(s("توجيهات التلاميذ"));
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top, 1);

    auto *classes = new QVBoxLayout;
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
    classes->addWidget(DBGrid1);
    classes->addWidget(DBGrid2, 1);
    using orientation::PupilOrderSearch;
    Finder = new PupilOrderSearch(this, PupilOrderSearch::orientationWindow(s("Niv>=3")));
    RadioCode = Finder->RadioCode;
    RadioAlpha = Finder->RadioAlpha;
    Edit1 = Finder->Index4;
    Edit2 = Finder->Index5;
    SpeedButton2 = Finder->SpeedButton2;
    SpeedButton1 = Finder->SpeedButton1;
    classes->addWidget(Finder->orderBox);
    top->addLayout(classes);

    auto *pupils = new QVBoxLayout;
    QGroupBox *search = Finder->searchBox;
    SpeedButton3 = button("SpeedButton3", "تخصيص شعبة -> ثانوية", search);
    SpeedButton4 = button("SpeedButton4", "بطاقة الرغبة", search);
    Finder->searchLayout->addWidget(SpeedButton3, 0, 3);
    Finder->searchLayout->addWidget(SpeedButton4, 1, 3);
    for (QPushButton *b : {SpeedButton3, SpeedButton4})
        addColorTarget(b);
    pupils->addWidget(search);

    DBGrid3 = new ui::DbGrid(&d.S_Table1, this);
    DBGrid3->setObjectName(s("DBGrid3"));
    QList<ui::GridColumn> columns = {{s("Mat"), s("رمز التلميذ"), 62, true},
                                     {s("Ordre"), s("ر التسجيل"), 56, true},
                                     {s("Nom"), s("اللقب"), 90, true},
                                     {s("Prenom"), s("الإسم"), 80, true},
                                     {s("ChoixEleve1"), s("إختيار التلميذ1"), 150},
                                     {s("PreOrio"), s("التوجيه الأولي"), 150},
                                     {s("ChoixCons1"), s("إ.م.الأساتذة 1"), 150},
                                     {s("ChoixCons2"), s("إ.م.الأساتذة 2"), 150},
                                     {s("ChoixFinal"), s("التوجيه النهائي"), 150},
                                     {s("Lyce"), s("المؤسسة الموجه إليها"), 170}};
    for (int c = FirstChoiceColumn; c < columns.size(); ++c)
        columns[c].dropDownRows = 10;
    DBGrid3->setColumns(columns);
    addColorTarget(DBGrid3);
    Finder->focusAfterMove = DBGrid3;
    pupils->addWidget(DBGrid3, 1);
    top->addLayout(pupils, 1);

    BtnClose = button("BtnClose", "         إغــــــــــــــــــــلاق         (Esc)", this);
    addColorTarget(BtnClose);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BtnClose);
    layout->addLayout(bottom);
    setCancelButton(BtnClose);
    connectButton(BtnClose, [this] { close(); });

    connect(SpeedButton3, &QPushButton::clicked, this,
            ui::guard([this] { SpeedButton3Click(); }, this));
    connect(SpeedButton4, &QPushButton::clicked, this,
            ui::guard([this] { SpeedButton4Click(); }, this));
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    f2->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f2, &QShortcut::activated, this, ui::guard([this] { SpeedButton1Click(); }, this));
    resize(1360, 660);
}

void TElevOrio1::RadioCodeClick()
{
    Finder->orderByCode();
}

void TElevOrio1::RadioAlphaClick()
{
    Finder->orderByName();
}

// The boxes search the pupil grid's own cursor: the grid is what the office looks at.
void TElevOrio1::Edit1Change()
{
    Finder->searchCode();
}

void TElevOrio1::Edit2Change()
{
    Finder->searchName();
}

bool TElevOrio1::EditKeyDown(int key)
{
    return Finder->searchKeyDown(key);
}

void TElevOrio1::SpeedButton2Click()
{
    Finder->rebuildAlphabeticalKey();
}

void TElevOrio1::SpeedButton1Click()
{
    Finder->quickSearch();
}

void TElevOrio1::SpeedButton3Click()
{
    TData1 &d = *Data1;
    d.Table1.checkBrowseMode();
    db::Table &streams = d.Oriont;
    streams.setFilter(s("Num>10"));
    streams.setFiltered(true);
    const auto back = qScopeGuard([&streams] { streams.setFilter(QString()); });
    TSC_Diag661 dialog(this);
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
    const QString mat = pupils.isEmpty() ? QString() : pupils.field(s("Mat")).asString();
    const auto unfilter = qScopeGuard([&pupils] { pupils.setFilter(QString()); });
    if (dialog.Eleve->isChecked()) {
        pupils.setFilter(s("Mat=") + db::filterLiteral(mat));
        pupils.setFiltered(true);
    }
    std::unique_ptr<report::Report> card = TSC_Etat361::QuickRep2();
    card->preview();
}

namespace orientation {

void giveSchoolToStream(int stream, int school)
{
    TData1 &d = *Data1;
    db::Table &pupils = d.Table1;
    pupils.checkBrowseMode();
    db::DataSource *classes = pupils.masterSource();
    const QString links = pupils.masterFields();
    // Every results sheet of the school in that stream, whatever its class.
    pupils.setMasterSource(nullptr);
    const auto back = qScopeGuard([&] {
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
        for (pupils.first(); !pupils.eof(); pupils.next()) {
            pupils.edit();
            pupils.field(s("N_Lyce")).setValue(school);
            pupils.post();
        }
        transaction.commit();
    } catch (...) {
        // Nothing was stored: the rows show the database again.
        if (pupils.isEditing())
            pupils.cancel();
        pupils.refresh();
        throw;
    }
}

void showOrientation()
{
    if (!Data1)
        return;
    TData1 &d = *Data1;
    Main1->Desactive();
    d.Note_Lig.setMasterSource(&d.S_Table1, s("Mat"));
    const auto back = qScopeGuard([&d] {
        d.Divs2.setFilter(QString());
        d.Note_Lig.setMasterSource(&d.S_Notes, s("Mat"));
    });
    d.Divs2.setFilter(s("Niv=4"));
    d.Divs2.setFiltered(true);
    d.Table1.setMasterSource(&d.S_Classes2, s("Niv;NumClass"));
    d.Table1.setIndexFieldNames(s(orientation::PupilOrderSearch::CodeOrder));
    for (db::Table *t : {&d.Divs2, &d.Classes2, &d.Table1, &d.Lycees, &d.Oriont}) {
        if (!t->isActive())
            t->open();
    }
    if (!d.Orio_Des.isActive())
        d.Orio_Des.open();
    TElevOrio1 window(Main1);
    window.showModal();
    // A pick still pending when the window closes is kept.
    d.Table1.checkBrowseMode();
}

} // namespace orientation
