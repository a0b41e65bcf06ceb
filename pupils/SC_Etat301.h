#pragma once

#include "platform/report/Report.h"

class TAbsMois1;

// The monthly absences prints over the window's cursors: QuickRep1 the pupils of each class of
// the window's Classes, QuickRep2 the classes of each level of its Divs, or, made with whole,
// every class of the school in one table over its Classes.
class TSC_Etat301
{
public:
    explicit TSC_Etat301(TAbsMois1 &window, bool whole = false);

    report::Report QuickRep1;
    report::Report QuickRep2;
};
