#pragma once

#include "platform/db/Query.h"
#include "platform/report/Report.h"

// The registers on A4 paper: QuickRep1 the entry register (A3), QuickRep2 the exit register,
// QuickRep4 the cover and QuickRep3 the list of the pupils present on 1 October, over the
// pupils-present query Octobre and the departures query RegSortie.
class TSC_Etat081
{
public:
    TSC_Etat081();

    db::Query Octobre;
    db::Query RegSortie;

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;
    report::Report QuickRep4;
};
