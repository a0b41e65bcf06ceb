#pragma once

#include "platform/ui/Form.h"

#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db {
class Dataset;
} // namespace db

namespace orientation {
class PupilOrderSearch;
} // namespace orientation

namespace ui {
class DbGrid;
} // namespace ui

// "توجيهات التلاميذ" for the optional exam subject: the fourth-year pupils of a class with their
// subject picked from the offered ones (Matieres2 limited by the command), or one subject set
// for every fourth-year pupil from the default panel. A pupil whose subject changes loses the
// exam row of the old one and gets his exam average again. Made for the menu command and shown
// modally.
class TElevOrio21 : public ui::Form
{
    Q_OBJECT

public:
    explicit TElevOrio21(QWidget *parent = nullptr);
    ~TElevOrio21() override;

    void RadioCodeClick();
    void RadioAlphaClick();
    // The code and name boxes move the pupil grid to the first pupil whose code or surname
    // begins with the text; Down and Up move the grid.
    void Edit1Change();
    void Edit2Change();
    bool EditKeyDown(int key);
    void SpeedButton2Click(); // alphabetical key
    void SpeedButton1Click(); // quick search (F2), fourth year only
    void BtnDefaultClick();   // shows or hides the panel
    void BtnApplyClick();
    void BtnHideClick();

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
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *BtnClose = nullptr;
    QPushButton *BtnDefault = nullptr;
    QGroupBox *Panel1 = nullptr;
    QRadioButton *R1 = nullptr;
    QRadioButton *R2 = nullptr;
    QRadioButton *R3 = nullptr;
    QPushButton *BtnApply = nullptr;
    QPushButton *BtnHide = nullptr;

    static constexpr int SubjectColumn = 3;

private:
    void pupilPosted();

    std::function<void(db::Dataset &)> m_afterPost;
};

namespace orientation {
// The menu command "المادة الإختيارية" of the exam menu (bem03Click).
void showOptionalSubject();
} // namespace orientation
