#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orientation {
class PupilOrderSearch;
} // namespace orientation

namespace ui {
class DbGrid;
} // namespace ui

// "توجيهات التلاميذ": the pupils of the fourth-year classes with their orientation fields (the
// first wish, the preliminary orientation, the council's two proposals, the final orientation
// and the receiving school), each picked from its list; the field rules of the data module
// apply as they are picked. From here one school is given to a whole stream and the wish card
// is printed. Made for the menu command and shown modally.
class TElevOrio1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TElevOrio1(QWidget *parent = nullptr);

    void RadioCodeClick();
    void RadioAlphaClick();
    // Typing in the code or name box moves the pupil grid to the first pupil whose code or
    // surname begins with the text; Down and Up move the grid and give it the focus.
    void Edit1Change();
    void Edit2Change();
    bool EditKeyDown(int key);
    void SpeedButton2Click(); // alphabetical key
    void SpeedButton1Click(); // quick search (F2)
    void SpeedButton3Click(); // a school for a stream
    void SpeedButton4Click(); // wish card

    // The order box and the searches, shared with the exam-marks window: the radios, the two
    // boxes, "ترتيب أبجدي" and "بحث" below are its widgets.
    orientation::PupilOrderSearch *Finder = nullptr;
    ui::DbGrid *DBGrid1 = nullptr; // level
    ui::DbGrid *DBGrid2 = nullptr; // classes
    ui::DbGrid *DBGrid3 = nullptr; // pupils
    QRadioButton *RadioCode = nullptr;
    QRadioButton *RadioAlpha = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QPushButton *SpeedButton4 = nullptr;
    QPushButton *BtnClose = nullptr;

    // The orientation columns of the pupil grid, in order from FirstChoiceColumn.
    static constexpr int FirstChoiceColumn = 4;
    static constexpr int FinalChoiceColumn = 8;
    static constexpr int SchoolColumn = 9;
};

namespace orientation {
// The menu command "التوجيه" (bem04Click).
void showOrientation();
} // namespace orientation
