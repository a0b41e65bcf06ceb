#pragma once

#include "platform/ui/Form.h"

class QPushButton;
class QRadioButton;
class TSC_Etat201;

namespace ui {
class DateEdit;
} // namespace ui

// The list of pupils by regime: the print date and the regime; OK previews the list of the
// chosen regime on its report form and the dialog stays open.
class TSC_Diag81 : public ui::Form
{
public:
    TSC_Diag81(TSC_Etat201 *form, QWidget *parent = nullptr);

    void SCButton1Click();
    // 1 external, 2 half-board, 3 boarding.
    int regime() const;

    ui::DateEdit *DateTimePicker1 = nullptr;
    QRadioButton *regimes[3] = {};
    QPushButton *SCButton1 = nullptr;
    QPushButton *SCButton2 = nullptr;

private:
    TSC_Etat201 *m_form;
};
