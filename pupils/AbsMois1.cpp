/*
 * Shows and prints the hours lost to absence in one month through three linked grids: the levels,
 * the classes of the chosen level and the absences of the chosen class. Choosing a month closes
 * the cursors, has the month's table built again and reopens everything, so the totals come from
 * two grouping queries over that table. The class percentages are worked out in a calculated-field
 * handler from those looked-up totals. The print forms are handed this window and its datasets, so
 * the print methods narrow or unlink the cursors for the preview and put them back afterwards.
 */
#include "pupils/AbsMois1.h"

#include "data/Data1.h"
#include "platform/db/Quiet.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "pupils/MonthlyAbsences.h"
#include "pupils/SC_Etat301.h"
#include "shell/Main1_commands.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TAbsMois1::TAbsMois1(QWidget *parent)
    : ui::Form(parent)
    , Divs(&Data1->Data, s("Divs"))
    , Classes(&Data1->Data, s("Classes"))
    , AbsMois(&Data1->Data, s("AbsMois"))
    , QNiv(&Data1->Data)
    , QClass(&Data1->Data)
    , S_Divs(&Divs)
    , S_Classes(&Classes)
    , S_AbsMois(&AbsMois)
{
    setObjectName(s("AbsMois1"));
    setWindowTitle(s("الغيابات الشهرية للتلاميذ حسب القسم"));
    setPosition(Position::MainFormCenter);

    QNiv.setSql(s("select Niv, sum(dure) as dure from absmois Group By Niv"));
    // Grouped by level and class number only: rows of Classes that differ just in Groupe look up
    // the same sum.
    QClass.setSql(s("select niv, numclass, sum(dure) as dure from absmois group by niv, "
                    "numclass "));
    Divs.setName(s("Divs"));
    Divs.setIndexFieldNames(s("Niv"));
    Divs.addLookupField(s("TOTAL"), db::FieldType::Long, 0, &QNiv, s("Niv"), s("Niv"),
                        s("dure"));
    Classes.setName(s("Classes"));
    Classes.setIndexFieldNames(s("Niv;Numclass;Groupe"));
    Classes.setMasterSource(&S_Divs, s("Niv"));
    // The whole level's hours are repeated on each class row, where they are the divisor of taux.
    Classes.addLookupField(s("TOTAL3"), db::FieldType::Long, 0, &QNiv, s("Niv"), s("Niv"),
                           s("dure"));
    Classes.addLookupField(s("Dure"), db::FieldType::Long, 0, &QClass, s("Niv;Numclass"),
                           s("niv;numclass"), s("dure"));
    Classes.addCalculatedField(s("Class"), db::FieldType::Alpha, 10);
    Classes.addCalculatedField(s("TOTAL2"), db::FieldType::Long);
    Classes.addCalculatedField(s("HR"), db::FieldType::Long);
    Classes.addCalculatedField(s("taux"), db::FieldType::Number).displayFormat = s("0.00");
    Classes.addCalculatedField(s("Taux2"), db::FieldType::Number).displayFormat = s("0.00");
    Classes.onCalcFields = [this](db::Dataset &c) { ClassesCalcFields(c); };
    AbsMois.setName(s("AbsMois"));
    AbsMois.setIndexFieldNames(s("Niv;NumClass;Nom;PreNom;DateAbs;DateFin"));
    // Last link of the chain: moving in Divs changes the classes, and moving in Classes changes
    // the absences shown.
    AbsMois.setMasterSource(&S_Classes, s("Niv;Numclass"));

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(s("الشهر"), this));
    Mois = new QComboBox(this);
    Mois->setObjectName(s("Mois"));
    Mois->addItems(pupils::monthly::monthNames());
    // No month is preselected, so until one is chosen the grids show what the month table already
    // holds.
    Mois->setCurrentIndex(-1);
    top->addWidget(Mois);
    top->addStretch();
    layout->addLayout(top);

    auto *grids = new QHBoxLayout;
    DBGrid1 = new ui::DbGrid(&S_Divs, this);
    DBGrid1->setObjectName(s("DBGrid1"));
    DBGrid1->setColumns({{s("Niv"), s("المستوى"), 60}, {s("TOTAL"), s("الغياب"), 70}});
    DBGrid2 = new ui::DbGrid(&S_Classes, this);
    DBGrid2->setObjectName(s("DBGrid2"));
    DBGrid2->setColumns({{s("Class"), s("القسم"), 70},
                         {s("Dure"), s("الغياب"), 70},
                         {s("taux"), s("النسبة"), 70},
                         {s("Taux2"), s("النسبة العامة"), 90}});
    for (ui::DbGrid *grid : {DBGrid1, DBGrid2}) {
        grid->setReadOnly(true);
        grid->setOptions(grid->options() | ui::DbGrid::RowSelect);
        addColorTarget(grid);
    }
    grids->addWidget(DBGrid1, 1);
    grids->addWidget(DBGrid2, 2);
    layout->addLayout(grids, 1);

    DBGrid3 = new ui::DbGrid(&S_AbsMois, this);
    DBGrid3->setObjectName(s("DBGrid3"));
    DBGrid3->setColumns({{s("Mat"), s("رمز التلميذ"), 80},
                         {s("Nom"), s("اللقب"), 120},
                         {s("PreNom"), s("الإسم"), 120},
                         {s("DateAbs"), s("بداية الغياب"), 90},
                         {s("DateFin"), s("نهاية الغياب"), 90},
                         {s("Jours"), s("الإيام"), 50},
                         {s("Dure"), s("الساعات"), 60},
                         {s("Avis"), s("الإشعار"), 110}});
    DBGrid3->setReadOnly(true);
    DBGrid3->setOptions(DBGrid3->options() | ui::DbGrid::RowSelect);
    addColorTarget(DBGrid3);
    layout->addWidget(DBGrid3, 2);

    Gauge1 = new ui::Gauge(this);
    Gauge1->setObjectName(s("Gauge1"));
    Gauge1->setValue(0);
    layout->addWidget(Gauge1);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(s(caption), this);
        b->setObjectName(s(name));
        addColorTarget(b);
        buttons->addWidget(b);
    };
    button(BtnNiv, "BtnNiv", "طباعة المستوى");
    button(BtnClass, "BtnClass", "طباعة القسم");
    button(BtnAll, "BtnAll", "طباعة كلية");
    button(BtnClose, "BtnClose", "إغــــــــــــــــــــلاق  (ESC) ");
    layout->addLayout(buttons);

    connectButton(BtnNiv, [this] { printLevel(); }, ui::ModalResult::None);
    connectButton(BtnClass, [this] { printClass(); }, ui::ModalResult::None);
    connectButton(BtnAll, [this] { printAll(); }, ui::ModalResult::None);
    connectButton(BtnClose, [] {}, ui::ModalResult::Cancel);
    setCancelButton(BtnClose);
    // The activated signal comes only from the user's choice, not from setCurrentIndex, which is
    // why chooseMonth calls MoisChange itself.
    connect(Mois, &QComboBox::activated, this, ui::guard([this](int) { MoisChange(); }, this));

    openCursors();
    resize(820, 640);
}

