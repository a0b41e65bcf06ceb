#pragma once

#include "platform/ui/Form.h"

class QPushButton;

namespace db {
class DataSource;
} // namespace db

namespace ui {
class DbComboBox;
class DbDateEdit;
class DbEdit;
} // namespace ui

// Records or corrects one notice by hand: its date, outgoing number and kind. Edits the row of
// the notices source its caller put in insert or edit state; storing or dropping it is the
// caller's. Shared with the daily report program.
class TAvisDiag1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TAvisDiag1(db::DataSource *notices, QWidget *parent = nullptr);

    ui::DbDateEdit *DateAvis = nullptr;
    ui::DbEdit *NumAvis = nullptr;
    ui::DbComboBox *Avis = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;
};
