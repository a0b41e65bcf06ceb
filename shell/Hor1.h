#pragma once

#include "platform/ui/Form.h"

class QPushButton;

// The daily hours: the labels of the eight teaching hours of the day in the options record,
// printed on the timetables and shown by the absence dialogs.
class THor1 : public ui::Form
{
    Q_OBJECT

public:
    explicit THor1(QWidget *parent = nullptr);

    void BitBtn1Click();
    void BitBtn2Click();

    QPushButton *SCButton1 = nullptr;
    QPushButton *SCButton2 = nullptr;
};
