#include "orientation/ElevOrio21.h"

#include "data/Data1.h"
#include "orientation/OptionalSubject.h"
#include "orientation/PupilOrderSearch.h"
#include "platform/db/Db.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "shell/Main1.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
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

QRadioButton *radio(const char *name, const char *caption, QWidget *parent)
{
    auto *r = new QRadioButton(s(caption), parent);
    r->setObjectName(s(name));
    return r;
}

} // namespace

TElevOrio21::TElevOrio21(QWidget *parent)
    : ui::Form(parent)
{
    TData1 &d = *Data1;
    setObjectName(s("ElevOrio21"));
    setWindowTitle(s("توجيهات التلاميذ"));
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);

    auto *bar = new QHBoxLayout;
    BtnClose = button("BtnClose", "         إغــــــــــــــــــــلاق         (Esc)", this);
    BtnDefault = button("BtnDefault", "تعيين المادة الإختيارية الإفتراضية", this);
    bar->addWidget(BtnClose);
    bar->addStretch();
    bar->addWidget(BtnDefault);
    layout->addLayout(bar);

    Panel1 = new QGroupBox(this);
    Panel1->setObjectName(s("Panel1"));
    auto *panelLayout = new QHBoxLayout(Panel1);
    auto *panelText = new QVBoxLayout;
    panelText->addWidget(new QLabel(s("تعيين المادة التالية كمادة إختيارية"), Panel1));
    panelText->addWidget(new QLabel(s("لجميع التلاميذ"), Panel1));
    panelLayout->addLayout(panelText);
    R1 = radio("R1", "التربية التشكيلية", Panel1);
    R2 = radio("R2", "التربية الموسيقية", Panel1);
    R3 = radio("R3", "معفي", Panel1);
    R1->setChecked(true);
    for (QRadioButton *r : {R1, R2, R3})
        panelLayout->addWidget(r);
    BtnApply = button("BtnApply", "تطبيق", Panel1);
    BtnHide = button("BtnHide", "إلغاء", Panel1);
    panelLayout->addWidget(BtnApply);
    panelLayout->addWidget(BtnHide);
    panelLayout->addStretch();
    Panel1->hide();
    layout->addWidget(Panel1);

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
    Finder = new PupilOrderSearch(this, PupilOrderSearch::orientationWindow(s("Niv=4")));
    RadioCode = Finder->RadioCode;
    RadioAlpha = Finder->RadioAlpha;
    Edit1 = Finder->Index4;
    Edit2 = Finder->Index5;
    SpeedButton2 = Finder->SpeedButton2;
    SpeedButton1 = Finder->SpeedButton1;
    classes->addWidget(Finder->orderBox);
    top->addLayout(classes);

    auto *pupils = new QVBoxLayout;
    DBGrid3 = new ui::DbGrid(&d.S_Table1, this);
    DBGrid3->setObjectName(s("DBGrid3"));
    ui::GridColumn choice{s("MatChoix"), s("المادة الإختيارية"), 170};
    choice.dropDownRows = 5;
    DBGrid3->setColumns({{s("Mat"), s("رمز التلميذ"), 70, true},
                         {s("Nom"), s("اللقب"), 110, true},
                         {s("Prenom"), s("الإسم"), 110, true},
                         choice});
    addColorTarget(DBGrid3);
    pupils->addWidget(DBGrid3, 1);
    Finder->focusAfterMove = DBGrid3;
    pupils->addWidget(Finder->searchBox);
    top->addLayout(pupils, 1);

    for (QPushButton *b : {BtnClose, BtnDefault, BtnApply, BtnHide})
        addColorTarget(b);
    setCancelButton(BtnClose);
    connectButton(BtnClose, [this] { close(); });
    connect(BtnDefault, &QPushButton::clicked, this,
            ui::guard([this] { BtnDefaultClick(); }, this));
    connect(BtnApply, &QPushButton::clicked, this, ui::guard([this] { BtnApplyClick(); }, this));
    connect(BtnHide, &QPushButton::clicked, this, ui::guard([this] { BtnHideClick(); }, this));
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    f2->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f2, &QShortcut::activated, this, ui::guard([this] { SpeedButton1Click(); }, this));

    // A pupil's subject is settled as his row is stored, whoever stores it while the window
    // is up; the data module's own handler, if any, runs first.
    m_afterPost = d.Table1.afterPost;
    d.Table1.afterPost = [this](db::Dataset &rows) {
        if (m_afterPost)
            m_afterPost(rows);
        pupilPosted();
    };
    resize(900, 620);
}