TAbsMois1::~TAbsMois1()
{
    closeCursors();
}

void TAbsMois1::openCursors()
{
    Divs.open();
    // Both queries read this table too, so without it they stay closed and only the levels and
    // classes are opened.
    if (Data1->Data.tableExists(s("AbsMois"))) {
        QNiv.open();
        QClass.open();
        Classes.open();
        AbsMois.open();
    } else {
        Classes.open();
    }
    Divs.first();
}

void TAbsMois1::closeCursors()
{
    // Details are closed before their masters, and the two queries only after Classes, which looks
    // its totals up in them.
    AbsMois.close();
    Classes.close();
    QClass.close();
    QNiv.close();
    Divs.close();
}

void TAbsMois1::ClassesCalcFields(db::Dataset &c)
{
    const qint64 numClass = c.field(s("Numclass")).asInteger();
    // Class numbers above 99 are captioned as a total row; level 2, class 3 becomes "2.م.3".
    c.field(s("Class")).setValue(numClass > 99 ? s("المجموع")
                                               : c.field(s("Niv")).asString() + s(".م.")
                                                     + QString::number(numClass));
    qint64 pupils = 0;
    for (const char *count : {"NgI", "NgDI", "NgE", "NfI", "NfDI", "NfE"})
        pupils += c.field(s(count)).asInteger();
    c.field(s("TOTAL2")).setValue(pupils);
    // TOTAL here is the field of Classes, not the lookup of that name added to Divs. With a TOTAL
    // of 120 and 30 pupils, HR is 3600.
    const qint64 hr = c.field(s("TOTAL")).asInteger() * pupils;
    c.field(s("HR")).setValue(hr);
    const double lost = c.field(s("Dure")).asFloat();
    const double level = c.field(s("TOTAL3")).asFloat();
    // The class's share of its level: 45 hours out of 180 give 25.00. A level without lost hours
    // leaves the field unset, which avoids dividing by zero.
    if (level > 0)
        c.field(s("taux")).setValue(lost / level * 100);
    // The loss against HR: 90 hours out of 3600 give 2.50. A class with no pupils or a zero TOTAL
    // gets no rate.
    if (hr > 0)
        c.field(s("Taux2")).setValue(lost * 100 / double(hr));
}

