#pragma once

#include "platform/report/Report.h"

// The orientation lists of the fourth year. QuickRep1, the orientation groups: the rows of the
// data module's Table1 as the caller leaves them (the whole level, best first on the chosen
// score), each with its letters and science scores and their positions, the arrow over the
// pair the list is sorted by, and the signature block after the last line.
class TSC_Etat121
{
public:
    TSC_Etat121();

    // The scores and positions printed (final: ML, NumL, MS, NumS; preliminary: ML2, NumL2,
    // MS2, NumS2), the orientation named in the title and the arrow over the letters or the
    // science columns.
    void setGroups(bool final, bool letters);

    report::Report QuickRep1;

private:
    void buildGroups();
};
