/*
 * Builds a form with two free-text lines and two buttons that end it with Ok or Cancel. The
 * constructor does all the work; once the form has ended, the caller reads the texts from Edit1
 * and Edit2.
 */
#include "staff/PR_Dialog71.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPR_Dialog71::TPR_Dialog71(QWidget *parent)
    : ui::Form(parent)
{
    const auto u = [](const char *text) { return QString::fromUtf8(text); };
    setObjectName(u("PR_Dialog71"));
    setWindowTitle(u("الساعات الإضافية"));
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(u("Edit2"));
    fields->addRow(u("رقم القرار :"), Edit1);
    fields->addRow(u("تاريخ القرار :"), Edit2);
    layout->addLayout(fields);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(u("موافق (Entr)"), this);
    BitBtn1->setObjectName(u("BitBtn1"));
    BitBtn2 = new QPushButton(u("إلغاء (Esc)"), this);
    BitBtn2->setObjectName(u("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    setDefaultButton(BitBtn1);
    setCancelButton(BitBtn2);
    // The handlers are empty because the result is all a button has to deliver. Neither text is
    // checked here, so a blank number or a date in any spelling still ends with Ok.
    connectButton(BitBtn1, [] {}, ui::ModalResult::Ok);
    connectButton(BitBtn2, [] {}, ui::ModalResult::Cancel);
}
