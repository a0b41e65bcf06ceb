#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

// The orientation side's second data module, over the school database of Data1: the council's
// attendance list PvAdmiss (two members a row, their names and posts looked up in Data1's
// staff) and the current pupil's grade lines with their orientation values. Its lookups point into Data1: a window that needs it makes one for its own life,
// so that it never outlives the data module. The head counts of the minutes,
// the third-year averages of the archives and the follow-up card's work tables are read by
// orientation/MinutesFigures, PreviousYears and FollowUp in one statement or transaction each.
class TDataCalc1
{
public:
    TDataCalc1();
    ~TDataCalc1();
    TDataCalc1(const TDataCalc1 &) = delete;
    TDataCalc1 &operator=(const TDataCalc1 &) = delete;

    // The attendance rows: N (read-only), Mat1, Mat2; lookups Nom1, Nom2, Fonc1, Fonc2,
    // NomMatiere1, NomMatiere2; calculated Poste1, Poste2 (post, two blanks, subject; empty
    // for a number that matches nobody).
    db::Table PvAdmiss;
    db::DataSource S_PvAdmiss;

    // The current pupil's grade lines (detail of Data1's Table1 on Mat;Niv;NumClass), every
    // subject, with the subject's name NomMatiere and the orientation values of the line
    // (MmA, MC2, MC, ML2, ML, MS2, MS ...) calculated.
    db::Table Note_Lig;
    db::DataSource S_Note_Lig;

    // The stream rankings: the fourth-year pupils who passed (decision 1) with letters (11) or
    // science and technology (12) as first wish, best stored stream score M (ML or MS) first,
    // equal scores in code order, a pupil without a score last. Nom, Prenom, N_ChoixFinal,
    // N_Lyce, N_ChoixEleve1, M; lookups ChoixFinal (Orio_Des) and LYCE (Lycees).
    db::Query Lettre;
    db::DataSource S_Lettre;
    db::Query Science;
    db::DataSource S_Science;

    // Stores a pending edit of PvAdmiss. An empty table stays empty: no blank row is added.
    void postPvAdmiss();
};
