/*
 * Sets up two queries and lays four register pages over them. The pupils-present query feeds both
 * the entry register and the list, the departures query feeds the exit register, and the cover
 * takes no query.
 */
#include "pupils/SC_Etat081.h"

#include "data/Data1.h"
#include "pupils/RegisterPages.h"

TSC_Etat081::TSC_Etat081()
    : Octobre(&Data1->Data)
    , RegSortie(&Data1->Data)
    , QuickRep1(QStringLiteral("QuickRep1"))
    , QuickRep2(QStringLiteral("QuickRep2"))
    , QuickRep3(QStringLiteral("QuickRep3"))
    , QuickRep4(QStringLiteral("QuickRep4"))
{
    using namespace pupils::registers;
    setUpPresentQuery(Octobre);
    // Keeps departures from the day dt onwards, that day included, whose sys0 is 0.
    RegSortie.setSql(QStringLiteral(
        "select d1.DateSortie, d1.Ordre, d1.Sys, d1.Nom, d1.Prenom, d1.DtNess,\n"
        "d1.Ness, d1.AnnNess, d1.LieuNess, d1.NumClass, d1.Niv, d1.Obssortie,\n"
        "d1.DateEntree, d1.NumSortie\n"
        "from Sorties d1\n"
        "where (d1.DateSortie>=:dt)\n"
        "and d1.sys0=0\n"
        "Order By  DateSortie, NumSortie, Sys, Nom"));
    setUpDepartureQuery(RegSortie);
    layOutEntryRegister(QuickRep1, Octobre);
    layOutExitRegister(QuickRep2, RegSortie);
    layOutPresentList(QuickRep3, Octobre, report::Paper::A4);
    layOutCover(QuickRep4, report::Paper::A4);
}
