/*
 * Collects a period, an optional subject and the thresholds, and passes them to the result-bands
 * functions that print the school's table. The main cursors are opened in the constructor and
 * closed in formClose, so they stay open across several prints. The subject checkbox drives the
 * lookup box: when it is off, the box is disabled and the subject counts as 0.
 */
#include "grades/SC_Diag91.h"

#include "data/Data1.h"
#include "grades/ResultBands.h"
#include "grades/StatisticsControls.h"
#include "platform/ui/DbLookupComboBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TSC_Diag91::TSC_Diag91(TSC_Etat211 *form, QWidget *parent)
    : ui::Form(parent)
    , m_form(form)
{
    setObjectName(u("SC_Diag91"));
    setWindowTitle(u("طباعة جدول تقييم النتائج"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    // Paired with closeMainCursors in formClose; done before the data-bound controls below are
    // built.
    grades::bands::openMainCursors();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grades::statistics::periodGroup(this, Periode));
    auto *subject = new QHBoxLayout;
    CheckBox1 = new QCheckBox(u("حسب المادة"), this);
    CheckBox1->setObjectName(u("CheckBox1"));
    DBLookupComboBox1 = new ui::DbLookupComboBox(this);
    DBLookupComboBox1->setObjectName(u("DBLookupComboBox1"));
    DBLookupComboBox1->setListSource(&Data1->S_matieres);
    DBLookupComboBox1->setKeyField(u("NumMat"));
    DBLookupComboBox1->setListField(u("NomAr"));
    DBLookupComboBox1->setDropDownRows(15);
    DBLookupComboBox1->setEnabled(false);
    subject->addWidget(CheckBox1);
    subject->addWidget(DBLookupComboBox1, 1);
    layout->addLayout(subject);
    layout->addWidget(grades::statistics::thresholdsGroup(this, Bornes));
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(u("موافق (Entr)"), this);
    BitBtn1->setObjectName(u("BitBtn1"));
    BitBtn2 = new QPushButton(u("إلغاء (Esc)"), this);
    BitBtn2->setObjectName(u("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    for (QWidget *w : {BitBtn1, BitBtn2})
        addColorTarget(w);
    setDefaultButton(BitBtn1);
    // The clicked signal comes from the user's action, not from setChecked, so code that checks
    // the box must call CheckBox1Click itself to update the lookup box.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    connectButton(BitBtn2, [] {}, ui::ModalResult::Cancel);
}

int TSC_Diag91::period() const
{
    return grades::statistics::checkedPeriod(Periode);
}

// The checkbox decides, not the lookup box: while it is off the result is 0, whatever key the box
// holds.
int TSC_Diag91::subject() const
{
    return CheckBox1->isChecked() ? DBLookupComboBox1->keyValue().toInt() : 0;
}

void TSC_Diag91::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    DBLookupComboBox1->setEnabled(on);
    if (on) {
        // Walks the shared subjects table and leaves its cursor on the row found. With NumMat 0,
        // 1, 2 the loop passes the 0 row and selects 1.
        db::Table &subjects = Data1->matieres;
        subjects.first();
        // The empty reference row is no subject: the first real one.
        while (!subjects.eof() && subjects.field(u("NumMat")).asInteger() == 0)
            subjects.next();
        // If the table is empty or holds only rows numbered 0, the loop ends at eof, where there
        // is no row to read; the key is then 0, the same value as for general averages.
        DBLookupComboBox1->setKeyValue(subjects.eof() ? QVariant(0)
                                                      : subjects.field(u("NumMat")).value());
    } else {
        DBLookupComboBox1->setKeyValue(0);
    }
}

void TSC_Diag91::BitBtn1Click()
{
    // The thresholds are stored before the table is made, so edits still pending in their fields
    // are not left behind.
    grades::bands::storeThresholds();
    grades::bands::printSchoolTable(*m_form, period(), subject(),
                                    [](report::Report &page) { page.preview(); });
}

// The action is left as the caller set it; only the cursors opened by the constructor are dealt
// with here.
void TSC_Diag91::formClose(CloseAction &)
{
    grades::bands::closeMainCursors(false);
}
