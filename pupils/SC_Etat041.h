#pragma once

#include "platform/report/Report.h"

// The transfer card, in two parts: the school of origin's and the receiving school's. Its
// departure copy (QuickRep1, over the departures) fills the first part, its admission copy
// (QuickRep2, over the admissions) the second; the other part is left to be filled by hand.
class TSC_Etat041
{
public:
    TSC_Etat041();

    report::Report QuickRep1;
    report::Report QuickRep2;

    static void buildTransferCard(report::Report &page, bool departure);
};
