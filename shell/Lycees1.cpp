#include "shell/Lycees1.h"

#include "data/Data1.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Interaction.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TLycees1::TLycees1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("Lycees1"));
    setWindowTitle(s("قائمة الثانويات"));
    setPosition(Position::MainFormCenter);
    TData1 &d = *Data1;
    db::DataSource *source = &d.S_Lycees;

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    DBGrid1 = new ui::DbGrid(source, this);
    DBGrid1->setObjectName(s("DBGrid1"));
    DBGrid1->setColumns({{s("Num"), s("الرمز"), 50}, {s("Label"), s("التسمية"), 300}});
    DBGrid1->setReadOnly(true);
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
    addColorTarget(DBGrid1);
    top->addWidget(DBGrid1, 1);
    auto *buttons = new QVBoxLayout;
    const auto button = [&](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(s(caption), this);
        b->setObjectName(s(name));
        addColorTarget(b);
        buttons->addWidget(b);
    };
    button(BtnNew, "BtnNew", "جديد");
    button(BtnEdit, "BtnEdit", "تغيير");
    button(BtnDel, "BtnDel", "حذف");
    button(BtnClose, "BtnClose", "غلق");
    button(BtnConf, "BtnConf", "موافق (Entr)");
    button(BtnAnnul, "BtnAnnul", "إلغاء (Esc)");
    buttons->addStretch();
    top->addLayout(buttons);
    layout->addLayout(top, 1);

    for (const char *note : {"يجب ترك التسجيل رقم 0", "فارغا غير مستعمل"}) {
        auto *label = new QLabel(s(note), this);
        label->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold"));
        layout->addWidget(label);
    }

    PanelEdit = new QWidget(this);
    PanelEdit->setObjectName(s("PanelEdit"));
    auto *panel = new QFormLayout(PanelEdit);
    auto *num = new ui::DbEdit(source, s("Num"), PanelEdit);
    num->setObjectName(s("Num"));
    panel->addRow(s("الرقم :"), num);
    auto *label = new ui::DbEdit(source, s("Label"), PanelEdit);
    label->setObjectName(s("Label"));
    panel->addRow(s("التسمية :"), label);
    auto *panelButtons = new QHBoxLayout;
    BtnOk = new QPushButton(s("تسجيل (Entr)"), PanelEdit);
    BtnOk->setObjectName(s("BtnOk"));
    BtnCancel = new QPushButton(s("إلغاء (Esc)"), PanelEdit);
    BtnCancel->setObjectName(s("BtnCancel"));
    panelButtons->addWidget(BtnOk);
    panelButtons->addWidget(BtnCancel);
    panel->addRow(panelButtons);
    PanelEdit->hide();
    layout->addWidget(PanelEdit);

    connectButton(BtnNew, [this] { BtnNewClick(); });
    connectButton(BtnEdit, [this] { BtnEditClick(); });
    connectButton(BtnDel, [this] { BtnDelClick(); });
    connectButton(BtnClose, [this] { BtnCloseClick(); });
    connectButton(BtnConf, [this] { BtnConfClick(); }, ui::ModalResult::Ok);
    connectButton(BtnAnnul, [] {}, ui::ModalResult::Cancel);
    connectButton(BtnOk, [this] { BtnOkClick(); });
    connectButton(BtnCancel, [this] { BtnCancelClick(); });
    resize(520, 420);
}

void TLycees1::showCloseOnly()
{
    BtnConf->hide();
    BtnAnnul->hide();
    BtnClose->show();
    // Enter and Esc belong to the panel's buttons.
    setDefaultButton(BtnOk);
    setCancelButton(BtnCancel);
}

void TLycees1::editing(bool on)
{
    DBGrid1->setEnabled(!on);
    for (QPushButton *b : {BtnNew, BtnEdit, BtnDel, BtnClose})
        b->setEnabled(!on);
    PanelEdit->setVisible(on);
}

void TLycees1::BtnNewClick()
{
    db::Table &lycees = Data1->Lycees;
    int last = 0;
    if (!lycees.isEmpty()) {
        lycees.last();
        last = lycees.field(s("Num")).asInteger();
    }
    editing(true);
    lycees.insert();
    lycees.field(s("Num")).setValue(last + 1);
}

void TLycees1::BtnEditClick()
{
    if (Data1->Lycees.isEmpty())
        return;
    editing(true);
    Data1->Lycees.edit();
}

void TLycees1::BtnOkClick()
{
    editing(false);
    Data1->Lycees.post();
}

void TLycees1::BtnCancelClick()
{
    editing(false);
    Data1->Lycees.cancel();
}

void TLycees1::BtnDelClick()
{
    db::Table &lycees = Data1->Lycees;
    if (lycees.isEmpty())
        return;
    const QString text = s("هل تريد فعلا حذف") + lycees.field(s("Label")).asString();
    if (ui::interaction().message(text, ui::Icon::Confirmation,
                                  {ui::Button::Ok, ui::Button::Cancel}, this)
        == ui::Button::Ok) {
        lycees.remove();
    }
}

void TLycees1::BtnCloseClick()
{
    close();
}

void TLycees1::BtnConfClick()
{
}

void TLycees1::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    Data1->S_Lycees.notifyUpdateData();
    if (Data1->Lycees.state() == db::State::Edit || Data1->Lycees.state() == db::State::Insert)
        Data1->Lycees.post();
}
