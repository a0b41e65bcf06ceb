/*
 * Shows the subject list in a read-only grid and closes with Ok or Cancel. It stores no choice of
 * its own: the grid works on the data module's S_matieres, so the caller reads the chosen subject
 * from the shared table after Ok. Data1 must therefore exist before the form is built.
 */
#include "structure/PR_Dialog91.h"

#include "data/Data1.h"
#include "data/Subjects.h"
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

TPR_Dialog91::TPR_Dialog91(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("PR_Dialog91"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    DBGrid1 = new ui::DbGrid(&Data1->S_matieres, this);
    DBGrid1->setObjectName(s("DBGrid1"));
    DBGrid1->setColumns({{s("NomAr"), s("المــــــــــادة"), 260}});
    // RowSelect is added to the options the grid already has; setting it alone would clear them.
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
    DBGrid1->setReadOnly(true);
    DBGrid1->setMinimumSize(300, 320);
    layout->addWidget(DBGrid1);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(s("موافق (Entr)"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    BitBtn2 = new QPushButton(s("إلغاء (Esc)"), this);
    BitBtn2->setObjectName(s("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    connectButton(BitBtn1, {}, ui::ModalResult::Ok);
    connectButton(BitBtn2, {}, ui::ModalResult::Cancel);
    for (QWidget *w : {static_cast<QWidget *>(DBGrid1), static_cast<QWidget *>(BitBtn1),
                       static_cast<QWidget *>(BitBtn2)})
        addColorTarget(w);
    data::skipEmptySubject(Data1->matieres);
}
