/*
 * Builds the widgets the honours dialogs are assembled from, each owned by the parent passed in.
 * termGroup fills the caller's array with its radios in term order, and checkedTerm reads the
 * choice back by position in that order. The term first checked and the print date both start from
 * shell::today().
 */
#include "grades/HonoursControls.h"

#include "data/Data1.h"
#include "grades/Distinctions.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbGrid.h"
#include "shell/Main1_commands.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace grades::honours {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

QRadioButton *radio(const char *name, const char *caption, QWidget *parent)
{
    auto *r = new QRadioButton(u(caption), parent);
    r->setObjectName(u(name));
    return r;
}

ui::DbGrid *levelGrid(QWidget *parent)
{
    auto *grid = new ui::DbGrid(&Data1->S_Divs2, parent);
    grid->setObjectName(u("DB1"));
    grid->setColumns({{u("Label"), u("المستوى"), 140}});
    grid->setOptions(grid->options() | ui::DbGrid::RowSelect);
    grid->setReadOnly(true);
    return grid;
}

QGroupBox *termGroup(QWidget *parent, QRadioButton *(&terms)[3])
{
    auto *box = new QGroupBox(u(" الفصل "), parent);
    box->setObjectName(u("Trim"));
    auto *layout = new QHBoxLayout(box);
    terms[0] = radio("Trim1", "الأول", box);
    terms[1] = radio("Trim2", "الثاني", box);
    terms[2] = radio("Trim3", "الثالث", box);
    for (QRadioButton *r : terms)
        layout->addWidget(r);
    // termOfMonth has to give 1 to 3, as its result less one is the index: term 2 checks terms[1].
    terms[distinctions::termOfMonth(shell::today().month()) - 1]->setChecked(true);
    return box;
}

int checkedTerm(QRadioButton *const (&terms)[3])
{
    for (int i = 0; i < 3; ++i) {
        if (terms[i]->isChecked())
            return i + 1;
    }
    // With no radio checked the answer is the first term, so the result stays within 1 to 3.
    return 1;
}

ui::DateEdit *printDate(QWidget *parent, QBoxLayout *layout)
{
    // The row has no owner until addLayout hands it to the caller's layout.
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(u("تاريخ الطباعة"), parent));
    auto *date = new ui::DateEdit(parent);
    date->setObjectName(u("DateTimePicker1"));
    date->setDate(shell::today());
    row->addWidget(date);
    layout->addLayout(row);
    return date;
}

} // namespace grades::honours
