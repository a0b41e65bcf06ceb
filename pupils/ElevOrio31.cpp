#include "pupils/ElevOrio31.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "pupils/Movements.h"
#include "pupils/Rech1.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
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
    Edit1 = new QLineEdit(find);
    Edit1->setObjectName(s("Edit1"));
    Edit2 = new QLineEdit(find);
    Edit2->setObjectName(s("Edit2"));
    SpeedButton1 = new QPushButton(s("بحث"), find);
    SpeedButton1->setObjectName(s("SpeedButton1"));
    SpeedButton2 = new QPushButton(s("ترتيب أبجدي"), find);
    SpeedButton2->setObjectName(s("SpeedButton2"));
    findLayout->addWidget(new QLabel(s("رمز "), find), 0, 0);
    findLayout->addWidget(Edit1, 0, 1);
    findLayout->addWidget(SpeedButton1, 0, 2);
    findLayout->addWidget(new QLabel(s("أبجدي"), find), 1, 0);
    findLayout->addWidget(Edit2, 1, 1);
    findLayout->addWidget(SpeedButton2, 1, 2);
    pupils->addWidget(find);
    for (QLineEdit *box : {Edit1, Edit2})
        box->installEventFilter(this);
    connect(Edit1, &QLineEdit::textEdited, this, ui::guard([this] { Edit1Change(); }, this));
    connect(Edit2, &QLineEdit::textEdited, this, ui::guard([this] { Edit2Change(); }, this));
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
    pupils->addWidget(DBGrid1, 1);
    top->addLayout(pupils, 1);

    Panel1 = new QGroupBox(this);
    Panel1->setObjectName(s("Panel1"));
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->addWidget(new QLabel(s("تعيين المادة التالية كمادة إختيارية"), Panel1));
    panelLayout->addWidget(new QLabel(s("لجميع التلاميذ للمستوى المحدد"), Panel1));
    auto *choices = new QHBoxLayout;
    R1 = new QRadioButton(s("التربية التشكيلية"), Panel1);
    R1->setObjectName(s("R1"));
    R2 = new QRadioButton(s("التربية الموسيقية"), Panel1);
    R2->setObjectName(s("R2"));
    R3 = new QRadioButton(s("معفي"), Panel1);
    R3->setObjectName(s("R3"));
    R1->setChecked(true);
    for (QRadioButton *r : {R1, R2, R3})
        choices->addWidget(r);
    panelLayout->addLayout(choices);
    auto *panelButtons = new QHBoxLayout;
    BtnApply = new QPushButton(s("تطبيق"), Panel1);
    BtnApply->setObjectName(s("BtnApply"));
    BtnHide = new QPushButton(s("إلغاء"), Panel1);
    BtnHide->setObjectName(s("BtnHide"));
    panelButtons->addWidget(BtnApply);
    panelButtons->addWidget(BtnHide);
    panelLayout->addLayout(panelButtons);
    Panel1->hide();
    layout->addWidget(Panel1);
    connect(BtnApply, &QPushButton::clicked, this, ui::guard([this] { BtnApplyClick(); }, this));
    connect(BtnHide, &QPushButton::clicked, this, ui::guard([this] { BtnHideClick(); }, this));

    auto *bottom = new QHBoxLayout;
    BtnDefault = new QPushButton(s("تعيين المادة الإختيارية الإفتراضية"), this);
    BtnDefault->setObjectName(s("BtnDefault"));
    BtnClose = new QPushButton(s("         إغــــــــــــــــــــلاق         (Esc)"), this);
    BtnClose->setObjectName(s("BtnClose"));
    for (QPushButton *b : {SpeedButton1, SpeedButton2, BtnDefault, BtnClose, BtnApply, BtnHide})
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
    Data1->eleves.setIndexFieldNames(s("Niv;Numclass;Mat"));
}

void TElevOrio31::Key2Click()
{
    Data1->eleves.setIndexFieldNames(s("Niv;Numclass;nom"));
    Data1->eleves.first();
}

void TElevOrio31::Edit1Enter()
{
    Key1->setChecked(true);
    Data1->eleves.setIndexFieldNames(s("Niv;NumClass;Mat"));
}

void TElevOrio31::Edit2Enter()
{
    Key2->setChecked(true);
    Data1->eleves.setIndexFieldNames(s("Niv;NumClass;Nom"));
}

void TElevOrio31::search(QLineEdit *box, const char *field)
{
    db::Table &rows = Data1->eleves;
    if (rows.isActive() && !box->text().isEmpty())
        rows.locate(s(field), box->text(), db::LocateOption::PartialKey);
}

void TElevOrio31::Edit1Change()
{
    search(Edit1, "Mat");
}

void TElevOrio31::Edit2Change()
{
    search(Edit2, "Nom");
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
    if (key != Qt::Key_Down && key != Qt::Key_Up)
        return false;
    DBGrid1->setFocus();
    if (key == Qt::Key_Down)
        Data1->eleves.next();
    else
        Data1->eleves.prior();
    return true;
}

void TElevOrio31::SpeedButton1Click()
{
    TData1 &d = *Data1;
    db::Table &all = d.ElevesTous;
    if (!all.isActive())
        all.open();
    all.setFilter(s("Niv>=3"));
    all.setFiltered(true);
    const auto unfilter = qScopeGuard([&all] {
        all.setFilter(QString());
        all.setFiltered(false);
    });
    TRech1 finder(this);
    if (finder.showModal() != ui::ModalResult::Ok || all.isEmpty())
        return;
    const QVariant level = all.field(s("Niv")).value();
    const QVariant classNumber = all.field(s("NumClass")).value();
    const QVariant mat = all.field(s("Mat")).value();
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

void TElevOrio31::BtnApplyClick()
{
    TData1 &d = *Data1;
    QVariant subject;
    if (R1->isChecked())
        subject = 80;
    else if (R2->isChecked())
        subject = 90;
    db::Table &classes = d.classes;
    db::Table &pupils = d.eleves;
    // Every pupil of the level or none.
    pupils::moves::inOneTransaction(d.Data, {&pupils, &classes}, [&] {
        for (classes.first(); !classes.eof(); classes.next()) {
            for (pupils.first(); !pupils.eof(); pupils.next()) {
                pupils.edit();
                pupils.field(s("Note1")).setValue(subject);
                pupils.post();
            }
        }
    });
    classes.first();
    Panel1->hide();
}

bool TElevOrio31::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 || watched == Edit2) {
        const bool code = watched == Edit1;
        if (event->type() == QEvent::FocusIn) {
            ui::runGuarded([&] { code ? Edit1Enter() : Edit2Enter(); }, this);
        } else if (event->type() == QEvent::FocusOut) {
            ui::runGuarded([&] { code ? Edit1Exit() : Edit2Exit(); }, this);
        } else if (event->type() == QEvent::KeyPress) {
            bool taken = false;
            ui::runGuarded(
                [&] { taken = EditKeyDown(static_cast<QKeyEvent *>(event)->key()); }, this);
            if (taken)
                return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}
