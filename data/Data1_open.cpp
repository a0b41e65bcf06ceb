// The datasets the start-up opens, and in which order.
#include "data/Data1.h"

#include "platform/db/Error.h"

QList<db::Dataset *> TData1::firstOpenOrder()
{
    // The results sheet before its grade lines: lines opened under a closed sheet would read
    // every line of the school, only to be read again for the current pupil.
    return {&Societe,    &Absences,   &ClassCount, &affects,   &affects2,  &affectsCEM,
            &Ages,       &Bar_Ech,    &Bar_Notes,  &BoujBar,   &Cems,      &charges,
            &Choix,      &classes,    &Classes2,   &classes3,  &Conges,    &CoofOrio,
            &Decision,   &Divs,       &Divs2,      &Ecoles,    &eleves,    &ElevesTous,
            &Entrees,    &Etablis,    &Foncs,      &Lycees,    &Mat,       &matieres,
            &Matieres2,  &Matieres3,  &Notes,      &Note_Lig,  &Observ,    &Observ2,
            &Orio_Des,   &Oriont,     &Pauvre,     &Pers,      &Personnels, &Positions};
}

QList<db::Dataset *> TData1::secondOpenOrder()
{
    return {&Query1, &Query200, &Rem, &Remuns, &Retards, &salles, &Sorties, &Table1, &Titres,
            &BEF};
}

void TData1::openStartupDatasets(const std::function<void()> &step)
{
    const auto opened = [&] {
        if (step)
            step();
    };
    for (db::Dataset *dataset : firstOpenOrder()) {
        dataset->open();
        if (dataset == &eleves)
            eleves.first();
        opened();
    }
    Prefers.close();
    Prefers.open();
    opened();
    for (db::Dataset *dataset : secondOpenOrder()) {
        dataset->open();
        opened();
    }
    try {
        Wilayas.open();
    } catch (const db::Error &) {
        // A data folder made before the provinces existed: start with an empty table.
        Wilayas.createTable(wilayasDefinition());
        Wilayas.open();
    }
    opened();
}
