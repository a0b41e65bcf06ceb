/*
 * Builds a fixed-border form that asks for two lines of text and ends with Ok or Cancel. The
 * constructor sets up everything, and the caller takes the answers from Edit1 and Edit2, which may
 * be blank since nothing here checks them.
 */
#include "staff/PR_Dialog81.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPR_Dialog81::TPR_Dialog81(QWidget *parent)
    : ui::Form(parent)
{
    const auto u = [](const char *text) { return QString::fromUtf8(text); };
    setObjectName(u("PR_Dialog81"));
    setWindowTitle(u("قائمة الأساتذة(فارغة)"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u("الموضوع :"), this), 0, 0);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u("Edit1"));
    Edit1->setMinimumWidth(320);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(new QLabel(u("المرجع :"), this), 1, 0);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(u("Edit2"));
    grid->addWidget(Edit2, 1, 1);
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(u("موافق (Entr)"), this);
    ok->setObjectName(u("BitBtn1"));
    auto *cancel = new QPushButton(u("إلغاء (Esc)"), this);
    cancel->setObjectName(u("BitBtn2"));
    // The buttons are locals, not members: the form owns them as parent, and code outside this
    // constructor has just their object names, BitBtn1 and BitBtn2, to find them by.
    for (QPushButton *b : {ok, cancel}) {
        addColorTarget(b);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connectButton(ok, {}, ui::ModalResult::Ok);
    connectButton(cancel, {}, ui::ModalResult::Cancel);
}
