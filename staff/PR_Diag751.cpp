/*
 * Asks for a start and an end date and accepts them only as a complete, ordered pair. The
 * constructor fills both editors from the caller's dates and ties the OK button to BitBtn1Click,
 * which can refuse the closing. After an OK the caller reads the period through first() and
 * last(); cancelling checks nothing.
 */
#include "staff/PR_Diag751.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/Interaction.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TPR_Diag751::TPR_Diag751(const QDate &from, const QDate &to, QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(u("PR_Diag751"));
    setWindowTitle(u("تحديد الفترة"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QFormLayout(this);
    DateTimePicker1 = new ui::DateEdit(this);
    DateTimePicker1->setObjectName(u("DateTimePicker1"));
    DateTimePicker1->setDateOrNull(from);
    DateTimePicker2 = new ui::DateEdit(this);
    DateTimePicker2->setObjectName(u("DateTimePicker2"));
    DateTimePicker2->setDateOrNull(to);
    layout->addRow(u("من :"), DateTimePicker1);
    layout->addRow(u("إلى :"), DateTimePicker2);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(u("موافق (Entr)"), this);
    BitBtn1->setObjectName(u("BitBtn1"));
    BitBtn2 = new QPushButton(u("إلغاء (Esc)"), this);
    BitBtn2->setObjectName(u("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addRow(buttons);
    addColorTarget(BitBtn1);
    addColorTarget(BitBtn2);
    // The handler goes with the OK result so that it can still withdraw it when the dates are
    // refused.
    connectButton(BitBtn1, [this] { BitBtn1Click(); }, ui::ModalResult::Ok);
    connectButton(BitBtn2, {}, ui::ModalResult::Cancel);
}

QDate TPR_Diag751::first() const
{
    return DateTimePicker1->dateOrNull();
}

QDate TPR_Diag751::last() const
{
    return DateTimePicker2->dateOrNull();
}

void TPR_Diag751::BitBtn1Click()
{
    // A period needs both ends, in order.
    QString refusal;
    // The order is compared only once both dates are valid. Equal dates pass, giving a period of a
    // single day.
    if (!first().isValid() || !last().isValid())
        refusal = u("أدخل تاريخي بداية الفترة و نهايتها");
    else if (last() < first())
        refusal = u("تاريخ نهاية الفترة يسبق تاريخ بدايتها");
    if (!refusal.isEmpty()) {
        ui::interaction().error(refusal, this);
        // Clearing the result keeps the dialog open, so the user can correct the dates already
        // entered.
        setModalResult(ui::ModalResult::None);
    }
}
