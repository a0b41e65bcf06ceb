#pragma once

#include "platform/ui/Form.h"

#include <QString>

class QPushButton;

namespace ui {
class DbEdit;
} // namespace ui

// The school-year dialog: the two calendar years of the school record. Every year folder is
// named after them, so a year is stored only when it is one: four digits, the second year the
// first plus one.
class Tannee1 : public ui::Form
{
    Q_OBJECT

public:
    explicit Tannee1(QWidget *parent = nullptr);

    void BitBtn2Click();
    void BitBtn1Click();

    // The message for a school year that cannot be stored; empty when it can.
    static QString yearError(const QString &ann1, const QString &ann2);

    ui::DbEdit *Ann1 = nullptr;
    ui::DbEdit *Ann2 = nullptr;
    QPushButton *SCButton1 = nullptr;
    QPushButton *SCButton2 = nullptr;
};
