#pragma once

#include "orientation/DataCalc1.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace orientation {
class PupilOrderSearch;
} // namespace orientation

namespace ui {
class DbEdit;
class DbGrid;
} // namespace ui

// "نقاط السنوات السابقة": the fourth-year classes, their pupils and the current pupil's grade
// lines with the third-year average beside this year's annual and cycle averages. The
// third-year averages are fetched from the two previous years' folders ("تحضير") or typed,
// typing only behind the grade code.
class TPNotes21 : public ui::Form
{
    Q_OBJECT

public:
    explicit TPNotes21(QWidget *parent = nullptr);
    ~TPNotes21() override;

    // Whether the third-year averages take typing.
    bool averagesEditable() const { return m_editable; }
    // Asks the grade code when the averages are still locked; true once they are open.
    bool askCode();

    void ToolButton1Click(); // "تحضير"
    void BitBtn1Click();     // close

    TDataCalc1 DataCalc;
    orientation::PupilOrderSearch *Finder = nullptr; // order box and searches
    ui::DbGrid *DBGrid1 = nullptr; // classes
    ui::DbGrid *DBGrid2 = nullptr; // pupils
    ui::DbGrid *DBGrid3 = nullptr; // grade lines
    ui::DbEdit *DBEdit1 = nullptr; // the pupil's third-year average
    QPushButton *ToolButton1 = nullptr;
    QPushButton *BitBtn1 = nullptr;

protected:
    bool formKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setEditable(bool editable);
    bool m_editable = false;
};

namespace orientation {
// bem01Click: the level-4 classes offered, the window shown modally, the levels' filter put back.
void showPreviousYears();
} // namespace orientation
