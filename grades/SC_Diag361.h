#pragma once

#include "platform/ui/Form.h"

class QPushButton;
class TSC_Etat391;

namespace ui {
class DbGrid;
}

// The primary schools: OK prints the first-years who came from the chosen one; the chooser
// stays open for the next school.
class TSC_Diag361 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Diag361(TSC_Etat391 *form, QWidget *parent = nullptr);

    void BitBtn1Click();

    ui::DbGrid *DBGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

private:
    TSC_Etat391 *m_form;
};
