/*
 * Asks for the period, number and kind of an admission or departure and leaves the answers to be
 * read through isAfter, kind and numberText. The constructor presets the period and number from
 * its arguments, and RadioClick keeps the number row in step with the period. OK and Cancel only
 * set the modal result; nothing is checked or stored here.
 */
#include "pupils/DgEntr1.h"

#include "platform/ui/Guard.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TDgEntr1::TDgEntr1(qint64 number, bool after, QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("DgEntr1"));
    setWindowTitle(s("جديد"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    auto *period = new QHBoxLayout;
    Before = new QRadioButton(s("قبل 1 أكتوبر"), this);
    Before->setObjectName(s("Before"));
    After = new QRadioButton(s("بعد 1 أكتوبر"), this);
    After->setObjectName(s("After"));
    period->addWidget(Before);
    period->addWidget(After);
    // Before and After share the window as parent; the explicit group states that they form one
    // choice, apart from the two kinds.
    auto *periods = new QButtonGroup(this);
    periods->addButton(Before);
    periods->addButton(After);
    layout->addLayout(period);
    auto *numberRow = new QHBoxLayout;
    NumLabel = new QLabel(s("رقم الدخول :"), this);
    Num = new QLineEdit(QString::number(number), this);
    Num->setObjectName(s("Num"));
    numberRow->addWidget(NumLabel);
    numberRow->addWidget(Num);
    layout->addLayout(numberRow);
    auto *kinds = new QGroupBox(s("  نوع التحويل  "), this);
    auto *kindLayout = new QVBoxLayout(kinds);
    Kind0 = new QRadioButton(s("تحويل خارجي"), kinds);
    Kind0->setObjectName(s("Kind0"));
    Kind1 = new QRadioButton(s("تغيير النظـــام"), kinds);
    Kind1->setObjectName(s("Kind1"));
    // An external transfer is preset, so kind has a definite answer from the start.
    Kind0->setChecked(true);
    kindLayout->addWidget(Kind0);
    kindLayout->addWidget(Kind1);
    auto *kindGroup = new QButtonGroup(this);
    kindGroup->addButton(Kind0);
    kindGroup->addButton(Kind1);
    layout->addWidget(kinds);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(s("موافق (Entr)"), this);
    ok->setObjectName(s("OKBtn"));
    auto *cancel = new QPushButton(s("إلغاء (Esc)"), this);
    cancel->setObjectName(s("CancelBtn"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    for (QPushButton *b : {ok, cancel})
        addColorTarget(b);
    connectButton(ok, [] {}, ui::ModalResult::Ok);
    connectButton(cancel, [] {}, ui::ModalResult::Cancel);
    // The clicked signal comes from the user's clicks and not from setChecked, which is why the
    // constructor calls RadioClick itself after presetting the period.
    for (QRadioButton *r : {Before, After})
        connect(r, &QRadioButton::clicked, this, ui::guard([this] { RadioClick(); }, this));
    (after ? After : Before)->setChecked(true);
    RadioClick();
}

// Reads the state of After instead of the button that was clicked, so it serves both buttons and
// the first call alike. Hiding the number does not clear it: switching to Before and back shows
// what was typed.
void TDgEntr1::RadioClick()
{
    NumLabel->setVisible(After->isChecked());
    Num->setVisible(After->isChecked());
}

bool TDgEntr1::isAfter() const
{
    return After->isChecked();
}

int TDgEntr1::kind() const
{
    return Kind1->isChecked() ? 1 : 0;
}

// Returns the raw text, even while the field is hidden. The caller has to look at isAfter first
// and convert the text itself, as it may be empty or not a number.
QString TDgEntr1::numberText() const
{
    return Num->text();
}
