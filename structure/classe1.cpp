/*
 * Shows the levels beside their classes, lets a head teacher and two delegates be set on a class,
 * and prints a class's timetable. The delegate button and the print both act on the current row of
 * the shared classes dataset. The pupil chooser is a callback supplied from outside. The print
 * borrows the filter of classes and the master link of XTmp1, and resets both afterwards.
 */
#include "structure/classe1.h"

#include "data/Data1.h"
#include "platform/db/Quiet.h"
#include "platform/ui/DbGrid.h"
#include "structure/XEtat21.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

Tclasse1 *classe1 = nullptr;
std::function<bool(QWidget *)> Tclasse1::pupilPicker;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Columns of the classes grid.
enum { ClassColumn, TeacherColumn, FirstDelegateColumn, SecondDelegateColumn };

} // namespace

Tclasse1::Tclasse1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("classe1"));
    setWindowTitle(s("الأقسام"));
    setPosition(Position::MainFormCenter);
    TData1 &d = *Data1;

    auto *layout = new QHBoxLayout(this);
    auto *side = new QVBoxLayout;
    DBGrid1 = new ui::DbGrid(&d.S_Divs, this);
    DBGrid1->setObjectName(s("DBGrid1"));
    DBGrid1->setColumns({{s("Label"), s("المستوى"), 110}, {s("Div"), s("العدد"), 50}});
    DBGrid1->setReadOnly(true);
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
    side->addWidget(DBGrid1, 1);
    SCButton1 = new QPushButton(s("طباعة التوقيت"), this);
    SCButton1->setObjectName(s("SCButton1"));
    side->addWidget(SCButton1);
    layout->addLayout(side);

    auto *main = new QVBoxLayout;
    DBGrid2 = new ui::DbGrid(&d.S_classes, this);
    DBGrid2->setObjectName(s("DBGrid2"));
    ui::GridColumn name{s("Class"), s("القسم"), 70};
    name.readOnly = true;
    ui::GridColumn teacher{s("nomPrenomProf"), s("الأستاذ الرئيسي"), 180};
    teacher.dropDownRows = 15;
    ui::GridColumn first{s("ChefClass"), s("مندوب القسم 1"), 160};
    first.ellipsis = true;
    ui::GridColumn second{s("AdjoinClass"), s("مندوب القسم 2"), 160};
    second.ellipsis = true;
    // The order must follow the enum above, since the ellipsis handler compares the column's
    // position with it: the first delegate is 2, the second 3.
    DBGrid2->setColumns({name, teacher, first, second});
    DBGrid2->onEditButtonClick = [this](int column) { DBGrid3EditButtonClick(column); };
    main->addWidget(DBGrid2, 1);
    SCButton2 = new QPushButton(s("إغــــــــــــــــــــلاق (Esc)"), this);
    SCButton2->setObjectName(s("SCButton2"));
    main->addWidget(SCButton2);
    layout->addLayout(main, 1);

    for (QWidget *w : std::initializer_list<QWidget *>{DBGrid1, DBGrid2, SCButton1, SCButton2})
        addColorTarget(w);
    connectButton(SCButton1, [this] { SCButton1Click(); });
    connectButton(SCButton2, [this] { SCButton2Click(); });
    resize(960, 420);
}

// Stores the chosen pupil's Mat in Chef or Adjoin, whereas the grid shows ChefClass and
// AdjoinClass. The row is left in edit state, not posted here.
void Tclasse1::DBGrid3EditButtonClick(int column)
{
    if (column != FirstDelegateColumn && column != SecondDelegateColumn)
        return;
    if (!pupilPicker || !pupilPicker(this))
        return;
    TData1 &d = *Data1;
    if (d.eleves.isEmpty())
        return;
    const QString mat = d.eleves.field(s("Mat")).asString();
    // Called from Browse alone, so a row already being edited or inserted keeps its pending
    // values.
    if (d.classes.state() == db::State::Browse)
        d.classes.edit();
    d.classes.field(column == FirstDelegateColumn ? s("Chef") : s("Adjoin")).setValue(mat);
}

void Tclasse1::SCButton1Click()
{
    TData1 &d = *Data1;
    if (d.classes.isEmpty())
        return;
    d.XTmp1.setMasterSource(&d.S_classes, s("Niv;Numclass"));
    d.XTmp1.open();
    // The key is copied before the filter goes on: it builds the filter and later finds the row
    // again. Level 3, class 2 gives niv=3 and numclass=2.
    const int niv = d.classes.field(s("Niv")).asInteger();
    const int numClass = d.classes.field(s("Numclass")).asInteger();
    TXEtat21 sheet;
    d.classes.setFilter(s("niv=%1 and numclass=%2").arg(niv).arg(numClass));
    // Declared after sheet, so it runs before sheet is destroyed, once preview has returned or
    // thrown. The filter is lifted before locate searches for the class, and XTmp1 is closed
    // before its master link returns to S_classes3.
    const auto back = db::quietGuard([&] {
        d.classes.setFilter(QString());
        d.classes.locate(s("Niv;Numclass"), {niv, numClass});
        d.XTmp1.close();
        d.XTmp1.setMasterSource(&d.S_classes3, s("Niv;Numclass"));
    });
    sheet.QuickRep1.preview();
}

void Tclasse1::SCButton2Click()
{
    close();
}

Tclasse1::~Tclasse1()
{
    if (classe1 == this)
        classe1 = nullptr;
}
