/*
 * Computes, shows and prints the absence rates of one month. Choosing a month filters AbsTaux to
 * it; the table's calculated fields turn the stored day and hour counts into rates, and the bound
 * labels on the second page display them. The first page lists the classes with their hours due.
 * The calculate button runs computeRates over the shared data module, after which both tables are
 * re-read, and the print button hands the same filtered AbsTaux to the report. Calculated fields
 * and their handlers are set up before the tables open.
 */
#include "pupils/TauxAbs1.h"

#include "data/Data1.h"
#include "platform/db/Quiet.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/DbEdit.h"
#include "pupils/MonthlyAbsences.h"
#include "pupils/SC_Etat0021.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TTauxAbs1::TTauxAbs1(QWidget *parent)
    : ui::Form(parent)
    , Classes(&Data1->Data, s("Classes"))
    , AbsTaux(&Data1->Data, s("AbsTaux"))
    , S_Classes(&Classes)
    , S_AbsTaux(&AbsTaux)
{
    setObjectName(s("TauxAbs1"));
    setWindowTitle(s("نسبة الغيابات الشهرية"));
    setPosition(Position::MainFormCenter);

    Classes.setName(s("Classes"));
    Classes.setIndexFieldNames(s("Niv;Numclass"));
    Classes.addCalculatedField(s("Class"), db::FieldType::Alpha, 10);
    Classes.addCalculatedField(s("Total2"), db::FieldType::Long);
    Classes.addCalculatedField(s("HR"), db::FieldType::Long);
    // Joins level and class number, so Niv 1 and Numclass 2 give 1.م.2, and sums the six head
    // counts into Total2. HR multiplies the class's hours by its pupils: TOTAL 120 with 30 pupils
    // gives 3600.
    Classes.onCalcFields = [](db::Dataset &c) {
        c.field(s("Class")).setValue(c.field(s("Niv")).asString() + s(".م.")
                                     + c.field(s("Numclass")).asString());
        qint64 pupils = 0;
        for (const char *count : {"NgI", "NgDI", "NgE", "NfI", "NfDI", "NfE"})
            pupils += c.field(s(count)).asInteger();
        c.field(s("Total2")).setValue(pupils);
        c.field(s("HR")).setValue(c.field(s("TOTAL")).asInteger() * pupils);
    };
    AbsTaux.setName(s("AbsTaux"));
    for (const char *rate : {"P4", "P5", "P6", "P7", "E4", "E5", "E6", "E7", "V2"})
        AbsTaux.addCalculatedField(s(rate), db::FieldType::Number).displayFormat = s("0.00 %");
    AbsTaux.onCalcFields = [this](db::Dataset &row) { AbsTauxCalcFields(row); };

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(s("الفترة :"), this));
    Mois = new QComboBox(this);
    Mois->setObjectName(s("Mois"));
    Mois->addItems(pupils::monthly::monthNames());
    // No month is chosen yet, so month() gives 0 until formActivate picks the current one.
    Mois->setCurrentIndex(-1);
    top->addWidget(Mois);
    const auto button = [&](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(s(caption), this);
        b->setObjectName(s(name));
        addColorTarget(b);
        top->addWidget(b);
    };
    button(BtnCalcul, "BtnCalcul", "حساب");
    button(BtnPrint, "BtnPrint", "طباعة");
    top->addStretch();
    layout->addLayout(top);

    auto *pages = new QTabWidget(this);
    pages->setObjectName(s("PageControl1"));
    DBGrid1 = new ui::DbGrid(&S_Classes, pages);
    DBGrid1->setObjectName(s("DBGrid1"));
    DBGrid1->setColumns({{s("Class"), s("القسم"), 80},
                         {s("Total2"), s("عدد التلاميذ"), 90},
                         {s("TOTAL"), s("الحجم الساعي"), 90},
                         {s("HR"), s("مجموع الحجم الساعي"), 130}});
    DBGrid1->setReadOnly(true);
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
    addColorTarget(DBGrid1);
    pages->addTab(DBGrid1, s("الحجم الساعي الشهري"));

    auto *rates = new QWidget(pages);
    auto *rows = new QVBoxLayout(rates);
    const auto value = [&](QGridLayout *grid, int row, int column, const char *field) {
        auto *label = new ui::DbLabel(&S_AbsTaux, s(field), rates);
        label->setObjectName(s(field));
        label->setFrameShape(QFrame::Panel);
        label->setMinimumWidth(70);
        grid->addWidget(label, row, column);
    };
    auto *days = new QGridLayout;
    days->addWidget(new QLabel(s("عدد أيام العمل :"), rates), 0, 0);
    value(days, 0, 1, "T");
    days->setColumnStretch(2, 1);
    rows->addLayout(days);
    // The two staff blocks: count, then days and rate per leave, then the general rate.
    // Side by side, so that the page stands whole on a laptop under a taskbar.
    auto *staffBlocks = new QHBoxLayout;
    rows->addLayout(staffBlocks);
    // The prefix builds the field names: with P, the count is PT, the days P1 to P3, their rates
    // P4 to P6 and the general rate P7. For i = 1 the row is 3, showing P2 beside P5.
    // AbsTauxCalcFields fills the same names, so the numbering must agree in both places.
    const auto staff = [&](const char *title, const char *prefix) {
        auto *box = new QGroupBox(s(title), rates);
        auto *grid = new QGridLayout(box);
        const QString p = s(prefix);
        grid->addWidget(new QLabel(s("العدد :"), box), 0, 0);
        value(grid, 0, 1, (p + s("T")).toUtf8().constData());
        grid->addWidget(new QLabel(s("عدد الأيام"), box), 1, 1);
        grid->addWidget(new QLabel(s("النسبة"), box), 1, 2);
        const char *leaves[] = {"عطلة مرضية :", "غياب شخصي :", "أيام تكوينية :"};
        for (int i = 0; i < 3; ++i) {
            grid->addWidget(new QLabel(s(leaves[i]), box), i + 2, 0);
            value(grid, i + 2, 1, (p + QString::number(i + 1)).toUtf8().constData());
            value(grid, i + 2, 2, (p + QString::number(i + 4)).toUtf8().constData());
        }
        grid->addWidget(new QLabel(s("النسبة العامة"), box), 5, 0);
        value(grid, 5, 2, (p + s("7")).toUtf8().constData());
        staffBlocks->addWidget(box);
    };
    staff("الموظفين :", "P");
    staff("الأساتذة و المعلمين :", "E");
    auto *pupilsBox = new QGroupBox(s("التلاميذ :"), rates);
    auto *pupilsGrid = new QGridLayout(pupilsBox);
    const char *pupilCaptions[] = {"العدد :", "عدد الساعات الواجبة :", "مجموع ساعات الغياب :",
                                   "النسبة العامة :"};
    const char *pupilFields[] = {"TE", "VT", "V1", "V2"};
    for (int i = 0; i < 4; ++i) {
        pupilsGrid->addWidget(new QLabel(s(pupilCaptions[i]), pupilsBox), i, 0);
        value(pupilsGrid, i, 1, pupilFields[i]);
    }
    rows->addWidget(pupilsBox);
    rows->addStretch();
    pages->addTab(rates, s("نسبة الغيابات الشهرية"));
    layout->addWidget(pages, 1);

    BtnClose = new QPushButton(s("          إغــــــــــــــــــــلاق        (Esc)"), this);
    BtnClose->setObjectName(s("BtnClose"));
    addColorTarget(BtnClose);
    layout->addWidget(BtnClose);

    connectButton(BtnCalcul, [this] { BtnCalculClick(); }, ui::ModalResult::None);
    connectButton(BtnPrint, [this] { BtnPrintClick(); }, ui::ModalResult::None);
    connectButton(BtnClose, [] {}, ui::ModalResult::Cancel);
    // The activated signal fires on the user's choice and not on setCurrentIndex, which is why
    // selectMonth calls MoisChange itself.
    connect(Mois, &QComboBox::activated, this, ui::guard([this](int) { MoisChange(); }, this));

    pupils::monthly::ensureRatesTable(Data1->Data);
    Classes.open();
    AbsTaux.open();
    resize(620, 640);
}

