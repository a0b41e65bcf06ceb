#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

// The decision of the overtime notices: its number and date, free texts.
class TPR_Dialog71 : public ui::Form
{
    Q_OBJECT

public:
    explicit TPR_Dialog71(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr; // "رقم القرار :"
    QLineEdit *Edit2 = nullptr; // "تاريخ القرار :"
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};
