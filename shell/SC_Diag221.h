#pragma once

#include "platform/ui/Form.h"

#include <QStringList>

class QPushButton;

namespace ui {
class DbComboBox;
class DbEdit;
class DbLookupComboBox;
} // namespace ui

// One distinction range: bounds, distinction and council remark, edited on the current row of
// the distinctions table. OK stores the code of the chosen distinction (1 to 7).
class TSC_Diag221 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Diag221(QWidget *parent = nullptr);

    // The distinctions in the order of their codes.
    static QStringList labels();

    void BitBtn2Click();

    ui::DbEdit *Du = nullptr;
    ui::DbEdit *Au = nullptr;
    ui::DbComboBox *Label = nullptr;
    ui::DbLookupComboBox *NumObs = nullptr;
    QPushButton *SCButton1 = nullptr;
    QPushButton *SCButton2 = nullptr;
};
