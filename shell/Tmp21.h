#pragma once

#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class DbGrid;
} // namespace ui

// The class timetable print window: the levels, the classes of the selected level, and the
// sheet of one class or of every class of the level. While it is open the class view XTmp1
// follows the classes.
class TTmp21 : public ui::Form
{
    Q_OBJECT

public:
    explicit TTmp21(QWidget *parent = nullptr);
    ~TTmp21() override;

    void PRN2Click();
    void SpeedButton1Click();
    void sortieClick();

    ui::DbGrid *DBGrid1 = nullptr;
    ui::DbGrid *DBGrid4 = nullptr;
    QPushButton *SCButton2 = nullptr;
    QPushButton *SCButton3 = nullptr;
    QPushButton *SCButton1 = nullptr;

protected:
    void formClose(CloseAction &action) override;

private:
    void restoreView();
    bool m_linked = false;
};
