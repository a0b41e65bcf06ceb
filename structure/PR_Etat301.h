#pragma once

#include "platform/report/Report.h"

// The teachers' service sheet of the general report (QuickRep1: A3 landscape, or A4
// landscape for the A4 form) and the pedagogical distribution (QuickRep2, A4 portrait):
// a page per subject of the data module's subject list, its teachers from Query200.
class TPR_Etat301
{
public:
    explicit TPR_Etat301(bool a3);

    report::Report QuickRep1;
    report::Report QuickRep2;

private:
    void buildService(bool a3);
    void buildDistribution();
};
