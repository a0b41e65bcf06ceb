#pragma once

#include "platform/db/Query.h"
#include "platform/report/Report.h"

// The whole-school age table: QuickRep3, one row per level of Query1 (highest level first)
// with its percentages, the school's sums of Query2 and the bar chart of the bands.
class TSC_Etat3361
{
public:
    TSC_Etat3361();

    db::Query Query1;
    db::Query Query2;
    report::Report QuickRep3;
};
