#pragma once

#include "shell/TimetableWindow.h"

#include <QString>

namespace ui {
class DbGrid;
} // namespace ui

// The teacher timetable print window: the subjects, the staff whose main subject is the
// selected one, and the sheet of one teacher or of every teacher of the subject. While it is
// open the staff table is linked to the subjects and the teacher view XTmp2 is open.
class TTmp11 : public shell::TimetableWindow
{
    Q_OBJECT

public:
    explicit TTmp11(QWidget *parent = nullptr);
    ~TTmp11() override;

    void SpeedButton1Click();
    void SpeedButton3Click();

    ui::DbGrid *DBGrid2 = nullptr;
    ui::DbGrid *DBGrid5 = nullptr;

protected:
    void restoreLinks() override;

private:

    // The staff table's order when the window opened.
    QString m_indexFieldNames;
    bool m_linked = false;
};
