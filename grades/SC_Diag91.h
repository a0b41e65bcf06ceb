#pragma once

#include "grades/SC_Etat211.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace ui {
class DbEdit;
class DbLookupComboBox;
} // namespace ui

// "طباعة جدول تقييم النتائج": a period, the general averages or, with "حسب المادة", one
// subject, the thresholds; prints the evaluation table of every class of the school and stays
// open.
class TSC_Diag91 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Diag91(TSC_Etat211 *form, QWidget *parent = nullptr);

    int period() const;
    // The subject chosen, 0 for the general averages.
    int subject() const;
    void CheckBox1Click();
    void BitBtn1Click();

    QRadioButton *Periode[4] = {};
    QCheckBox *CheckBox1 = nullptr;
    ui::DbLookupComboBox *DBLookupComboBox1 = nullptr;
    ui::DbEdit *Bornes[3] = {};
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void formClose(CloseAction &action) override;

private:
    TSC_Etat211 *m_form;
};
