// The certificate dialog the two programs share: number, preparer, one pupil or all.
#include "pupils/CertificateDialog.h"

#include "platform/db/Db.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbLookupComboBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace pupils {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

CertificateDialog::CertificateDialog(const char *name, const Options &options, QWidget *parent)
    : ui::Form(parent)
    , m_options(options)
{
    setObjectName(s(name));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QGridLayout(this);
    // The two rows swap by subtraction: with numberFirst the number is on row 0 and the preparer
    // on 1 - 0 = 1, otherwise they are on 1 and 0.
    const int numberRow = options.numberFirst ? 0 : 1;
    // Called either before or after the preparer's widgets are made. Qt's default tab order
    // follows creation, so the Tab key then goes from top to bottom in both layouts.
    const auto addNumber = [&] {
        numberLabel = new QLabel(s("الرقم :"), this);
        DBEdit1 = new ui::DbEdit(options.school, s("Num"), this);
        DBEdit1->setObjectName(s("DBEdit1"));
        layout->addWidget(numberLabel, numberRow, 0);
        layout->addWidget(DBEdit1, numberRow, 1, 1, 2);
    };
    if (options.numberFirst)
        addNumber();
    preparerLabel = new QLabel(s("أنجزت من طرف :"), this);
    DBLookupComboBox1 = new ui::DbLookupComboBox(this);
    DBLookupComboBox1->setObjectName(s("DBLookupComboBox1"));
    DBLookupComboBox1->setListSource(options.preparers);
    DBLookupComboBox1->setKeyField(s("Num"));
    DBLookupComboBox1->setListField(s("Nom"));
    DBLookupComboBox1->setMinimumWidth(220);
    layout->addWidget(preparerLabel, 1 - numberRow, 0);
    layout->addWidget(DBLookupComboBox1, 1 - numberRow, 1, 1, 2);
    if (!options.numberFirst)
        addNumber();
    ch1 = new QRadioButton(s("تحديد"), this);
    ch1->setObjectName(s("ch1"));
    ch2 = new QRadioButton(s("كل "), this);
    ch2->setObjectName(s("ch2"));
    // Radio buttons with the same parent exclude each other in Qt, so one of the two is checked
    // from the start and onePupil has a definite answer.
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
    db::DataSource *preparers = options.preparers;
    connect(DBLookupComboBox1, &ui::DbLookupComboBox::keyChosen, this,
            [preparers](const QVariant &key) {
                db::Dataset *rows = preparers->dataset();
                if (rows && rows->isActive())
                    rows->locate(s("Num"), key);
            });
}

bool CertificateDialog::onePupil() const
{
    return ch1->isChecked();
}

QString CertificateDialog::preparerOf(db::Dataset &preparers)
{
    if (!preparers.isActive() || preparers.isEmpty())
        return {};
    // Reads the current row, which is the one the choice in the box moved to with locate.
    return preparers.field(s("Nom")).asString();
}

void CertificateDialog::formActivate()
{
    // The box shows the next number of the shared counter: printing moves it on, and another
    // program or workstation may have moved it since it was read.
    db::Dataset *school = m_options.school->dataset();
    // A record already being edited is not refreshed, so a number being typed is left alone.
    if (school && school->isActive() && !school->isEditing()) {
        try {
            school->refresh();
        } catch (const db::Error &) {
            // A busy database: the number read before stays in the box.
        }
    }
    DBLookupComboBox1->refreshList();
    db::Dataset *preparers = m_options.preparers->dataset();
    // The box starts on the current preparer, so what it shows agrees with what preparerOf returns
    // even if no name is chosen.
    if (preparers && preparers->isActive() && !preparers->isEmpty())
        DBLookupComboBox1->setKeyValue(preparers->field(s("Num")).value());
}

void CertificateDialog::formClose(CloseAction &)
{
    db::Dataset *school = m_options.school->dataset();
    // When the number was not changed the record is not in edit state, and closing writes nothing.
    if (!school || !school->isActive() || !school->isEditing())
        return;
    // A typed number is dropped only if keepOnCancel is false and the dialog ended with something
    // other than Ok.
    if (m_options.keepOnCancel || modalResult() == ui::ModalResult::Ok)
        school->post();
    else
        school->cancel();
}

} // namespace pupils
