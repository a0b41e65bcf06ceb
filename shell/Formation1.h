#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace ui {
class DbGrid;
} // namespace ui

// The class formation of the new year, a step of the year end: the number of classes of each
// level, the level buttons that deal the pupils of a level over its classes (level 1 with the
// incoming first-years) and the final registration of the first-years.
class TFormation1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TFormation1(QWidget *parent = nullptr);

    // Levels 4, 3, 2 and 1.
    void SCButton2Click();
    void SCButton1Click();
    void SCButton3Click();
    void SCButton4Click();
    // Final registration of the first-years; once per window.
    void BT4Click();
    void BitBtn4Click();

    QLabel *Panel1 = nullptr;
    QPushButton *SCButton2 = nullptr;
    QPushButton *SCButton1 = nullptr;
    QPushButton *SCButton3 = nullptr;
    QPushButton *SCButton4 = nullptr;
    ui::DbGrid *DBGrid2 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *BT4 = nullptr;
    QPushButton *BT6 = nullptr;

protected:
    void formClose(CloseAction &action) override;

private:
    void formLevel(int level);
};

namespace shell {
// The class formation of a level as a window's button runs it: the pending rows stored, the
// level formed with its progress on bar, the data module read again, then "العملية تمت بنجاح"
// or, for a level without classes, "يجب أولا إدخال عدد الأفواج". A failure throws with
// nothing changed and the bar at 0. True when the level was formed.
bool runClassFormation(QWidget *window, QProgressBar *bar, int level);
// The final registration of the first-years with the school year's codes, then the success
// message; a failure throws with nothing changed.
void runFinalRegistration(QWidget *window);
} // namespace shell
