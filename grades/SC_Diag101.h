#pragma once

#include "grades/SC_Etat211.h"
#include "platform/ui/Form.h"

class QPushButton;
class QRadioButton;

namespace ui {
class DbEdit;
class DbGrid;
} // namespace ui

// "جدول تقييم النتائج حسب القسم": thresholds, a period, a level and a class of the main
// window's own cursors; prints the class's evaluation table and stays open. Cancel recounts
// the head counts of every class, then closes.
class TSC_Diag101 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Diag101(TSC_Etat211 *form, QWidget *parent = nullptr);

    int period() const;
    void BitBtn1Click();
    void BitBtn2Click();

    ui::DbEdit *Bornes[3] = {};
    QRadioButton *Periode[4] = {};
    ui::DbGrid *DBGrid1 = nullptr;
    ui::DbGrid *DBGrid2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void formClose(CloseAction &action) override;

private:
    TSC_Etat211 *m_form;
};
