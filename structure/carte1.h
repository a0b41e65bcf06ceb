#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

class QAction;

namespace ui {
class DbGrid;
} // namespace ui

// The school map: budget posts per subject, posts of the administrative functions, classes
// per level and the feeder primary schools, each list with its totals line.
class Tcarte1 : public ui::Form
{
    Q_OBJECT

public:
    explicit Tcarte1(QWidget *parent = nullptr);
    ~Tcarte1() override;

    // Ctrl+Shift+F2: shows or hides the subjects' order, code and "+" columns.
    void Action1Execute();

    // The primary schools' totals, computed at activation.
    db::Query Query1;
    db::DataSource DataSource1;
    ui::DbGrid *DBGrid7 = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    ui::DbGrid *DBGrid6 = nullptr;
    ui::DbGrid *DBGrid4 = nullptr;
    ui::DbGrid *DBGrid8 = nullptr;
    ui::DbGrid *DBGrid2 = nullptr;
    ui::DbGrid *DBGrid5 = nullptr;
    ui::DbGrid *DBGrid3 = nullptr;
    QAction *Action1 = nullptr;

protected:
    void formShow() override;
    void formActivate() override;
};

extern Tcarte1 *carte1;
