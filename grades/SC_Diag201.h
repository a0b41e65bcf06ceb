#pragma once

#include "grades/SC_Etat501.h"
#include "platform/ui/Form.h"

#include <memory>

class QPushButton;
class QRadioButton;

namespace ui {
class DbGrid;
}

// "كشف المعدلات حسب المادة": a level, a class, a period and an order; prints the averages-by-
// subject statement (the dialog stays open) or, in the certificate menu's form, the annual
// averages against the certificate marks (then closes). Makes its report form, A3 here, and
// releases it on close.
class TSC_Diag201 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Diag201(QWidget *parent = nullptr);
    ~TSC_Diag201() override;

    TSC_Etat501 &form() { return *m_form; }
    // The period chosen, 0 to 3 (first, second, third term, year).
    int period() const;
    bool byCode() const;

    // The certificate menu's form: the comparison button only, the period on the year.
    void setComparisonOnly();

    void BitBtn1Click();
    void BitBtn2Click();

    ui::DbGrid *DBGrid1 = nullptr;
    ui::DbGrid *DBGrid2 = nullptr;
    QRadioButton *Periode[4] = {};
    QRadioButton *ParCode = nullptr;
    QRadioButton *Alpha = nullptr;
    QWidget *PeriodeBox = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;

protected:
    TSC_Diag201(std::unique_ptr<TSC_Etat501> form, QWidget *parent);
    void formClose(CloseAction &action) override;

private:
    std::unique_ptr<TSC_Etat501> m_form;
};