void TAbsMois1::chooseMonth(int month)
{
    // The list counts from 0, so month 9 is entry 8. Month 0 clears the choice, and MoisChange
    // then returns without computing.
    Mois->setCurrentIndex(month - 1);
    MoisChange();
}

void TAbsMois1::MoisChange()
{
    const int month = Mois->currentIndex() + 1;
    if (month < 1)
        return;
    TData1 &d = *Data1;
    const int ann1 = int(d.Societe.field(s("Ann1")).asInteger());
    const int ann2 = int(d.Societe.field(s("Ann2")).asInteger());
    // Three of these cursors read the table about to be built, so they are closed first; the guard
    // below reopens them on every way out.
    closeCursors();
    // Whatever happens, the grids show what the database holds afterwards.
    auto reopen = db::quietGuard([this] {
        openCursors();
        DBGrid1->setFocus();
    });
    Gauge1->setValue(0);
    pupils::monthly::buildMonthTable(d.Data, month, ann1, ann2, shell::today(),
                                     [this](int done, int total) {
                                         // Keeps the gauge from getting an empty range of 0 to 0
                                         // when there is nothing to count.
                                         Gauge1->setMaximum(qMax(total, 1));
                                         Gauge1->setValue(done);
                                     });
}

void TAbsMois1::printClass()
{
    if (Divs.isEmpty() || Classes.isEmpty())
        return;
    // Both keys are taken as text before a filter is set, since filtering can move the current
    // record.
    const QString niv = Divs.field(s("Niv")).asString();
    const QString numClass = Classes.field(s("Numclass")).asString();
    // Declared before the form, so the filters are lifted only once the form is gone, also when
    // the preview throws.
    auto clear = db::quietGuard([this] {
        Classes.setFiltered(false);
        Classes.setFilter(QString());
        Divs.setFiltered(false);
        Divs.setFilter(QString());
    });
    // Level 2 and class 3 give "Niv=2" and "Niv=2 and NumClass=3", which leaves one level and that
    // class number for the report.
    Divs.setFilter(s("Niv=") + niv);
    Divs.setFiltered(true);
    Classes.setFilter(s("Niv=") + niv + s(" and NumClass=") + numClass);
    Classes.setFiltered(true);
    TSC_Etat301 form(*this);
    form.QuickRep1.preview();
}

void TAbsMois1::printLevel()
{
    // No filter is needed here: Classes is still linked to the current level by its master source.
    TSC_Etat301 form(*this);
    form.QuickRep2.preview();
}

void TAbsMois1::printAll()
{
    // The whole school on one table: the classes leave their level for the print.
    auto relink = db::quietGuard([this] { Classes.setMasterSource(&S_Divs, s("Niv")); });
    // Without a master, Classes runs through all levels, and its index keeps the classes of one
    // level together. The guard must come before the form so that the link returns after the form
    // is destroyed.
    Classes.setMasterSource(nullptr);
    Classes.first();
    TSC_Etat301 form(*this, true);
    form.QuickRep2.preview();
}
