#pragma once

#include "platform/db/Query.h"
#include "platform/report/Report.h"

// The orientation lists of the fourth year. QuickRep1, the orientation groups: the rows of the
// data module's Table1 as the caller leaves them (the whole level, best first on the chosen
// score), each with its letters and science scores and their positions, the arrow over the
// pair the list is sorted by, and the signature block after the last line. QuickRep2, the
// fourth-year pupils by optional subject: the subject of the data module's matieres as the
// caller filters it, the rows of the form's own eleves as the caller filters them (subject and
// sex), the sex label "SX". QuickRep3, the pupils of one stream (A4 landscape): the stream of
// Oriont's current row, the rows of the data module's NootesOr as the caller filters and
// orders them, with the group score the caller chooses (setStreamScore).
class TSC_Etat121
{
public:
    TSC_Etat121();

    // The scores and positions printed (final: ML, NumL, MS, NumS; preliminary: ML2, NumL2,
    // MS2, NumS2), the orientation named in the title and the arrow over the letters or the
    // science columns.
    void setGroups(bool final, bool letters);
    // The field of the group-score column of QuickRep3: "ML", "MS", or empty for none.
    void setStreamScore(const QString &field);

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;

    // The fourth-year pupils with a results record and their optional subject N_DesisFinal,
    // by name, with the calculated "Class" and "DateNess"; QuickRep2's rows.
    db::Query eleves;

private:
    // The ministry, the directorate (its caption directorateWidth wide) with the province, the
    // school's name and its commune, from the top of band.
    static void ministry(report::Band *band, const QString &directorate, qreal directorateWidth);
    void buildGroups();
    void buildOptional();
    void buildStream();
};

namespace orientation {
// "قائمة التلاميذ حسب شعبة التوجيه" (ParOrioClick): the stream chooser, then the pupils the
// final orientation sends there, by letters score for letters (11), by science score for
// science and technology (12), by the stored admission key otherwise. The filters of Table1,
// Oriont and NootesOr are put back however it ends.
void printStreamPupils();
} // namespace orientation
