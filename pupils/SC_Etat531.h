#pragma once

#include "platform/report/Report.h"

// The age table by class: QuickRep1 walks the levels (Divs) and, under each, the classes of
// the data module's classes3 as the caller links them, with the level's sums and shares, then
// the school's, then the signature.
class TSC_Etat531
{
public:
    TSC_Etat531();

    report::Report QuickRep1;
};
