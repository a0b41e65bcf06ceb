/*
 * Builds a small fixed dialog with one line edit and two buttons. Neither button's handler does
 * any work: the caller learns the choice from the modal result and reads the text from Edit1
 * itself.
 */
#include "pupils/AvisDlg1.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TAvisDlg1::TAvisDlg1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("AvisDlg1"));
    setWindowTitle(QString::fromUtf8("رقم الإشعار"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QFormLayout(this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Typing stops at 20 characters, and Qt also truncates longer text set by code.
    Edit1->setMaxLength(20);
    layout->addRow(QString::fromUtf8("الرقم :"), Edit1);
    OK = new QPushButton(QString::fromUtf8("موافق (Entr)"), this);
    Cancel = new QPushButton(QString::fromUtf8("إلغاء (Esc)"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    layout->addRow(buttons);
    addColorTarget(OK);
    addColorTarget(Cancel);
    connectButton(OK, [] {}, ui::ModalResult::Ok);
    connectButton(Cancel, [] {}, ui::ModalResult::Cancel);
}
