#pragma once

#include "platform/ui/Form.h"

class QLineEdit;

// The subject and reference of the blank teacher list.
class TPR_Dialog81 : public ui::Form
{
    Q_OBJECT

public:
    explicit TPR_Dialog81(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr; // "الموضوع :"
    QLineEdit *Edit2 = nullptr; // "المرجع :"
};
