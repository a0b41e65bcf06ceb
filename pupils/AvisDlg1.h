#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

// Asks the outgoing number of a notice before its letter is printed.
class TAvisDlg1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TAvisDlg1(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;
};
