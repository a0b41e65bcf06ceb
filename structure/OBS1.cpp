/*
 * Asks for a free comment in a multi-line box and hands it back as lines. The buttons carry no
 * handlers, just a modal result, so the caller checks for Ok and then reads lines() while the form
 * still exists.
 */
#include "structure/OBS1.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TOBS1::TOBS1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("OBS1"));
    setWindowTitle(s("تعليق حول"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(s("Memo"));
    Memo->setMinimumSize(420, 220);
    layout->addWidget(Memo);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(s("موافق (Entr)"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    BitBtn2 = new QPushButton(s("إلغاء (Esc)"), this);
    BitBtn2->setObjectName(s("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    // Enter inside the box starts a new line; the button is the default elsewhere.
    setDefaultButton(BitBtn1);
    setCancelButton(BitBtn2);
    connectButton(BitBtn1, {}, ui::ModalResult::Ok);
    connectButton(BitBtn2, {}, ui::ModalResult::Cancel);
    addColorTarget(BitBtn1);
    addColorTarget(BitBtn2);
}

// Blank lines are kept, since the split drops nothing: an empty box gives a list of one empty
// string, not an empty list.
QStringList TOBS1::lines() const
{
    return Memo->toPlainText().split(QLatin1Char('\n'));
}
