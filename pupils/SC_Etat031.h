#pragma once

#include "platform/report/Report.h"

// The transfer lists and the annual marks statement: QuickRep1 the arrivals (the data
// module's admissions as the admissions window shows them), QuickRep2 the departures (the
// departures as their window shows them), QuickRep3 the annual marks statement of the pupils
// of eleves, one page each, with their grade lines and results sheet.
class TSC_Etat031
{
public:
    TSC_Etat031();

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;

    // Each page laid out alone, for a caller that prints only it.
    static void buildArrivals(report::Report &page);
    static void buildDepartures(report::Report &page);
    static void buildStatement(report::Report &page);
};
