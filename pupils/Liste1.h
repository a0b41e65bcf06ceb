#pragma once

#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class DbGrid;
} // namespace ui

// The class pupil picker: the pupils of the current class under the pupils filter in force.
// On OK the chosen pupil is the current record of eleves.
class TListe1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TListe1(QWidget *parent = nullptr);

    ui::DbGrid *DB3 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};
