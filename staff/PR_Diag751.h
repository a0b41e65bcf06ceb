#pragma once

#include "platform/ui/Form.h"

#include <QDate>

class QPushButton;

namespace ui {
class DateEdit;
} // namespace ui

// The period dialog of a member's records: "من :" and "إلى :", OK and cancel. The
// administration side proposes 1 January of the school year's first calendar year to today;
// the school side (its own caller) the school's start date.
class TPR_Diag751 : public ui::Form
{
    Q_OBJECT

public:
    TPR_Diag751(const QDate &from, const QDate &to, QWidget *parent = nullptr);

    QDate first() const;
    QDate last() const;

    ui::DateEdit *DateTimePicker1 = nullptr; // from
    ui::DateEdit *DateTimePicker2 = nullptr; // to
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

private:
    void BitBtn1Click();
};
