#pragma once

#include "platform/ui/Form.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class TNote_Lig1;

// "بطاقة صب النقاط": which grade-entry sheet the teacher gets (term or year, empty or filled)
// and whether for all his classes. Made for one use by the grade-entry window.
class TSC_Diag61 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Diag61(QWidget *parent = nullptr);

    QRadioButton *TV = nullptr;
    QRadioButton *TP = nullptr;
    QRadioButton *AV = nullptr;
    QRadioButton *AP = nullptr;
    QCheckBox *Tous = nullptr;
    QPushButton *SCButton1 = nullptr;
    QPushButton *SCButton2 = nullptr;
};

namespace grades {

// The grade-entry window's "بطاقة صب النقاط": the dialog, then on OK the sheet chosen for the
// selected class (or all the teacher's classes in the subject), the assignments' filter and
// position given back; the grade lines back on their first line in every case.
void printEntrySheets(TNote_Lig1 &window);

} // namespace grades
