/*
 * Builds a small fixed dialog that offers a choice of scope and closes with Ok or Cancel. It acts
 * on nothing itself: the choice stays in the public radio buttons for the caller to read.
 */
#include "grades/SC_diag210.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TSC_diag210::TSC_diag210(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("SC_diag210"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);

    auto *layout = new QVBoxLayout(this);
    // The radios share the form as their parent, and that is how Qt keeps just one of them
    // checked; the first is the default.
    Eleve = new QRadioButton(s("التلميذ"), this);
    Eleve->setObjectName(s("Eleve"));
    Eleve->setChecked(true);
    Classe = new QRadioButton(s("القسم"), this);
    Classe->setObjectName(s("Classe"));
    Niv = new QRadioButton(s("المستوى"), this);
    Niv->setObjectName(s("Niv"));
    Niv->setEnabled(false);
    for (QRadioButton *radio : {Eleve, Classe, Niv})
        layout->addWidget(radio);

    auto *buttons = new QHBoxLayout;
    OKBtn = new QPushButton(s("موافق (Entr)"), this);
    OKBtn->setObjectName(s("OKBtn"));
    CancelBtn = new QPushButton(s("إلغاء (Esc)"), this);
    CancelBtn->setObjectName(s("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    addColorTarget(OKBtn);
    addColorTarget(CancelBtn);
    // The action is empty because the button only has to end the dialog with its result.
    connectButton(OKBtn, [] {}, ui::ModalResult::Ok);
    connectButton(CancelBtn, [] {}, ui::ModalResult::Cancel);
}
