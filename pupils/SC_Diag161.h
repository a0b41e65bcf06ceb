#pragma once

#include "platform/ui/Form.h"

class QComboBox;
class QPushButton;
class QRadioButton;

// The month and the model of the detailed statement of present pupils.
class TSC_Diag161 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Diag161(QWidget *parent = nullptr);

    // Month 1 to 12 of the combo.
    int month() const;
    void SCButton1Click();

    QComboBox *Mois1 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QPushButton *SCButton1 = nullptr;
    QPushButton *SCButton2 = nullptr;

protected:
    void formActivate() override;
};

namespace pupils {
// "كشف مفصل للتلاميذ الحاضرين" and the toolbar's " إحصاء ": the head counts recounted, then
// the month dialog.
void runMonthlyStatement();
// "بطاقة المعلومات": the blank pupil information sheet.
void printInformationSheet();
} // namespace pupils
