#pragma once

#include "platform/report/Report.h"

// The table of disabled pupils: QuickRep1, whose labels the caller fills: Q1..Q15 the visual
// row, A1..A15 the motor row, T1..T15 their sums (per level 1 to 4 girls, boys, both; then the
// four levels' girls, boys, all), and the charts DBChart1 (visual) and DBChart2 (motor), each
// with the series "إناث", "ذكور" and "المجموع".
class TSC_Etat801
{
public:
    TSC_Etat801();

    report::Report QuickRep1;
};
