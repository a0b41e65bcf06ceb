#pragma once

#include "platform/db/Query.h"
#include "platform/report/Report.h"

class TData1;

// Lists of the teachers with a charge: QuickRep3 the designations (subject heads or principal
// teachers, with the decision's number and date; no page when nobody is designated),
// QuickRep4 the subject heads by subject, QuickRep5 the principal teacher of every class.
class TPR_Etat331
{
public:
    // classes: the principal teachers' designations (N_DesClass) rather than the subject
    // heads' (N_DesMat).
    TPR_Etat331(TData1 &data, bool classes);

    report::Report QuickRep3;
    report::Report QuickRep4;
    report::Report QuickRep5;
    db::Query Query1; // subjects and their heads
    db::Query Query2; // every class and its principal teacher

private:
    TData1 &d;
};
