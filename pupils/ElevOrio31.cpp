/*
 * Shows levels, classes and pupils in three grids and lets the user set the optional subject,
 * singly in the pupil grid or for a whole level through the panel. The grids, searches and
 * handlers all work on the data module's cursors, so moving one of these changes what the window
 * shows, and Data1 must exist before the window is built. The search handlers pass on to a shared
 * helper, while the subject panel comes from the second base class and is only laid out and
 * connected here.
 */
#include "pupils/ElevOrio31.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "pupils/Movements.h"
#include "pupils/Rech1.h"
#include "pupils/SearchBoxes.h"
#include "pupils/SubjectPanel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TElevOrio31::TElevOrio31(QWidget *parent)
    : ui::Form(parent)
{
    TData1 &d = *Data1;
    setObjectName(s("ElevOrio31"));
    setWindowTitle(s("توجيهات التلاميذ"));
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top, 1);

    auto *classes = new QVBoxLayout;
    DB1 = new ui::DbGrid(&d.S_Divs, this);
    DB1->setObjectName(s("DB1"));
    DB1->setColumns({{s("Label"), s("المستوى"), 100}});
    DB2 = new ui::DbGrid(&d.S_classes, this);
    DB2->setObjectName(s("DB2"));
    DB2->setColumns({{s("Class"), s("القسم"), 100}});
    for (ui::DbGrid *grid : {DB1, DB2}) {
        grid->setMaximumWidth(150);
        grid->setOptions(grid->options() | ui::DbGrid::RowSelect);
        grid->setReadOnly(true);
        addColorTarget(grid);
    }
    classes->addWidget(DB1, 1);
    classes->addWidget(DB2, 2);
    top->addLayout(classes);

    auto *pupils = new QVBoxLayout;
    auto *order = new QGroupBox(s(" ترتيب و بحث "), this);
    auto *orderLayout = new QHBoxLayout(order);
    Key1 = new QRadioButton(s("رمز التلميذ"), order);
    Key1->setObjectName(s("Key1"));
    Key2 = new QRadioButton(s("أبجدي"), order);
    Key2->setObjectName(s("Key2"));
    Key1->setChecked(true);
    orderLayout->addWidget(Key1);
    orderLayout->addWidget(Key2);
    pupils->addWidget(order);
    connect(Key1, &QRadioButton::clicked, this, ui::guard([this] { Key1Click(); }, this));
    connect(Key2, &QRadioButton::clicked, this, ui::guard([this] { Key2Click(); }, this));

    auto *find = new QGroupBox(s("  بحث  "), this);
    auto *findLayout = new QGridLayout(find);
    // The helper makes the boxes and the window keeps copies of its pointers. It gets the two
    // order buttons here and the pupil grid further down, once DBGrid1 exists; all three must be
    // set before its searches and keys are used.
    Boxes = new pupils::SearchBoxes(this, find, d.eleves);
    Boxes->codeOrder = Key1;
    Boxes->nameOrder = Key2;
    Edit1 = Boxes->Edit1;
    Edit2 = Boxes->Edit2;
    SpeedButton1 = Boxes->SpeedButton1;
    SpeedButton2 = new QPushButton(s("ترتيب أبجدي"), find);
    SpeedButton2->setObjectName(s("SpeedButton2"));
    findLayout->addWidget(Boxes->codeCaption, 0, 0);
    findLayout->addWidget(Edit1, 0, 1);
    findLayout->addWidget(SpeedButton1, 0, 2);
    findLayout->addWidget(Boxes->nameCaption, 1, 0);
    findLayout->addWidget(Edit2, 1, 1);
    findLayout->addWidget(SpeedButton2, 1, 2);
    pupils->addWidget(find);
    connect(SpeedButton1, &QPushButton::clicked, this,
            ui::guard([this] { SpeedButton1Click(); }, this));

    DBGrid1 = new ui::DbGrid(&d.S_Eleves, this);
    DBGrid1->setObjectName(s("DBGrid1"));
    ui::GridColumn choice{s("MatChoix"), s("المادة الإختيارية"), 160};
    choice.dropDownRows = 5;
    DBGrid1->setColumns({{s("Mat"), s("رمز التلميذ"), 70, true},
                         {s("Nom"), s("اللقب"), 110, true},
                         {s("Prenom"), s("الإسم"), 110, true},
                         choice});
    addColorTarget(DBGrid1);
    Boxes->grid = DBGrid1;
    pupils->addWidget(DBGrid1, 1);
    top->addLayout(pupils, 1);

    // Creates Panel1 with its lines, radio buttons and two buttons, so it must run before the
    // layout code below uses them.
    makeSubjectPanel(this, "لجميع التلاميذ للمستوى المحدد");
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->addWidget(firstLine);
    panelLayout->addWidget(secondLine);
    auto *choices = new QHBoxLayout;
    for (QRadioButton *r : {R1, R2, R3})
        choices->addWidget(r);
    panelLayout->addLayout(choices);
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addWidget(BtnApply);
    panelButtons->addWidget(BtnHide);
    panelLayout->addLayout(panelButtons);
    layout->addWidget(Panel1);
    connect(BtnApply, &QPushButton::clicked, this, ui::guard([this] { BtnApplyClick(); }, this));
    connect(BtnHide, &QPushButton::clicked, this, ui::guard([this] { BtnHideClick(); }, this));

    auto *bottom = new QHBoxLayout;
    BtnDefault = new QPushButton(s("تعيين المادة الإختيارية الإفتراضية"), this);
    BtnDefault->setObjectName(s("BtnDefault"));
    BtnClose = new QPushButton(s("         إغــــــــــــــــــــلاق         (Esc)"), this);
    BtnClose->setObjectName(s("BtnClose"));
    for (QPushButton *b : {SpeedButton1, SpeedButton2, BtnDefault, BtnClose})
        addColorTarget(b);
    bottom->addWidget(BtnDefault);
    bottom->addStretch();
    bottom->addWidget(BtnClose);
    layout->addLayout(bottom);
    setCancelButton(BtnClose);
    connect(BtnDefault, &QPushButton::clicked, this,
            ui::guard([this] { BtnDefaultClick(); }, this));
    connectButton(BtnClose, [this] { close(); });
    resize(860, 600);
}

