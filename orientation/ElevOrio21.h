#pragma once

#include "orientation/OrientationWindow.h"
#include "pupils/SubjectPanel.h"

#include <functional>

class QPushButton;
class QRadioButton;

namespace db {
class Dataset;
} // namespace db

// "توجيهات التلاميذ" for the optional exam subject: the fourth-year pupils of a class with their
// subject picked from the offered ones (Matieres2 limited by the command), or one subject set
// for every fourth-year pupil from the default panel. A pupil whose subject changes loses the
// exam row of the old one and gets his exam average again. Made for the menu command and shown
// modally. The quick search (F2) offers the fourth year only; the default panel (Panel1, R1 to
// R3, BtnApply, BtnHide) sets every fourth-year pupil.
class TElevOrio21 : public orientation::OrientationWindow, public pupils::SubjectPanel
{
    Q_OBJECT

public:
    explicit TElevOrio21(QWidget *parent = nullptr);
    ~TElevOrio21() override;

    void BtnDefaultClick();   // shows or hides the panel
    void BtnApplyClick();
    void BtnHideClick();

    QPushButton *BtnDefault = nullptr;

    static constexpr int SubjectColumn = 3;

private:
    void pupilPosted();

    std::function<void(db::Dataset &)> m_afterPost;
};

namespace orientation {
// The menu command "المادة الإختيارية" of the exam menu (bem03Click).
void showOptionalSubject();
} // namespace orientation
