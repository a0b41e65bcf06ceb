#pragma once

#include "platform/report/Report.h"

// QuickRep1: the registration commitment of an admission (A5). QuickRep2: the transfer
// certificate of a departure, twice side by side on a Letter sheet.
class TSC_Etat051
{
public:
    TSC_Etat051();

    report::Report QuickRep1;
    report::Report QuickRep2;

    static void buildCommitment(report::Report &page);
    static void buildTransferCertificate(report::Report &page);
};
