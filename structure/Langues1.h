#pragma once

#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class DbGrid;
} // namespace ui

// The living-languages table: the current year and next year's estimates of each level,
// edited in two grids on the data module's Langues, and its print.
class TLangues1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TLangues1(QWidget *parent = nullptr);

    void BitBtn1Click();

    // 3: A3, 4: A4.
    int ModeFormat = 0;

    ui::DbGrid *DBGrid1 = nullptr;
    ui::DbGrid *DBGrid2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void formClose(CloseAction &action) override;
};
