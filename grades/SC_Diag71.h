#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class TSC_Etat191;

namespace ui {
class DateEdit;
class DbGrid;
} // namespace ui

// "قائمة التلاميذ المجازين": a level, a distinction, lists, certificates or photographs of a
// term, the best pupils and the results statistics. Prints on the report form its command
// made; stays open after each print.
class TSC_Diag71 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Diag71(TSC_Etat191 *form, QWidget *parent = nullptr);

    // The chosen distinction code (7 to 4) and term (1 to 3).
    int code() const;
    int term() const;

    void ToolButton1Click();
    void SpeedButton1Click();
    void SCButton3Click();

    ui::DbGrid *DB1 = nullptr;
    QRadioButton *Radio1 = nullptr;
    QRadioButton *Radio2 = nullptr;
    QRadioButton *Radio3 = nullptr;
    QRadioButton *Radio4 = nullptr;
    QRadioButton *Liste1 = nullptr;
    QRadioButton *Liste2 = nullptr;
    QRadioButton *Liste3 = nullptr;
    QRadioButton *Trim1 = nullptr;
    QRadioButton *Trim2 = nullptr;
    QRadioButton *Trim3 = nullptr;
    ui::DateEdit *DateTimePicker1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *SCButton1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SCButton3 = nullptr;
    QPushButton *SCButton2 = nullptr;

protected:
    void formClose(CloseAction &action) override;

private:
    TSC_Etat191 *m_form;
};
