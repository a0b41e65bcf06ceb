/*
 * Asks for the two years of a school year and returns them as text. askRequestYears creates the
 * dialog, presets both boxes from the school record, shows it and hands back either the pair or
 * nothing. The database is read but not written, so edited years affect the caller's result alone.
 */
#include "pupils/SC_Diag801.h"

#include "data/Data1.h"
#include "platform/db/Db.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TSC_Diag801::TSC_Diag801(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("SC_Diag801"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    auto *years = new QHBoxLayout;
    years->addWidget(new QLabel(s("السنة الدراسية"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(s("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(s("Edit2"));
    years->addWidget(Edit1);
    years->addWidget(Edit2);
    layout->addLayout(years);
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
    connectButton(BitBtn1, [] {}, ui::ModalResult::Ok);
    connectButton(BitBtn2, [] {}, ui::ModalResult::Cancel);
}

namespace pupils {

std::optional<std::pair<QString, QString>> askRequestYears(QWidget *parent)
{
    TSC_Diag801 dialog(parent);
    db::Table &school = Data1->Societe;
    // Without an open school record the boxes simply start empty and the user types both years.
    if (school.isActive() && !school.isEmpty()) {
        dialog.Edit1->setText(school.field(s("Ann1")).asString());
        dialog.Edit2->setText(school.field(s("Ann2")).asString());
    }
    // Any result other than OK counts as cancelled, so callers must test the optional before using
    // it.
    if (dialog.showModal() != ui::ModalResult::Ok)
        return std::nullopt;
    // The texts are copied into the pair before the local dialog is destroyed; they are not
    // checked to be numbers.
    return std::make_pair(dialog.Edit1->text(), dialog.Edit2->text());
}

} // namespace pupils
