/*
 * Shows the streams of Oriont beside a print date and leaves the user's choice in two places: the
 * stream as the current row of the shared table, the date through storePrintDate when OK is
 * pressed. Activation prepares the table and today's date, so a caller only shows the window
 * modally and then reads the row.
 */
#include "orientation/OrChoix1.h"

#include "data/Data1.h"
#include "grades/HonoursPrints.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbGrid.h"
#include "shell/Main1_commands.h"
#include "shell/PrintDate.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TOrChoix1 *OrChoix1 = nullptr;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TOrChoix1::TOrChoix1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("OrChoix1"));
    setWindowTitle(s("قائمة شعب التوجيه"));
    setPosition(Position::MainFormCenter);
    auto *layout = new QGridLayout(this);
    DBGrid1 = new ui::DbGrid(&Data1->S_Oriont, this);
    DBGrid1->setObjectName(s("DBGrid1"));
    DBGrid1->setColumns({{s("Label"), s("الشعبة"), 260}});
    // The whole row is selected and nothing can be typed: the grid serves only to place the cursor
    // of Oriont.
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
    DBGrid1->setReadOnly(true);
    addColorTarget(DBGrid1);
    layout->addWidget(DBGrid1, 0, 0, 1, 2);
    layout->addWidget(new QLabel(s("تاريخ الطباعة"), this), 1, 0);
    DateTimePicker1 = new ui::DateEdit(this);
    DateTimePicker1->setObjectName(s("DateTimePicker1"));
    layout->addWidget(DateTimePicker1, 1, 1);
    BitBtn1 = new QPushButton(s("موافق (Entr)"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    BitBtn2 = new QPushButton(s("إلغاء (Esc)"), this);
    BitBtn2->setObjectName(s("BitBtn2"));
    layout->addWidget(BitBtn1, 2, 0);
    layout->addWidget(BitBtn2, 2, 1);
    for (QPushButton *b : {BitBtn1, BitBtn2})
        addColorTarget(b);
    connectButton(BitBtn1, [this] { BitBtn1Click(); }, ui::ModalResult::Ok);
    connectButton(BitBtn2, [] {}, ui::ModalResult::Cancel);
    setCancelButton(BitBtn2);
    resize(340, 360);
}

TOrChoix1::~TOrChoix1()
{
    // The global is cleared only when it points at this window, so destroying another instance
    // leaves it as it is.
    if (OrChoix1 == this)
        OrChoix1 = nullptr;
}

void TOrChoix1::formActivate()
{
    // The limit is strict: 10 stays out and 11 is let in. It is set again at each activation,
    // since the table is shared.
    db::Table &streams = Data1->Oriont;
    streams.setFilter(s("Num>10"));
    streams.setFiltered(true);
    if (!streams.isActive())
        streams.open();
    // The window outlives its showings, so the date is reset here; otherwise one picked earlier
    // would come back.
    DateTimePicker1->setDate(shell::today());
}

void TOrChoix1::BitBtn1Click()
{
    shell::storePrintDate(DateTimePicker1->date());
}
