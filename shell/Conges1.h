#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Table.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class DbGrid;
} // namespace ui

// The holidays: the two term holidays above (their rows exist; only their dates change) and
// the other holidays and feasts below, to which rows can be added.
class TConges1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TConges1(QWidget *parent = nullptr);
    ~TConges1() override;

    void BitBtn1Click();

    db::Table Table1;
    db::Table Table2;
    db::DataSource DataSource1;
    db::DataSource DataSource2;
    ui::DbGrid *DBGrid1 = nullptr;
    ui::DbGrid *DBGrid2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
};
