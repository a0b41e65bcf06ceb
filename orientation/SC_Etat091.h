#pragma once

#include "platform/db/Query.h"
#include "platform/report/Report.h"

namespace orientation::minutes {
struct Grid;
} // namespace orientation::minutes

// The minutes of the fourth-year teachers' council, four pages: QuickRep1 the cover, QuickRep2
// the pupils with their averages, wishes and decisions (the data module's NootesOr as the
// caller orders it), QuickRep3 the distribution table (its cells A0..D10 filled by the caller,
// two blanks otherwise) and QuickRep4 the attendance list (Members: the council rows of
// PvAdmiss with each member's name and post).
class TSC_Etat091
{
public:
    TSC_Etat091();
    ~TSC_Etat091();
    TSC_Etat091(const TSC_Etat091 &) = delete;
    TSC_Etat091 &operator=(const TSC_Etat091 &) = delete;

    // The distribution table of page 3 from the minutes' grid; its last row holds the pupils
    // present.
    void fillStatistics(const orientation::minutes::Grid &grid);
    // Page 2 without the final decision and the receiving school.
    void blankDecisions();

    db::Query Members;
    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;
    report::Report QuickRep4;

private:
    void buildCover();
    void buildPupils();
    void buildStatistics();
    void buildAttendance();
};
