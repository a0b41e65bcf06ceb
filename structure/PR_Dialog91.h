#pragma once

#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class DbGrid;
} // namespace ui

// The subject chooser of the general report: the data module's subject list; the row
// selected when OK closes it is the chosen subject.
class TPR_Dialog91 : public ui::Form
{
    Q_OBJECT

public:
    explicit TPR_Dialog91(QWidget *parent = nullptr);

    ui::DbGrid *DBGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};
