#pragma once

#include "platform/report/Report.h"

class TStat71;

// The evolution statistics of TStat71: QuickRep1 the first-year classes against the admission
// average (the caller fills the term label "Trim"), QuickRep2 the repeaters of every level
// against last year's average, a page per level.
class TSC_Etat811
{
public:
    explicit TSC_Etat811(TStat71 &window);

    report::Report QuickRep1;
    report::Report QuickRep2;

private:
    void buildFirstYear();
    void buildRepeaters();
    TStat71 &m_window;
};
