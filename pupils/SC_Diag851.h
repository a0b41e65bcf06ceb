#pragma once

#include "platform/ui/Form.h"

#include <memory>

class QPushButton;
class QRadioButton;
class TSC_Etat351;

// "تعداد التلاميذ": the five head-count tables and the September movement, one printed per
// press of the print button; the dialog stays open. Its report form lives as long as it.
class TSC_Diag851 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Diag851(QWidget *parent = nullptr);
    ~TSC_Diag851() override;

    // The report form (its folder and what could not be read there).
    TSC_Etat351 &form() const { return *m_form; }

    void SCButton1Click();

    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QRadioButton *RadioButton4 = nullptr;
    QRadioButton *RadioButton5 = nullptr;
    QRadioButton *RadioButton6 = nullptr;
    QPushButton *SCButton1 = nullptr;
    QPushButton *SCButton2 = nullptr;

protected:
    void formShow() override;

private:
    std::unique_ptr<TSC_Etat351> m_form;
    bool m_told = false;
};

namespace pupils {
// The Statistics menu's "تعداد التلاميذ": the neutral state, then the dialog, released after.
void runHeadCounts();
// The September movement: the admissions and the departures dated before 1 October.
void printSeptemberMovement();
} // namespace pupils
