#pragma once

#include "grades/HonoursDialog.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

// "قائمة التلاميذ المجازين": a level, a distinction, lists, certificates or photographs of a
// term, the best pupils and the results statistics. Prints on the report form its command
// made; stays open after each print.
class TSC_Diag71 : public grades::HonoursDialog
{
    Q_OBJECT

public:
    explicit TSC_Diag71(TSC_Etat191 *form, QWidget *parent = nullptr);

    // The chosen distinction code (7 to 4).
    int code() const;

    void ToolButton1Click();
    void SpeedButton1Click();
    void SCButton3Click();

    QRadioButton *Radio1 = nullptr;
    QRadioButton *Radio2 = nullptr;
    QRadioButton *Radio3 = nullptr;
    QRadioButton *Radio4 = nullptr;
    QRadioButton *Liste1 = nullptr;
    QRadioButton *Liste2 = nullptr;
    QRadioButton *Liste3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *SCButton1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SCButton3 = nullptr;
    QPushButton *SCButton2 = nullptr;

protected:
    void formClose(CloseAction &action) override;
};
