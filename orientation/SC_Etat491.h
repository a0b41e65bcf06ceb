#pragma once

#include "platform/report/Report.h"

// The convocations to the practical exams: A4 portrait, one convocation of half a page per
// row, so two per sheet. QuickRep1 prints physical education over the data module's
// ElevesTous (centre "c1", hour "c3"); QuickRep2 prints plastic arts or music over Table1
// (centre "t1", hour "t3", the subject "t2"). Both print the print date IMP.DateImp as the
// exam date, and the rows as the caller filters and orders them.
class TSC_Etat491
{
public:
    TSC_Etat491();

    report::Report QuickRep1;
    report::Report QuickRep2;
};
