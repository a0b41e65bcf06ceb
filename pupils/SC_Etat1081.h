#pragma once

#include "platform/db/Query.h"
#include "platform/report/Report.h"

// The list of the pupils present on 1 October on A3 paper: QuickRep4 the cover, QuickRep3
// the list, over the pupils-present query Octobre.
class TSC_Etat1081
{
public:
    TSC_Etat1081();

    db::Query Octobre;

    report::Report QuickRep3;
    report::Report QuickRep4;
};
