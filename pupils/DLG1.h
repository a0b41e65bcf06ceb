#pragma once

#include "platform/ui/Form.h"

#include <functional>

class QProgressBar;
class QPushButton;
class QRadioButton;

// Before the entry register or the list of 1 October: whether the register numbers are given
// again, and in which order. OK runs the print bound to it, then closes.
class TDLG1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TDLG1(QWidget *parent = nullptr);

    // The print OK runs, with the dialog's choices.
    void bindOk(std::function<void(TDLG1 &)> action);

    bool renumber() const;
    // True for "ترتيب حسب المستوى - القسم - النظام - أبجدي".
    bool byRegime() const;
    // Moves the gauge: its maximum, then one step.
    void setSteps(int maximum);
    void step();

    void BitBtn1Click();

    QRadioButton *Oui = nullptr;
    QRadioButton *Non = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QProgressBar *Gauge1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

private:
    std::function<void(TDLG1 &)> m_action;
};
