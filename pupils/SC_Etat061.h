#pragma once

#include "platform/report/Report.h"

// The notices to the teachers and the movement documents, one pupil a page:
// QuickRep1 the registration notice (admissions), QuickRep2 the striking-off notice
// (departures), both with the teaching assignments of the pupil's class (the data module's
// affectsCEM, linked by the caller to the pupil's level and class); QuickRep3 the exit document
// (departures) and QuickRep4 the entry document (admissions), each twice on the page.
class TSC_Etat061
{
public:
    TSC_Etat061();

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;
    report::Report QuickRep4;

    static void buildNotice(report::Report &page, bool departure);
    static void buildMovementDocument(report::Report &page, bool departure);
};
