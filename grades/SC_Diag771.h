#pragma once

#include "platform/ui/Form.h"

class QPushButton;
class QRadioButton;
class TSC_Etat191;

namespace ui {
class DateEdit;
class DbGrid;
} // namespace ui

// "التلاميذ غير المجازيين": the lists of no distinction, warnings and reprimands of a level and
// term.
class TSC_Diag771 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Diag771(TSC_Etat191 *form, QWidget *parent = nullptr);

    // The chosen code (3 to 1) and term.
    int code() const;
    int term() const;

    void ToolButton1Click();

    ui::DbGrid *DB1 = nullptr;
    QRadioButton *Radio1 = nullptr;
    QRadioButton *Radio2 = nullptr;
    QRadioButton *Radio3 = nullptr;
    QRadioButton *Trim1 = nullptr;
    QRadioButton *Trim2 = nullptr;
    QRadioButton *Trim3 = nullptr;
    ui::DateEdit *DateTimePicker1 = nullptr;
    QPushButton *SCButton1 = nullptr;
    QPushButton *SCButton2 = nullptr;

protected:
    void formClose(CloseAction &action) override;

private:
    TSC_Etat191 *m_form;
};
