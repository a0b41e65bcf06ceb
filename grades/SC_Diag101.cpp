/*
 * Builds the dialog that prints one class's evaluation table, with grids that move the main
 * window's own level and class cursors. The constructor opens those cursors and formClose gives
 * them back, so the two calls must stay paired. OK stores the edited thresholds and then prints
 * for the checked period.
 */
#include "grades/SC_Diag101.h"

#include "grades/ResultBands.h"
#include "grades/StatisticsControls.h"
#include "platform/ui/DbGrid.h"
#include "shell/Main1.h"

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

TSC_Diag101::TSC_Diag101(TSC_Etat211 *form, QWidget *parent)
    : ui::Form(parent)
    , m_form(form)
{
    setObjectName(u("SC_Diag101"));
    setWindowTitle(u("جدول تقييم النتائج حسب القسم"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    // Comes before the grids, which show the cursors opened here.
    grades::bands::openMainCursors();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grades::statistics::thresholdsGroup(this, Bornes));
    auto *row = new QHBoxLayout;
    row->addWidget(grades::statistics::periodGroup(this, Periode));
    DBGrid1 = grades::statistics::listGrid("DBGrid1", &Main1->S_Divs, "Label", "المستوى", this);
    DBGrid2 = grades::statistics::listGrid("DBGrid2", &Main1->S_Classes, "Class", "القسم", this);
    row->addWidget(DBGrid1);
    row->addWidget(DBGrid2);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(u("موافق (Entr)"), this);
    BitBtn1->setObjectName(u("BitBtn1"));
    BitBtn2 = new QPushButton(u("إلغاء (Esc)"), this);
    BitBtn2->setObjectName(u("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    // The list type is spelled out because grid and button pointers share no deducible type.
    for (QWidget *w : std::initializer_list<QWidget *>{DBGrid1, DBGrid2, BitBtn1, BitBtn2})
        addColorTarget(w);
    setDefaultButton(BitBtn1);
    // Bound without a modal result, so the dialog stays open after printing.
    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    connectButton(BitBtn2, [this] { BitBtn2Click(); }, ui::ModalResult::Cancel);
}

int TSC_Diag101::period() const
{
    return grades::statistics::checkedPeriod(Periode);
}

void TSC_Diag101::BitBtn1Click()
{
    // Stored first, because the bands are bounded by the thresholds in the options record.
    grades::bands::storeThresholds();
    grades::bands::printClassTable(*m_form, period(),
                                   [](report::Report &page) { page.preview(); });
}

void TSC_Diag101::BitBtn2Click()
{
    // Printing takes exempt lines out of the subjects' head counts, so leaving by this button
    // recounts them.
    Main1->CalculeNormale();
}

void TSC_Diag101::formClose(CloseAction &)
{
    grades::bands::closeMainCursors(true);
}