void TElevOrio31::Key1Click()
{
    // Level and class lead in both orders, which keeps the pupils of one class together; only the
    // last part of the index differs.
    Data1->eleves.setIndexFieldNames(s("Niv;Numclass;Mat"));
}

void TElevOrio31::Key2Click()
{
    Data1->eleves.setIndexFieldNames(s("Niv;Numclass;nom"));
    Data1->eleves.first();
}

void TElevOrio31::Edit1Enter()
{
    Boxes->enterCode();
}

void TElevOrio31::Edit2Enter()
{
    Boxes->enterName();
}

void TElevOrio31::Edit1Change()
{
    Boxes->searchCode();
}

void TElevOrio31::Edit2Change()
{
    Boxes->searchName();
}

void TElevOrio31::Edit1Exit()
{
    Edit1->clear();
}

void TElevOrio31::Edit2Exit()
{
    Edit2->clear();
}

bool TElevOrio31::EditKeyDown(int key)
{
    return Boxes->keyDown(key);
}

// Searches in a cursor of its own, ElevesTous, so the grids stay where they are until a pupil has
// been chosen. The table is opened on demand and stays open afterwards.
void TElevOrio31::SpeedButton1Click()
{
    TData1 &d = *Data1;
    db::Table &all = d.ElevesTous;
    if (!all.isActive())
        all.open();
    all.setFilter(s("Niv>=3"));
    all.setFiltered(true);
    // Lifts the filter on every way out: cancel, an empty result or an exception. Declared before
    // the finder, it runs after the finder is gone, so the search window never sees the list
    // change under it.
    const auto unfilter = db::quietGuard([&all] {
        all.setFilter(QString());
        all.setFiltered(false);
    });
    TRech1 finder(this);
    if (finder.showModal() != ui::ModalResult::Ok || all.isEmpty())
        return;
    // All three values are taken before any cursor below is moved.
    const QVariant level = all.field(s("Niv")).value();
    const QVariant classNumber = all.field(s("NumClass")).value();
    const QVariant mat = all.field(s("Mat")).value();
    // Goes from the outside in. For a pupil of level 3, class 2, Divs moves to 3, classes to the
    // pair 3 and 2, and only then is the pupil looked up by code. When one step finds nothing, the
    // later ones are not tried.
    if (d.Divs.locate(s("Niv"), level)
        && d.classes.locate(s("Niv;NumClass"), QVariantList{level, classNumber}))
        d.eleves.locate(s("Niv;NumClass;Mat"), QVariantList{level, classNumber, mat});
}

void TElevOrio31::BtnDefaultClick()
{
    Panel1->setVisible(!Panel1->isVisible());
}

void TElevOrio31::BtnHideClick()
{
    Panel1->hide();
}

// Walks the classes and, inside each, the pupils. This relies on the class cursor following the
// current level and the pupil cursor following the current class, which is why the inner loop
// starts again from first() each time. Choices made earlier for single pupils are overwritten.
void TElevOrio31::BtnApplyClick()
{
    TData1 &d = *Data1;
    // Read once before the loop, so that each pupil gets the same value.
    const QVariant chosen = subject();
    db::Table &classes = d.classes;
    db::Table &pupils = d.eleves;
    // Every pupil of the level or none.
    pupils::moves::inOneTransaction(d.Data, {&pupils, &classes}, [&] {
        for (classes.first(); !classes.eof(); classes.next()) {
            for (pupils.first(); !pupils.eof(); pupils.next()) {
                pupils.edit();
                pupils.field(s("Note1")).setValue(chosen);
                pupils.post();
            }
        }
    });
    // An exception from the transaction skips these two lines and the panel stays open. After a
    // full walk the class cursor stands at the end, so it is put back on the first class.
    classes.first();
    Panel1->hide();
}
