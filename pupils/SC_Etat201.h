#pragma once

#include "platform/db/Query.h"
#include "platform/report/Report.h"

// The repeaters' lists and the list by regime, each over the levels (Divs), their classes
// (`classes`) and the pupils of each class (`eleves`) as the caller filters them. QuickRep2
// (model 1) and QuickRep4 (model 2, with last year's annual average of Query2 and this year's
// term averages of the data module's Notes); QuickRep3 by regime, its regime label "QRL100".
class TSC_Etat201
{
public:
    TSC_Etat201();

    // Last year's results of the current pupil of `eleves`; open only when last year's folder
    // exists.
    db::Query Query2;

    report::Report QuickRep2;
    report::Report QuickRep3;
    report::Report QuickRep4;

private:
    void buildRepeaters(report::Report &page, bool averages);
    void buildRegime();
};
