/*
 * Lets the user pick a level, a class, a period and an order, then hands the owned report form to
 * the averages printing functions. One dialog serves two commands: by default OK prints the
 * statement and leaves the dialog open, while setComparisonOnly swaps in a second OK button that
 * prints the comparison and closes. The report form is opened at the end of the constructor and
 * closed in formClose, which also resets the filters of the shared data module tables.
 */
#include "grades/SC_Diag201.h"

#include "data/Data1.h"
#include "grades/HonoursControls.h"
#include "grades/StatisticsControls.h"
#include "grades/SubjectAverages.h"
#include "platform/db/Error.h"
#include "platform/ui/DbGrid.h"
#include "shell/Main1_commands.h"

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

QPushButton *button(const char *name, const char *caption, QWidget *parent)
{
    auto *b = new QPushButton(u(caption), parent);
    b->setObjectName(u(name));
    return b;
}

} // namespace

using grades::honours::radio;

// Delegates with the default report form; a derived dialog passes its own through the protected
// constructor, as TSC_Diag211 does with TSC_Etat551.
TSC_Diag201::TSC_Diag201(QWidget *parent)
    : TSC_Diag201(std::make_unique<TSC_Etat501>(), parent)
{}

TSC_Diag201::TSC_Diag201(std::unique_ptr<TSC_Etat501> form, QWidget *parent)
    : ui::Form(parent)
    , m_form(std::move(form))
{
    TData1 &d = *Data1;
    setObjectName(u("SC_Diag201"));
    setWindowTitle(u("كشف المعدلات حسب المادة"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);

    auto *layout = new QHBoxLayout(this);
    DBGrid1 = grades::statistics::listGrid("DBGrid1", &d.S_Divs, "Label", "المستوى", this);
    DBGrid2 = grades::statistics::listGrid("DBGrid2", &d.S_classes, "Class", "القسم", this);
    layout->addWidget(DBGrid1);
    layout->addWidget(DBGrid2);
    // The casts give both entries one pointer type, without which the braced list could not be
    // deduced.
    for (QWidget *w : {static_cast<QWidget *>(DBGrid1), static_cast<QWidget *>(DBGrid2)})
        addColorTarget(w);

    auto *choices = new QVBoxLayout;
    QGroupBox *periods = grades::statistics::periodGroup(this, Periode);
    PeriodeBox = periods;
    choices->addWidget(periods);
    auto *order = new QGroupBox(u(" ترتيب حسب "), this);
    order->setObjectName(u("Ordre"));
    auto *orderLayout = new QVBoxLayout(order);
    ParCode = radio("ParCode", "رمز التلميذ", order);
    Alpha = radio("Alpha", "أبجدي", order);
    Alpha->setChecked(true);
    orderLayout->addWidget(ParCode);
    orderLayout->addWidget(Alpha);
    choices->addWidget(order);
    layout->addLayout(choices);

    // Both OK buttons share one place; the statement's stands in front.
    auto *buttons = new QVBoxLayout;
    BitBtn1 = button("BitBtn1", "موافق (Entr)", this);
    BitBtn2 = button("BitBtn2", "موافق", this);
    BitBtn3 = button("BitBtn3", "إلغاء (Esc)", this);
    // Hidden until setComparisonOnly exchanges the two OK buttons.
    BitBtn2->setVisible(false);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn3);
    layout->addLayout(buttons);
    for (QWidget *w : {BitBtn1, BitBtn2, BitBtn3})
        addColorTarget(w);
    setDefaultButton(BitBtn1);

    // No modal result here, so several statements can be printed in a row; BitBtn2 below carries
    // Ok and ends the dialog.
    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    connectButton(BitBtn2, [this] { BitBtn2Click(); }, ui::ModalResult::Ok);
    connectButton(BitBtn3, [] {}, ui::ModalResult::Cancel);

    m_form->open();
}

TSC_Diag201::~TSC_Diag201() = default;

int TSC_Diag201::period() const
{
    return grades::statistics::checkedPeriod(Periode);
}

bool TSC_Diag201::byCode() const
{
    return ParCode->isChecked();
}

// Call before showing the dialog. The default button must move along with the visibility, or Enter
// would stay tied to the hidden BitBtn1.
void TSC_Diag201::setComparisonOnly()
{
    BitBtn1->setVisible(false);
    BitBtn2->setVisible(true);
    setDefaultButton(BitBtn2);
    // Index 3 is the year; the box is then disabled so that the choice cannot be changed.
    Periode[3]->setChecked(true);
    PeriodeBox->setEnabled(false);
}

void TSC_Diag201::BitBtn1Click()
{
    grades::averages::printStatement(*m_form, period(), byCode());
}

// Takes no period, since the comparison is always annual.
void TSC_Diag201::BitBtn2Click()
{
    grades::averages::printComparison(*m_form, byCode());
}

void TSC_Diag201::formClose(CloseAction &)
{
    TData1 &d = *Data1;
    m_form->close();
    m_form->closeCertificates();
    // A database error must not stop the dialog from closing. The first failure skips the
    // remaining resets, including the pupils' filter.
    try {
        for (db::Table *t : {&d.Divs, &d.classes, &d.Table1})
            t->setFilter(QString());
        // The pupils come back under the pupils filter in force, not every group.
        d.eleves.setFilter(d.FiltreEleves);
    } catch (const db::Error &) {
        // The next command's reset clears them.
    }
}
