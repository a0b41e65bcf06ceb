/*
 * Shows the pupils of a class in a read-only grid with a button to accept and one to cancel. The
 * form holds no result of its own: the grid works on the data module's shared S_Eleves source, and
 * the buttons only report a modal result.
 */
#include "pupils/Liste1.h"

#include "data/Data1.h"
#include "platform/ui/DbGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TListe1::TListe1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("Liste1"));
    setWindowTitle(s("قائمة تلاميذ القسم"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    DB3 = new ui::DbGrid(&Data1->S_Eleves, this);
    DB3->setObjectName(s("DB3"));
    DB3->setColumns({{s("Mat"), s("رقم التلميذ"), 70},
                     {s("Nom"), s("اللقب"), 130},
                     {s("Prenom"), s("الإسم"), 130},
                     {s("DateNess"), s("تاريخ الإزدياد"), 90}});
    // Added to the options already set, so the grid's defaults stay and a whole row is highlighted
    // instead of one cell.
    DB3->setOptions(DB3->options() | ui::DbGrid::RowSelect);
    DB3->setReadOnly(true);
    layout->addWidget(DB3, 1);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(s("موافق (Entr)"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    BitBtn2 = new QPushButton(s("إلغاء (Esc)"), this);
    BitBtn2->setObjectName(s("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    // The handlers are empty because the modal result alone carries the answer to whoever opened
    // the form.
    connectButton(BitBtn1, [] {}, ui::ModalResult::Ok);
    connectButton(BitBtn2, [] {}, ui::ModalResult::Cancel);
    addColorTarget(DB3);
    addColorTarget(BitBtn1);
    addColorTarget(BitBtn2);
    resize(480, 420);
}
