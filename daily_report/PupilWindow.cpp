/*
 * Builds and drives the window part that lists levels, classes and pupils, with ordering,
 * searching and the certificate and close buttons. The grids and the search work on the shared
 * cursors of Data1, so moving a cursor in one method is what changes the lists on screen. Data1
 * must exist before a window is constructed and outlive it. Typing in the search boxes is handed
 * on to Boxes, while the quick search and the order choices move or reorder the cursors here.
 */
#include "daily_report/PupilWindow.h"

#include "daily_report/Data1.h"
#include "platform/db/Db.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "pupils/Rech1.h"
#include "pupils/SearchBoxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace daily_report {

TRech1 *Rech1 = nullptr;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Does nothing for a closed dataset or one that is only being browsed, so callers need not check
// the state first.
void postIfEditing(db::Dataset &rows)
{
    if (rows.isActive() && rows.isEditing())
        rows.post();
}

} // namespace

PupilWindow::PupilWindow(QWidget *parent)
    : ui::Form(parent)
{
    TData1 &d = *Data1;
    setPosition(Position::MainFormCenter);
    m_layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_layout->addLayout(top, 2);

    auto *side = new QVBoxLayout;
    // Each grid gets its columns before its rows: bound first, it would lay out every field.
    DB1 = new ui::DbGrid(this);
    DB1->setObjectName(u("DB1"));
    DB1->setColumns({{u("Label"), u("المستوى"), 110}});
    DB1->setDataSource(&d.S_Divs);
    DB2 = new ui::DbGrid(this);
    DB2->setObjectName(u("DB2"));
    DB2->setColumns({{u("Class"), u("القسم"), 110}});
    DB2->setDataSource(&d.S_classes);
    for (ui::DbGrid *grid : {DB1, DB2}) {
        grid->setMaximumWidth(150);
        grid->setMinimumHeight(120);
        grid->setOptions(grid->options() | ui::DbGrid::RowSelect);
        grid->setReadOnly(true);
        addColorTarget(grid);
        side->addWidget(grid, 1);
    }
    auto *order = new QGroupBox(u(" ترتيب و بحث "), this);
    order->setMaximumWidth(150);
    auto *orderLayout = new QVBoxLayout(order);
    // The position in this array becomes the Order value, so the entries must stay in the sequence
    // of the enum: the first is ByCode and is named Key1, the last is BySex and is named Key4.
    const std::pair<QRadioButton **, const char *> keys[] = {
        {&Key1, "رمز التلميذ"}, {&Key2, "رقم التسجيل"}, {&Key3, "أبجدي"}, {&Key4, "الجنس"}};
    int index = 0;
    for (const auto &[key, caption] : keys) {
        *key = new QRadioButton(u(caption), order);
        (*key)->setObjectName(u("Key") + QString::number(index + 1));
        orderLayout->addWidget(*key);
        const auto chosen = Order(index++);
        // The clicked signal is not emitted by setChecked(), so checking Key3 below does not run
        // orderBy().
        connect(*key, &QRadioButton::clicked, this,
                ui::guard([this, chosen] { orderBy(chosen); }, this));
    }
    // Shown selected at first, while the pupils keep the order they have.
    Key3->setChecked(true);
    side->addWidget(order);
    top->addLayout(side);

    auto *pupils = new QVBoxLayout;
    auto *find = new QGroupBox(u("  بحث  "), this);
    auto *findLayout = new QGridLayout(find);
    Boxes = new pupils::SearchBoxes(this, find, d.eleves);
    Boxes->codeOrder = Key1;
    Boxes->nameOrder = Key3;
    // These three members are aliases for widgets held by Boxes, not further widgets; the layout
    // below places them in the group box.
    Edit1 = Boxes->Edit1;
    Edit2 = Boxes->Edit2;
    SpeedButton1 = Boxes->SpeedButton1;
    findLayout->addWidget(Boxes->codeCaption, 0, 0);
    findLayout->addWidget(Edit1, 0, 1);
    findLayout->addWidget(Boxes->nameCaption, 0, 2);
    findLayout->addWidget(Edit2, 0, 3);
    findLayout->addWidget(SpeedButton1, 0, 4);
    pupils->addWidget(find);
    connect(SpeedButton1, &QPushButton::clicked, this,
            ui::guard([this] { SpeedButton1Click(); }, this));

    DBGrid1 = new ui::DbGrid(this);
    DBGrid1->setObjectName(u("DBGrid1"));
    DBGrid1->setColumns({{u("Mat"), u("رقم التلميذ"), 80},
                         {u("Nom"), u("اللقب"), 130},
                         {u("Prenom"), u("الإسم"), 130},
                         {u("Redoublant"), u("معيد"), 50}});
    DBGrid1->setDataSource(&d.S_eleves);
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
    DBGrid1->setReadOnly(true);
    addColorTarget(DBGrid1);
    Boxes->grid = DBGrid1;
    pupils->addWidget(DBGrid1, 1);

    auto *buttons = new QHBoxLayout;
    SCButton1 = new QPushButton(u("شهادة مدرسية"), this);
    SCButton1->setObjectName(u("SCButton1"));
    // Stays disabled until setCertificatePrint() is given something to run.
    SCButton1->setEnabled(false);
    Close = new QPushButton(u("         إغــــــــــــــــــــلاق          (Esc)"), this);
    Close->setObjectName(u("Close"));
    for (QPushButton *button : {SpeedButton1, SCButton1, Close}) {
        addColorTarget(button);
    }
    buttons->addWidget(SCButton1);
    buttons->addStretch(1);
    buttons->addWidget(Close);
    pupils->addLayout(buttons);
    top->addLayout(pupils, 1);
    connect(SCButton1, &QPushButton::clicked, this, ui::guard([this] { SCButton1Click(); }, this));
    setCancelButton(Close);
    connectButton(Close, [this] { CloseClick(); });

    m_content = new QVBoxLayout;
    m_layout->addLayout(m_content, 0);
}

