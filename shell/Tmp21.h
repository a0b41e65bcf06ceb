#pragma once

#include "shell/TimetableWindow.h"

namespace ui {
class DbGrid;
} // namespace ui

// The class timetable print window: the levels, the classes of the selected level, and the
// sheet of one class or of every class of the level. While it is open the class view XTmp1
// follows the classes.
class TTmp21 : public shell::TimetableWindow
{
    Q_OBJECT

public:
    explicit TTmp21(QWidget *parent = nullptr);
    ~TTmp21() override;

    void PRN2Click();
    void SpeedButton1Click();

    ui::DbGrid *DBGrid1 = nullptr;
    ui::DbGrid *DBGrid4 = nullptr;

protected:
    void restoreLinks() override;

private:
    bool m_linked = false;
};
