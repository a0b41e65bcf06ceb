#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace ui {
class Calculator;
class DbLabel;
class ImageBox;
class MonthCalendar;
} // namespace ui

// The home screen: fills the main window when no other window is open; the school's name and
// year, a calendar, a calculator and the buttons that start the daily report and the sibling
// programs.
class THome1 : public ui::Form
{
    Q_OBJECT

public:
    explicit THome1(QWidget *parent = nullptr);
    ~THome1() override;

    // The title as for the current school year, and as while a past year is open.
    void showCurrentYear();
    void showArchive();
    // The school's name and year follow the data module's school record; binds them again
    // (after the data module was made anew).
    void loadSchool();

    void B1Click();
    void B2Click();
    void B3Click();
    void B4Click();

    QLabel *Titre1 = nullptr;
    ui::DbLabel *Titre2 = nullptr;
    ui::DbLabel *schoolName = nullptr;
    QLabel *H = nullptr;
    QLabel *Label16 = nullptr;
    ui::MonthCalendar *MonthCalendar1 = nullptr;
    ui::Calculator *SCCalculator1 = nullptr;
    ui::ImageBox *Image1 = nullptr;
    QPushButton *B1 = nullptr;
    QPushButton *B2 = nullptr;
    QPushButton *B3 = nullptr;
    QPushButton *B4 = nullptr;

protected:
    void formActivate() override;
};

extern THome1 *Home1;
