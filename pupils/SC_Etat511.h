#pragma once

#include "platform/report/Report.h"

class TConsDecip1;

// "عرض حال مجلس التأديب": page 1 the pupil's file and the facts, page 2 the council's members,
// its conclusion and the head's measures; one section of each per council record shown by the
// window's table, both pages previewed as one document.
class TSC_Etat511
{
public:
    explicit TSC_Etat511(TConsDecip1 &window);

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::CompositeReport Statement;
};
