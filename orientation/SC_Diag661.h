#pragma once

#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class DbGrid;
} // namespace ui

// A receiving school for a whole stream: the streams (the data module's Oriont, as the caller
// filters it) and the secondary schools (Lycees). The caller reads both current rows after OK.
class TSC_Diag661 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Diag661(QWidget *parent = nullptr);

    ui::DbGrid *DBGrid1 = nullptr; // streams
    ui::DbGrid *DBGrid2 = nullptr; // schools
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};

namespace orientation {
// Writes school into N_Lyce of every results sheet of the school whose final orientation is
// stream, whatever its class, in one transaction: all of them or, on a failure, none. The
// data module's Table1 is given back its filter and class link afterwards.
void giveSchoolToStream(int stream, int school);
} // namespace orientation