// The factor is weighed against the 2 given to the top row: a stretch of 1 gives the content one
// part in three, and 0 leaves it the height it needs.
void PupilWindow::setContentStretch(int stretch)
{
    m_layout->setStretchFactor(m_content, stretch);
}

// Passing an empty function takes the action away again and disables the button.
void PupilWindow::setCertificatePrint(std::function<void()> print)
{
    m_certificatePrint = std::move(print);
    SCButton1->setEnabled(bool(m_certificatePrint));
}

void PupilWindow::orderBy(Order order)
{
    // Indexed by Order, so the entries must follow the enum.
    static const char *const orders[] = {"Niv;NumClass;Mat", "Niv;NumClass;Ordre",
                                         "Niv;NumClass;Nom;PreNom", "Niv;NumClass;Sex;Nom"};
    Data1->eleves.setIndexFieldNames(u(orders[order]));
    // Only the two number orders change the first column. Ordering by name or sex leaves whichever
    // number was last shown, so after ByRegister and then ByName the column still shows Ordre.
    if (order == ByCode || order == ByRegister) {
        ui::GridColumn &first = DBGrid1->column(0);
        first.fieldName = order == ByCode ? u("Mat") : u("Ordre");
        first.title = order == ByCode ? u("رمز التلميذ") : u("ر. التسجيل");
        // The column was edited in place through a reference, so the grid has to be told to take
        // the change.
        DBGrid1->updateColumns();
    }
}

void PupilWindow::Edit1Change()
{
    Boxes->searchCode();
}

void PupilWindow::Edit2Change()
{
    Boxes->searchName();
}

void PupilWindow::Edit1Enter()
{
    Boxes->enterCode();
}

void PupilWindow::Edit2Enter()
{
    Boxes->enterName();
}

bool PupilWindow::EditKeyDown(int key)
{
    return Boxes->keyDown(key);
}

void PupilWindow::SpeedButton1Click()
{
    if (!Rech1)
        return;
    TData1 &d = *Data1;
    db::Table &all = d.ElevesTous;
    // The all-pupils cursor is opened on first use and then left open for later searches.
    if (!all.isActive())
        all.open();
    if (Rech1->showModal() != ui::ModalResult::Ok || all.isEmpty())
        return;
    // The three values are read before any cursor moves, and the lists are then positioned from
    // the outside in: level, class, pupil. The first miss ends the chain, so a level found without
    // its class leaves the level list moved and the pupil not looked for.
    const QVariant level = all.field(u("Niv")).value();
    const QVariant classNumber = all.field(u("NumClass")).value();
    const QVariant mat = all.field(u("Mat")).value();
    if (d.Divs.locate(u("Niv"), level)
        && d.classes.locate(u("Niv;NumClass"), QVariantList{level, classNumber}))
        d.eleves.locate(u("Mat"), mat);
}

void PupilWindow::SCButton1Click()
{
    // The disabled button already prevents this from a click; the test covers direct calls, since
    // calling an empty std::function throws.
    if (!m_certificatePrint)
        return;
    m_certificatePrint();
    // The window the print was asked from closes, whatever the dialog's answer.
    close();
}

void PupilWindow::storePending()
{
    postIfEditing(Data1->AbsEleves);
    postIfEditing(Data1->Avis);
}

void PupilWindow::CloseClick()
{
    // Storing comes before closing: if a post throws, close() is not reached and the window stays
    // open.
    storePending();
    close();
}

bool PupilWindow::formKeyDown(QKeyEvent *event)
{
    if (event->key() != Qt::Key_F2)
        return false;
    // A key press does not come through the guarded button connection, so the call gets its own
    // guard; an exception must not escape into Qt's event handling.
    ui::runGuarded([this] { SpeedButton1Click(); }, this);
    return true;
}

} // namespace daily_report
