#pragma once

#include "platform/db/Query.h"
#include "platform/report/Report.h"

class TData1;

// Lists of teachers by their situation: QuickRep1 by administrative status (a group per status
// of Positions, the staff list as its detail), QuickRep2 by assigned classes (the data module's
// subjects as they stand, each with its teachers of Query200), QuickRep3 by reception day and
// hour.
class TPR_Etat321
{
public:
    TPR_Etat321(TData1 &data, bool teachers);

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;
    // The reception list's rows; ordered by the caller.
    db::Query Query2;

private:
    TData1 &d;
};
