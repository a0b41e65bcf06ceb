#pragma once

#include "platform/ui/Form.h"

#include <QPointer>

class QPushButton;

namespace ui {
class DbGrid;
}

// The clerks who prepare documents ("أنجزت من طرف"): a grid of charges where names are typed
// in; OK stores the row and closes, "حــــذف" deletes the current clerk. Made at start and kept
// for the run.
class TSC_Dialog41 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Dialog41(QWidget *parent = nullptr);

    ui::DbGrid *DBGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // "موافق (Entr)"
    QPushButton *BitBtn2 = nullptr; // "حــــذف"

private:
    void okClick();
    void deleteClick();
};

extern QPointer<TSC_Dialog41> SC_Dialog41;
