/*
 * Sets up the pupils-present query, then lays the list over it and adds a cover, both for A3.
 */
#include "pupils/SC_Etat1081.h"

#include "data/Data1.h"
#include "pupils/RegisterPages.h"

TSC_Etat1081::TSC_Etat1081()
    : Octobre(&Data1->Data)
    , QuickRep3(QStringLiteral("QuickRep3"))
    , QuickRep4(QStringLiteral("QuickRep4"))
{
    using namespace pupils::registers;
    setUpPresentQuery(Octobre);
    layOutPresentList(QuickRep3, Octobre, report::Paper::A3);
    layOutCover(QuickRep4, report::Paper::A3);
}
