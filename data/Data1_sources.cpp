// One data source per dataset that windows or detail datasets watch.
#include "data/Data1.h"

// Puts a dataset behind each data source through source(), so that controls and linked details
// follow that dataset's current row. Two cursors on one table, such as Observ and Observ2, have a
// source each and move independently. Four sources pass false for auto-edit; the others take the
// default of source(). Some of these datasets are also read at their current row by the staff
// rules, so moving them affects more than the window that shows them.
void TData1::setUpSources()
{
    // Pupils, grades and their code tables.
    source(S_Eleves, eleves);
    source(S_ElevesTous, ElevesTous);
    source(S_Eleves7, Eleves7);
    // Admissions and departures are edited only on purpose, never by typing into a control.
    source(S_Entrees, Entrees, false);
    source(S_Sorties, Sorties, false);
    source(S_Sortie7, Sortie7);
    source(S_Sante, Sante);
    source(S_Diciplin, Diciplin);
    source(S_AbsEleves, AbsEleves);
    source(S_Avis, Avis);
    source(S_Ages, Ages);
    source(S_Eleve, Eleve);
    source(S_Notes, Notes);
    source(S_Table1, Table1);
    source(S_NotesOr, NootesOr);
    source(S_Note_Lig, Note_Lig);
    source(S_Table2, Table2);
    source(S_BEF, BEF);
    source(S_BEF2, BEF2);
    source(S_Status, Status);
    source(S_Ecoles, Ecoles);
    source(S_Cems, Cems);
    source(S_Pauvre, Pauvre);
    source(S_Observ, Observ);
    source(S_Observ2, Observ2);
    source(S_Decision, Decision);
    source(S_Oriont, Oriont);
    source(S_Titres, Titres);
    source(S_CoofOrio, CoofOrio);
    source(S_Lycees, Lycees);
    source(S_Wilayas, Wilayas);

    // Staff.
    source(S_Personnels, Personnels);
    // The staff details are linked to S_Personnels, so moving Pers leaves them where they are.
    source(S_Pers, Pers);
    source(S_Absences, Absences);
    source(S_AbsPers, AbsPers);
    source(S_Retards, Retards);
    source(S_Rdt, Rdt);
    source(S_Carriere, Carriere);
    source(S_Remuns, Remuns);
    source(S_Rem, Rem);
    source(S_Allocs, Allocs, false);
    source(S_Aloc_Bar, Aloc_Bar, false);
    source(S_Bar_Ech, Bar_Ech);
    source(S_Bar_Notes, Bar_Notes);
    // PersonnelsCalcFields takes the points of the transfer score from the row BoujBar stands on,
    // so a window that moves this cursor changes the scale used by later calculations.
    source(S_BoujBar, BoujBar);
    source(S_Visas, Visas);
    source(S_Choix, Choix);
    source(S_HSup, HSup);
    source(S_Positions, Positions);
    source(S_Charges, charges);

    // Structure, timetable, settings.
    source(S_Divs, Divs);
    source(S_Divs2, Divs2);
    source(S_classes, classes);
    source(S_Classes2, Classes2);
    source(S_classes3, classes3);
    // Query200NewRecord copies Hdut, R_nombre and R_autre from the current row of matieres into a
    // new Query200 row.
    source(S_matieres, matieres);
    source(S_Matieres2, Matieres2);
    source(S_Matieres3, Matieres3);
    source(S_Matieres00, Matieres00);
    source(S_affects, affects);
    source(S_affects2, affects2);
    source(S_affectsCEM, affectsCEM);
    source(S_Affects00, Affects00);
    source(S_salles, salles);
    source(S_Etablis, Etablis);
    source(S_Foncs, Foncs);
    source(S_Sub_Divs, Sub_Divs);
    source(S_Langues, Langues);
    source(S_XTmp1, XTmp1);
    source(S_XTmp2, XTmp2);
    source(S_XTmp3, XTmp3);
    source(S_Societe, Societe);
    source(S_Prefers, Prefers);
    source(S_Conges, Conges);
    source(S_Mat, Mat);

    // Queries.
    source(QSource1, Query1);
    source(QSource3, Query3);
    source(QSource4, Query4);
    source(S_Query200, Query200);
    source(S_Personns00, Personns00);
    source(S_Orio_Des, Orio_Des);
    // TCarrCalcFields turns the annees, mois and jours of each row into aa, mm and jj.
    source(S_TCarr, TCarr);
    source(S_ClassCount, ClassCount);
}
