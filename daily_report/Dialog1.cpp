#include "daily_report/Dialog1.h"

#include "daily_report/Data1.h"
#include "daily_report/DataModule1.h"
#include "platform/db/Db.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbLookupComboBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace daily_report {

TDialog1 *Dialog1 = nullptr;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TDialog1::TDialog1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(u("TDialog1"));
    setWindowTitle(u("شهادة مدرسية"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QGridLayout(this);
    DBEdit1 = new ui::DbEdit(&DataModule1->S_Societe, u("Num"), this);
    DBEdit1->setObjectName(u("DBEdit1"));
    layout->addWidget(new QLabel(u("الرقم :"), this), 0, 0);
    layout->addWidget(DBEdit1, 0, 1, 1, 2);
    DBLookupComboBox1 = new ui::DbLookupComboBox(this);
    DBLookupComboBox1->setObjectName(u("DBLookupComboBox1"));
    DBLookupComboBox1->setListSource(&Data1->S_charges);
    DBLookupComboBox1->setKeyField(u("Num"));
    DBLookupComboBox1->setListField(u("Nom"));
    DBLookupComboBox1->setMinimumWidth(220);
    layout->addWidget(new QLabel(u("أنجزت من طرف :"), this), 1, 0);
    layout->addWidget(DBLookupComboBox1, 1, 1, 1, 2);
    ch1 = new QRadioButton(u("تحديد"), this);
    ch1->setObjectName(u("ch1"));
    ch2 = new QRadioButton(u("كل "), this);
    ch2->setObjectName(u("ch2"));
    ch1->setChecked(true);
    layout->addWidget(ch1, 2, 1);
    layout->addWidget(ch2, 2, 2);
    OK = new QPushButton(u("موافق (Entr)"), this);
    OK->setObjectName(u("OK"));
    Cancel = new QPushButton(u("إلغاء (Esc)"), this);
    Cancel->setObjectName(u("Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    layout->addLayout(buttons, 3, 0, 1, 3);
    addColorTarget(OK);
    addColorTarget(Cancel);
    setDefaultButton(OK);
    setCancelButton(Cancel);
    connectButton(OK, [] {}, ui::ModalResult::Ok);
    connectButton(Cancel, [] {}, ui::ModalResult::Cancel);
    // Choosing a name makes it the current preparer.
    connect(DBLookupComboBox1, &ui::DbLookupComboBox::keyChosen, this, [](const QVariant &key) {
        db::Table &charges = Data1->charges;
        if (charges.isActive())
            charges.locate(u("Num"), key);
    });
}

bool TDialog1::onePupil() const
{
    return ch1->isChecked();
}

QString TDialog1::preparer()
{
    db::Table &charges = Data1->charges;
    if (!charges.isActive() || charges.isEmpty())
        return {};
    return charges.field(u("Nom")).asString();
}

void TDialog1::formActivate()
{
    // The counter as it stands now: another print may have moved it.
    db::Table &school = DataModule1->Societe;
    if (school.isActive() && !school.isEditing())
        school.refresh();
    DBLookupComboBox1->refreshList();
    if (Data1->charges.isActive() && !Data1->charges.isEmpty())
        DBLookupComboBox1->setKeyValue(Data1->charges.field(u("Num")).value());
}

void TDialog1::formClose(CloseAction &)
{
    db::Table &school = DataModule1->Societe;
    if (!school.isActive() || !school.isEditing())
        return;
    if (modalResult() == ui::ModalResult::Ok)
        school.post();
    else
        school.cancel();
}

} // namespace daily_report
