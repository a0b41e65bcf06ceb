#pragma once

#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class DateEdit;
class DbGrid;
} // namespace ui

// "قائمة شعب التوجيه": the streams (Oriont above 10) and a print date. Made at start and kept
// for the whole run; its users show it modally and read the chosen stream as the current row
// of Oriont. OK stores the print date in IMP (a failure there leaves IMP as it was; the
// stream is chosen all the same).
class TOrChoix1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TOrChoix1(QWidget *parent = nullptr);
    ~TOrChoix1() override;

    void BitBtn1Click();

    ui::DbGrid *DBGrid1 = nullptr;
    ui::DateEdit *DateTimePicker1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void formActivate() override;
};

extern TOrChoix1 *OrChoix1;