TElevOrio21::~TElevOrio21()
{
    if (Data1)
        Data1->Table1.afterPost = m_afterPost;
}

void TElevOrio21::pupilPosted()
{
    TData1 &d = *Data1;
    db::Table &rows = d.Table1;
    if (rows.isEmpty())
        return;
    const QString mat = rows.field(s("Mat")).asString();
    orientation::optional::settle(d.Data, mat);
    // The row shows the average the settling stored.
    const QVariant average =
        d.Data.scalar(s("SELECT M_BEF FROM Notes WHERE Mat = :mat"), {{s("mat"), mat}});
    if (average != rows.field(s("M_BEF")).value())
        rows.refresh();
}

void TElevOrio21::RadioCodeClick()
{
    Finder->orderByCode();
}

void TElevOrio21::RadioAlphaClick()
{
    Finder->orderByName();
}

void TElevOrio21::Edit1Change()
{
    Finder->searchCode();
}

void TElevOrio21::Edit2Change()
{
    Finder->searchName();
}

bool TElevOrio21::EditKeyDown(int key)
{
    return Finder->searchKeyDown(key);
}

void TElevOrio21::SpeedButton2Click()
{
    Finder->rebuildAlphabeticalKey();
}

void TElevOrio21::SpeedButton1Click()
{
    Finder->quickSearch();
}

void TElevOrio21::BtnDefaultClick()
{
    Panel1->setVisible(!Panel1->isVisible());
}

void TElevOrio21::BtnHideClick()
{
    Panel1->hide();
}

void TElevOrio21::BtnApplyClick()
{
    TData1 &d = *Data1;
    QVariant subject;
    if (R1->isChecked())
        subject = 80;
    else if (R2->isChecked())
        subject = 90;
    d.Table1.checkBrowseMode();
    orientation::optional::setForLevel(d.Data, subject);
    d.Table1.refresh();
    d.Classes2.first();
    Panel1->hide();
}

namespace orientation {

void showOptionalSubject()
{
    if (!Data1)
        return;
    TData1 &d = *Data1;
    TElevOrio21 window(Main1);
    Main1->Desactive();
    db::Table &subjects = d.Matieres2;
    subjects.setFilter(s("nummat=0 or nummat=80 or nummat=90 or nummat=110"));
    subjects.setFiltered(true);
    d.Note_Lig.setMasterSource(&d.S_Table1, s("Mat"));
    const auto back = qScopeGuard([&d, &subjects] {
        subjects.setFilter(QString());
        subjects.setFiltered(false);
        d.Divs2.setFilter(QString());
        d.Note_Lig.setMasterSource(&d.S_Notes, s("Mat"));
    });
    d.Divs2.setFilter(s("Niv=4"));
    d.Divs2.setFiltered(true);
    d.Table1.setMasterSource(&d.S_Classes2, s("Niv;NumClass"));
    d.Table1.setIndexFieldNames(s(orientation::PupilOrderSearch::CodeOrder));
    for (db::Table *t : {&d.Divs2, &d.Classes2, &d.Table1, &d.Matieres2}) {
        if (!t->isActive())
            t->open();
    }
    window.showModal();
    // A pick still pending when the window closes is kept.
    d.Table1.checkBrowseMode();
}

} // namespace orientation
