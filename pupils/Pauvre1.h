#pragma once

#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class DbGrid;
} // namespace ui

// The categories of needy pupils (a pupil's Pauv_cat) with the documents each requires, edited
// in place in the data module's Pauvre. Made at start, and anew by the menu command; closing
// stores a pending edit and frees the window.
class TPauvre1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TPauvre1(QWidget *parent = nullptr);
    ~TPauvre1() override;

    ui::DbGrid *DBGrid1 = nullptr;
    QPushButton *SCButton1 = nullptr;

protected:
    void formClose(CloseAction &action) override;
};

extern TPauvre1 *Pauvre1;
