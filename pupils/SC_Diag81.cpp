/*
 * Previews the list of pupils of one regime on a report form supplied by the caller. OK stores the
 * print date, orders and filters the shared pupils table, previews the page and then restores the
 * table, all in SCButton1Click. Because the dialog stays open, each print has to leave the table
 * ready for the next one.
 */
#include "pupils/SC_Diag81.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/ui/DateEdit.h"
#include "pupils/SC_Etat201.h"
#include "shell/PrintDate.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The order is tied to the codes in the sys field: position plus one is the code, and the same
// names serve as button captions and report heading.
const char *const regimeNames[3] = {"خارجي", "نصف داخلي", "داخلي"};

} // namespace

// The form is borrowed, not owned, so it must outlive the dialog.
TSC_Diag81::TSC_Diag81(TSC_Etat201 *form, QWidget *parent)
    : ui::Form(parent)
    , m_form(form)
{
    setObjectName(s("SC_Diag81"));
    setWindowTitle(s("قائمة التلاميذ حسب النظام"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(s("تاريخ الطباعة"), this));
    DateTimePicker1 = new ui::DateEdit(this);
    DateTimePicker1->setObjectName(s("DateTimePicker1"));
    DateTimePicker1->setDate(QDate::currentDate());
    dateRow->addWidget(DateTimePicker1);
    layout->addLayout(dateRow);
    auto *group = new QGroupBox(s("  النظام  "), this);
    group->setObjectName(s("RadioGroup1"));
    auto *groupLayout = new QVBoxLayout(group);
    for (int i = 0; i < 3; ++i) {
        regimes[i] = new QRadioButton(s(regimeNames[i]), group);
        groupLayout->addWidget(regimes[i]);
    }
    regimes[0]->setChecked(true);
    layout->addWidget(group);
    auto *buttons = new QHBoxLayout;
    SCButton1 = new QPushButton(s("موافق (Entr)"), this);
    SCButton1->setObjectName(s("SCButton1"));
    SCButton1->setDefault(true);
    SCButton2 = new QPushButton(s("إلغاء (Esc)"), this);
    SCButton2->setObjectName(s("SCButton2"));
    buttons->addWidget(SCButton1);
    buttons->addWidget(SCButton2);
    layout->addLayout(buttons);
    addColorTarget(SCButton1);
    addColorTarget(SCButton2);
    // The dialog stays open after a print.
    connectButton(SCButton1, [this] { SCButton1Click(); }, ui::ModalResult::None);
    connectButton(SCButton2, [] {}, ui::ModalResult::Cancel);
}

// Turns the checked button into its code, so the second button, at index 1, gives 2. The final
// return covers the case of no button being checked.
int TSC_Diag81::regime() const
{
    for (int i = 0; i < 3; ++i) {
        if (regimes[i]->isChecked())
            return i + 1;
    }
    return 1;
}

void TSC_Diag81::SCButton1Click()
{
    TData1 &d = *Data1;
    shell::storePrintDate(DateTimePicker1->date());
    const int chosen = regime();
    d.eleves.setIndexFieldNames(s("Niv;NumClass;Nom;PreNom"));
    // Codes start at 1 and the names at 0, so code 2 takes the heading from index 1.
    m_form->QuickRep3.setText(s("QRL100"), s(regimeNames[chosen - 1]));
    // Shared by the normal and the failing path, so both leave the same filters and the Mat order
    // behind.
    const auto restore = [&d] {
        d.Status.setFilter(QString());
        // The saved pupils filter, as every pupil list leaves it.
        d.eleves.setFilter(d.FiltreEleves);
        d.eleves.setIndexFieldNames(s("Niv;NumClass;Mat"));
    };
    try {
        // Set inside the try block so that a failure while filtering also restores the table. The
        // half-board choice gives "sys=2".
        d.eleves.setFilter(s("sys=") + QString::number(chosen));
        m_form->QuickRep3.preview();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}
