#pragma once

#include "orientation/OrientationWindow.h"

class QPushButton;

// "توجيهات التلاميذ": the pupils of the fourth-year classes with their orientation fields (the
// first wish, the preliminary orientation, the council's two proposals, the final orientation
// and the receiving school), each picked from its list; the field rules of the data module
// apply as they are picked. From here one school is given to a whole stream and the wish card
// is printed. Made for the menu command and shown modally.
class TElevOrio1 : public orientation::OrientationWindow
{
    Q_OBJECT

public:
    explicit TElevOrio1(QWidget *parent = nullptr);

    void SpeedButton3Click(); // a school for a stream
    void SpeedButton4Click(); // wish card

    QPushButton *SpeedButton3 = nullptr;
    QPushButton *SpeedButton4 = nullptr;

    // The orientation columns of the pupil grid, in order from FirstChoiceColumn.
    static constexpr int FirstChoiceColumn = 4;
    static constexpr int FinalChoiceColumn = 8;
    static constexpr int SchoolColumn = 9;
};

namespace orientation {
// The menu command "التوجيه" (bem04Click).
void showOrientation();
} // namespace orientation
