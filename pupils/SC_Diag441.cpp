/*
 * Collects the details of a summons and stores nothing itself. The caller shows the dialog, checks
 * that it was closed with OK, and reads the values through the four accessors while the dialog
 * object still exists. The three texts come back exactly as typed, so they may be empty.
 */
#include "pupils/SC_Diag441.h"

#include "platform/ui/DateEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TSC_Diag441::TSC_Diag441(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("SC_Diag441"));
    setWindowTitle(s("إستدعاء"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    DateTimePicker1 = new ui::DateEdit(this);
    DateTimePicker1->setObjectName(s("DateTimePicker1"));
    DateTimePicker1->setDate(QDate::currentDate());
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(s("Edit2"));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(s("Edit3"));
    // Created after Edit2 and Edit3 on purpose of the tab order: Qt moves the focus in creation
    // order, which here matches the rows from date to number.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(s("Edit1"));
    fields->addRow(s("التاريخ :"), DateTimePicker1);
    fields->addRow(s("الساعة :"), Edit2);
    fields->addRow(s("السبب :"), Edit3);
    fields->addRow(s("الرقم :"), Edit1);
    layout->addLayout(fields);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(s("موافق (Entr)"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    BitBtn2 = new QPushButton(s("إلغاء (Esc)"), this);
    BitBtn2->setObjectName(s("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    addColorTarget(BitBtn1);
    addColorTarget(BitBtn2);
    // The handlers are empty because the buttons only need to close the dialog with a result.
    connectButton(BitBtn1, [] {}, ui::ModalResult::Ok);
    connectButton(BitBtn2, [] {}, ui::ModalResult::Cancel);
}

QDate TSC_Diag441::date() const
{
    return DateTimePicker1->date();
}

// Free text, unlike the date: no time format is enforced.
QString TSC_Diag441::time() const
{
    return Edit2->text();
}

QString TSC_Diag441::reason() const
{
    return Edit3->text();
}

QString TSC_Diag441::number() const
{
    return Edit1->text();
}
