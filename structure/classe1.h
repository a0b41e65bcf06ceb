#pragma once

#include "platform/ui/Form.h"

#include <functional>

class QPushButton;

namespace ui {
class DbGrid;
} // namespace ui

// The classes of each level with their head teacher and two delegates, and the print of a
// class's weekly timetable.
class Tclasse1 : public ui::Form
{
    Q_OBJECT

public:
    explicit Tclasse1(QWidget *parent = nullptr);
    ~Tclasse1() override;

    // The ellipsis of a delegate column: the pupil chosen in the class pupil picker.
    void DBGrid3EditButtonClick(int column);
    void SCButton1Click();
    void SCButton2Click();

    // The class pupil picker of the pupils folder: shows the pupils of the current class
    // modally; true on OK, the chosen pupil then current in the data module's eleves.
    static std::function<bool(QWidget *parent)> pupilPicker;

    ui::DbGrid *DBGrid1 = nullptr;
    ui::DbGrid *DBGrid2 = nullptr;
    QPushButton *SCButton1 = nullptr;
    QPushButton *SCButton2 = nullptr;
};

extern Tclasse1 *classe1;
