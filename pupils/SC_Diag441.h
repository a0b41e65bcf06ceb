#pragma once

#include "platform/ui/Form.h"

#include <QDate>

class QLineEdit;
class QPushButton;

namespace ui {
class DateEdit;
} // namespace ui

// What a summons of the parents says: the day they are asked to come (today at first), the
// time, the reason and the summons' number.
class TSC_Diag441 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Diag441(QWidget *parent = nullptr);

    QDate date() const;
    QString time() const;
    QString reason() const;
    QString number() const;

    ui::DateEdit *DateTimePicker1 = nullptr;
    QLineEdit *Edit1 = nullptr; // number
    QLineEdit *Edit2 = nullptr; // time
    QLineEdit *Edit3 = nullptr; // reason
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};
