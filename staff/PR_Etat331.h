#pragma once

#include "platform/db/Query.h"
#include "platform/report/Report.h"

class TData1;

// Lists of the teachers by subject and with a charge: QuickRep1 the teachers of each subject
// of the data module's subjects as they stand (a page each), with their week grid; QuickRep3
// the designations (subject heads or principal
// teachers, with the decision's number and date; no page when nobody is designated),
// QuickRep4 the subject heads by subject, QuickRep5 the principal teacher of every class.
class TPR_Etat331
{
public:
    // classes: the principal teachers' designations (N_DesClass) rather than the subject
    // heads' (N_DesMat).
    TPR_Etat331(TData1 &data, bool classes);

    report::Report QuickRep1;
    report::Report QuickRep3;
    report::Report QuickRep4;
    report::Report QuickRep5;
    db::Query Query1; // subjects and their heads
    db::Query Query2; // every class and its principal teacher
    db::Query Week;   // the timetable rows of the teacher current in Query200

private:
    void buildSubjectList();

    TData1 &d;
};
