#pragma once

#include "platform/ui/Form.h"
#include "pupils/SubjectPanel.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace pupils {
class SearchBoxes;
} // namespace pupils

namespace ui {
class DbGrid;
} // namespace ui

// The optional subject of each pupil (plastic arts 80, music 90, or exempt: Note1 empty),
// chosen in the pupil grid of a class, or set for every pupil of a level at once. Made for
// the menu command, shown modally over the data module's levels, classes and pupils. The
// default panel (Panel1, R1 to R3, BtnApply, BtnHide) sets every pupil of the level.
class TElevOrio31 : public ui::Form, public pupils::SubjectPanel
{
    Q_OBJECT

public:
    explicit TElevOrio31(QWidget *parent = nullptr);

    // The orders: by code, or alphabetical (then the first pupil).
    void Key1Click();
    void Key2Click();
    // Entering a search box selects its order; typing moves to the first pupil whose code or
    // name begins with the text; leaving empties the box.
    void Edit1Enter();
    void Edit2Enter();
    void Edit1Change();
    void Edit2Change();
    void Edit1Exit();
    void Edit2Exit();
    // Down and Up in a search box: the grid, next or previous pupil.
    bool EditKeyDown(int key);
    // "بحث": the quick search over the pupils of levels 3 and above.
    void SpeedButton1Click();
    // "تعيين المادة الإختيارية الإفتراضية", "إلغاء" and "تطبيق" of the level's panel.
    void BtnDefaultClick();
    void BtnHideClick();
    void BtnApplyClick();

    // The code and name boxes and "بحث", shared with the daily report's pupil windows.
    pupils::SearchBoxes *Boxes = nullptr;
    ui::DbGrid *DB1 = nullptr;
    ui::DbGrid *DB2 = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    QRadioButton *Key1 = nullptr;
    QRadioButton *Key2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *BtnDefault = nullptr;
    QPushButton *BtnClose = nullptr;
};
