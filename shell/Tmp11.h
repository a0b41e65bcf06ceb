#pragma once

#include "platform/ui/Form.h"

#include <QString>

class QPushButton;

namespace ui {
class DbGrid;
} // namespace ui

// The teacher timetable print window: the subjects, the staff whose main subject is the
// selected one, and the sheet of one teacher or of every teacher of the subject. While it is
// open the staff table is linked to the subjects and the teacher view XTmp2 is open.
class TTmp11 : public ui::Form
{
    Q_OBJECT

public:
    explicit TTmp11(QWidget *parent = nullptr);
    ~TTmp11() override;

    void SpeedButton1Click();
    void SpeedButton3Click();
    void sortieClick();

    ui::DbGrid *DBGrid2 = nullptr;
    ui::DbGrid *DBGrid5 = nullptr;
    QPushButton *SCButton2 = nullptr;
    QPushButton *SCButton3 = nullptr;
    QPushButton *SCButton1 = nullptr;

protected:
    void formClose(CloseAction &action) override;

private:
    void restoreStaff();

    // The staff table's order when the window opened.
    QString m_indexFieldNames;
    bool m_linked = false;
};
