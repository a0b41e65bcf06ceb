#pragma once

#include "grades/HonoursDialog.h"

class QPushButton;
class QRadioButton;

// "التلاميذ غير المجازيين": the lists of no distinction, warnings and reprimands of a level and
// term.
class TSC_Diag771 : public grades::HonoursDialog
{
    Q_OBJECT

public:
    explicit TSC_Diag771(TSC_Etat191 *form, QWidget *parent = nullptr);

    // The chosen code (3 to 1).
    int code() const;

    void ToolButton1Click();

    QRadioButton *Radio1 = nullptr;
    QRadioButton *Radio2 = nullptr;
    QRadioButton *Radio3 = nullptr;
    QPushButton *SCButton1 = nullptr;
    QPushButton *SCButton2 = nullptr;
};
