#pragma once

#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {
class DateEdit;
} // namespace ui

// "طباعة": the print date, one pupil or the whole class, and the two options of the remarks
// card. OK stores the date in IMP; the caller reads the choices after an OK and releases the
// dialog.
class TSC_Diag11 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Diag11(QWidget *parent = nullptr);

    // 1 when the caller has preset the date: activation then leaves it.
    int DateFixee = 0;

    void BitBtn1Click();

    QLabel *Label1 = nullptr;
    ui::DateEdit *DateTimePicker1 = nullptr;
    QRadioButton *Eleve = nullptr;
    QRadioButton *Classe = nullptr;
    QCheckBox *Prof1 = nullptr;
    QCheckBox *Prof2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void formActivate() override;
};
