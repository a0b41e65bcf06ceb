#pragma once

#include "platform/db/Query.h"
#include "platform/report/Report.h"

class TData1;

// Lists of teachers by their situation: QuickRep1 by administrative status (a group per status
// of Positions, the staff list as its detail), QuickRep3 by reception day and hour.
class TPR_Etat321
{
public:
    TPR_Etat321(TData1 &data, bool teachers);

    report::Report QuickRep1;
    report::Report QuickRep3;
    // The reception list's rows; ordered by the caller.
    db::Query Query2;

private:
    TData1 &d;
};
