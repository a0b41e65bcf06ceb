#pragma once

#include "platform/ui/Form.h"

class QPlainTextEdit;
class QPushButton;

// The comment of a back page of the general report: the head of school's observations,
// typed for one print and kept nowhere else.
class TOBS1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TOBS1(QWidget *parent = nullptr);

    QStringList lines() const;

    QPlainTextEdit *Memo = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};
