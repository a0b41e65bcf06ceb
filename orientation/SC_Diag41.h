#pragma once

#include "platform/ui/Form.h"

class QProgressBar;
class QPushButton;
class QRadioButton;

namespace ui {
class DateEdit;
} // namespace ui

// "قائمة مجموعات التوجيه": the print date, the group the list is sorted by and the
// orientation (preliminary or final). OK ranks the whole fourth year on the four stream scores
// and previews the list; the dialog stays open for another.
class TSC_Diag41 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Diag41(QWidget *parent = nullptr);

    void BitBtn1Click();

    ui::DateEdit *DateTimePicker1 = nullptr;
    QRadioButton *RadioLettres = nullptr;
    QRadioButton *RadioSciences = nullptr;
    QRadioButton *RadioPre = nullptr;
    QRadioButton *RadioFinal = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};

namespace orientation {
// "قائمة التلاميذ حسب مجموعات التوجيه" (GroupeOrioClick): the dialog over the whole fourth
// year; Table1 is given back its class link, order and no filter.
void showGroupRanking();
} // namespace orientation
