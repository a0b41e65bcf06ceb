/*
 * Asks whether to renumber and in which order, then runs a bound action while the dialog is still
 * open. The caller sets the action with bindOk before showing the dialog; the action receives the
 * dialog, reads renumber and byRegime, and reports progress through setSteps followed by step.
 */
#include "pupils/DLG1.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Qt makes radio buttons with the same parent exclusive, so the parent passed here decides which
// buttons form a choice. The two group boxes keep the two questions independent.
QRadioButton *radio(const char *name, const char *caption, QWidget *parent)
{
    auto *r = new QRadioButton(u(caption), parent);
    r->setObjectName(u(name));
    return r;
}

} // namespace

TDLG1::TDLG1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(u("DLG1"));
    setWindowTitle(u("إعادة الترتيب"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    auto *again = new QGroupBox(u(" إعادة الترتيب ؟ "), this);
    auto *againLayout = new QHBoxLayout(again);
    Oui = radio("Oui", "نعم", again);
    Non = radio("Non", "لا", again);
    // Keeping the existing numbers is the default; renumbering has to be chosen.
    Non->setChecked(true);
    againLayout->addWidget(Oui);
    againLayout->addWidget(Non);
    layout->addWidget(again);
    auto *orders = new QGroupBox(this);
    auto *ordersLayout = new QVBoxLayout(orders);
    RadioButton1 = radio("RadioButton1", "ترتيب حسب المستوى - القسم - أبجدي", orders);
    RadioButton2 = radio("RadioButton2", "ترتيب حسب المستوى - القسم - النظام - أبجدي", orders);
    RadioButton1->setChecked(true);
    ordersLayout->addWidget(RadioButton1);
    ordersLayout->addWidget(RadioButton2);
    layout->addWidget(orders);
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(u("Gauge1"));
    Gauge1->setValue(0);
    layout->addWidget(Gauge1);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(u("موافق (Entr)"), this);
    BitBtn1->setObjectName(u("BitBtn1"));
    BitBtn2 = new QPushButton(u("إلغاء (Esc)"), this);
    BitBtn2->setObjectName(u("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    addColorTarget(BitBtn1);
    addColorTarget(BitBtn2);
    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    connectButton(BitBtn2, [] {}, ui::ModalResult::Cancel);
}

void TDLG1::bindOk(std::function<void(TDLG1 &)> action)
{
    m_action = std::move(action);
}

bool TDLG1::renumber() const
{
    return Oui->isChecked();
}

bool TDLG1::byRegime() const
{
    return RadioButton2->isChecked();
}

void TDLG1::setSteps(int maximum)
{
    // At least 1, because a QProgressBar whose minimum and maximum are both 0 shows a busy
    // indicator instead of progress.
    Gauge1->setMaximum(qMax(1, maximum));
    Gauge1->setValue(0);
}

void TDLG1::step()
{
    Gauge1->setValue(Gauge1->value() + 1);
    // Lets the gauge repaint during a long action. User input is held back, so a second click on
    // OK cannot start the action again from inside itself.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TDLG1::BitBtn1Click()
{
    // An empty std::function would throw when called, so without an action OK just closes. The
    // result is set after the action returns; if it throws, this line is not reached and the
    // dialog is not accepted.
    if (m_action)
        m_action(*this);
    setModalResult(ui::ModalResult::Ok);
}
