#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QRadioButton;

// What a new admission or departure is: before or after 1 October (after: with its number)
// and its kind.
class TDgEntr1 : public ui::Form
{
    Q_OBJECT

public:
    // number: the proposed entry or exit number; after: whether today is on or after the cut.
    TDgEntr1(qint64 number, bool after, QWidget *parent = nullptr);

    // The number shows only while "after 1 October" is checked.
    void RadioClick();
    bool isAfter() const;
    // 0 external transfer, 1 change of regime.
    int kind() const;
    QString numberText() const;

    QRadioButton *Before = nullptr;
    QRadioButton *After = nullptr;
    QLabel *NumLabel = nullptr;
    QLineEdit *Num = nullptr;
    QRadioButton *Kind0 = nullptr;
    QRadioButton *Kind1 = nullptr;
};
