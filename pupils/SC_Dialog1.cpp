#include "pupils/SC_Dialog1.h"

#include "data/Data1.h"
#include "platform/db/Error.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbLookupComboBox.h"
#include "shell/Main1.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TSC_Dialog1 *SC_Dialog1 = nullptr;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TSC_Dialog1::TSC_Dialog1(QWidget *parent)
    : ui::Form(parent)
{
    TData1 &d = *Data1;
    setObjectName(s("SC_Dialog1"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QGridLayout(this);
    preparerLabel = new QLabel(s("أنجزت من طرف :"), this);
    DBLookupComboBox1 = new ui::DbLookupComboBox(this);
    DBLookupComboBox1->setObjectName(s("DBLookupComboBox1"));
    DBLookupComboBox1->setListSource(&d.S_Charges);
    DBLookupComboBox1->setKeyField(s("Num"));
    DBLookupComboBox1->setListField(s("Nom"));
    DBLookupComboBox1->setMinimumWidth(220);
    layout->addWidget(preparerLabel, 0, 0);
    layout->addWidget(DBLookupComboBox1, 0, 1, 1, 2);
    numberLabel = new QLabel(s("الرقم :"), this);
    DBEdit1 = new ui::DbEdit(&d.S_Societe, s("Num"), this);
    DBEdit1->setObjectName(s("DBEdit1"));
    layout->addWidget(numberLabel, 1, 0);
    layout->addWidget(DBEdit1, 1, 1, 1, 2);
    ch1 = new QRadioButton(s("تحديد"), this);
    ch1->setObjectName(s("ch1"));
    ch2 = new QRadioButton(s("كل "), this);
    ch2->setObjectName(s("ch2"));
    ch1->setChecked(true);
    layout->addWidget(ch1, 2, 1);
    layout->addWidget(ch2, 2, 2);
    OK = new QPushButton(s("موافق (Entr)"), this);
    OK->setObjectName(s("OK"));
    Cancel = new QPushButton(s("إلغاء (Esc)"), this);
    Cancel->setObjectName(s("Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    layout->addLayout(buttons, 3, 0, 1, 3);
    addColorTarget(OK);
    addColorTarget(Cancel);
    connectButton(OK, [] {}, ui::ModalResult::Ok);
    connectButton(Cancel, [] {}, ui::ModalResult::Cancel);
    // Choosing a name makes it the current preparer.
    connect(DBLookupComboBox1, &ui::DbLookupComboBox::keyChosen, this, [](const QVariant &key) {
        db::Table &charges = Data1->charges;
        if (charges.isActive())
            charges.locate(s("Num"), key);
    });
}

TSC_Dialog1::~TSC_Dialog1()
{
    if (SC_Dialog1 == this)
        SC_Dialog1 = nullptr;
}

TSC_Dialog1 &TSC_Dialog1::instance()
{
    if (!SC_Dialog1)
        SC_Dialog1 = new TSC_Dialog1(Main1);
    return *SC_Dialog1;
}

bool TSC_Dialog1::onePupil() const
{
    return ch1->isChecked();
}

QString TSC_Dialog1::preparer()
{
    db::Table &charges = Data1->charges;
    if (!charges.isActive() || charges.isEmpty())
        return {};
    return charges.field(s("Nom")).asString();
}

void TSC_Dialog1::formActivate()
{
    // The box shows the next number of the shared counter: printing moves it on, and emptying
    // it here would leave the daily report program's certificates without numbers.
    db::Table &societe = Data1->Societe;
    if (!societe.isActive() || societe.isEmpty())
        return;
    try {
        // Another program or workstation may have moved the counter since it was read.
        if (!societe.isEditing())
            societe.refresh();
    } catch (const db::Error &) {
        // A busy database: the number read before stays in the box.
    }
    DBLookupComboBox1->refreshList();
    if (!Data1->charges.isEmpty())
        DBLookupComboBox1->setKeyValue(Data1->charges.field(s("Num")).value());
}

void TSC_Dialog1::formClose(CloseAction &)
{
    // A number typed is kept whichever button closed the dialog.
    db::Table &societe = Data1->Societe;
    if (societe.isActive() && societe.isEditing())
        societe.post();
}