TTauxAbs1::~TTauxAbs1()
{
    // Runs inside runQuietly because an exception that escapes a destructor ends the program. The
    // tables close in the reverse of their opening order.
    db::runQuietly([&] {
        AbsTaux.close();
        Classes.close();
    });
}

// Counts from 1, and gives 0 while the list has no selection; BtnCalculClick relies on that to
// stop early.
int TTauxAbs1::month() const
{
    return Mois->currentIndex() + 1;
}

// Keeps a month already chosen when the window is activated again.
void TTauxAbs1::formActivate()
{
    if (Mois->currentIndex() < 0)
        selectMonth(shell::today().month());
}

bool TTauxAbs1::formCloseQuery()
{
    AbsTaux.checkBrowseMode();
    return true;
}

void TTauxAbs1::selectMonth(int month)
{
    Mois->setCurrentIndex(month - 1);
    MoisChange();
}

// March gives the filter Mois=3. Until the first call the table is unfiltered, so the labels could
// stand on another month's row.
void TTauxAbs1::MoisChange()
{
    AbsTaux.setFilter(s("Mois=") + QString::number(month()));
    AbsTaux.setFiltered(true);
}

// A negative result from percent leaves the field unset. With T = 20 days and PT = 10 staff,
// staffDays is 200; P1 = 6 and P2 = 4 days then make P7 the share of 10 in 200. P3 has its own
// rate, P6, but does not count in the general one; the E fields follow the same pattern.
void TTauxAbs1::AbsTauxCalcFields(db::Dataset &row)
{
    using pupils::monthly::percent;
    const auto f = [&row](const char *name) { return row.field(s(name)).asFloat(); };
    const auto set = [&row](const char *name, double rate) {
        if (rate >= 0)
            row.field(s(name)).setValue(rate);
    };
    const double t = f("T");
    const double staffDays = t * f("PT");
    set("P4", percent(f("P1"), staffDays));
    set("P5", percent(f("P2"), staffDays));
    set("P6", percent(f("P3"), staffDays));
    set("P7", percent(f("P1") + f("P2"), staffDays));
    const double teacherDays = t * f("ET");
    set("E4", percent(f("E1"), teacherDays));
    set("E5", percent(f("E2"), teacherDays));
    set("E6", percent(f("E3"), teacherDays));
    set("E7", percent(f("E1") + f("E2"), teacherDays));
    // The rate is V1 over VT alone; T only keeps V2 blank when the month has no working days.
    if (t * f("VT") > 0)
        set("V2", percent(f("V1"), f("VT")));
}

void TTauxAbs1::BtnCalculClick()
{
    if (month() < 1)
        return;
    TData1 &d = *Data1;
    Main1->CalculeNormale();
    const int ann1 = int(d.Societe.field(s("Ann1")).asInteger());
    const int ann2 = int(d.Societe.field(s("Ann2")).asInteger());
    // Prefers may be closed at this point; it is opened to read DateEntree and left open.
    if (!d.Prefers.isActive())
        d.Prefers.open();
    const QDate start = d.Prefers.field(s("DateEntree")).asDate();
    AbsTaux.checkBrowseMode();
    // Declared before computeRates so that both tables are re-read as the method ends, even when
    // computeRates throws.
    auto reread = db::quietGuard([this] {
        Classes.refresh();
        AbsTaux.refresh();
    });
    pupils::monthly::computeRates(d.Data, month(), ann1, ann2, start);
}

void TTauxAbs1::BtnPrintClick()
{
    // The report reads the window's own AbsTaux, so the month filter also decides what is printed;
    // the month's name is passed separately as text.
    TSC_Etat0021 form(AbsTaux);
    form.QuickRep4.setText(s("Mois4"), Mois->currentText());
    form.QuickRep4.preview();
}
