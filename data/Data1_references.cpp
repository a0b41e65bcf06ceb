// The code tables that the pupil and grade screens look their codes up in.
#include "data/Data1.h"

// Declares the code tables on the school database through table() and queues their lookup fields.
// Filtering is switched off after the declaration, because table() switches it on. The lookups
// become fields only when addLookups() runs. wilayasDefinition() stands apart: it returns the
// structure of the Wilayas table, with the same Code key that its cursor is ordered by.
void TData1::setUpReferences()
{
    const QString num = QStringLiteral("Num");

    table(Status, QStringLiteral("Status"), QStringLiteral("status"), num);
    table(Ecoles, QStringLiteral("Ecoles"), QStringLiteral("ecoles"));
    table(Cems, QStringLiteral("Cems"), QStringLiteral("Cem"));
    table(Pauvre, QStringLiteral("Pauvre"), QStringLiteral("Pauvre"), num);
    Pauvre.setFiltered(false);
    table(Observ, QStringLiteral("Observ"), QStringLiteral("Observat"), num);
    // A second cursor on Observat, so it can stand on another row than Observ.
    table(Observ2, QStringLiteral("Observ2"), QStringLiteral("Observat"), num);
    Observ2.setFiltered(false);
    table(Decision, QStringLiteral("Decision"), QStringLiteral("Decision"));
    table(Oriont, QStringLiteral("Oriont"), QStringLiteral("Oriont"), num);
    table(Titres, QStringLiteral("Titres"), QStringLiteral("Titres"),
          QStringLiteral("niv;Num;Du;Au"));
    // A Titres row whose NumObs is 3 shows as OBS the Label of the Observ row whose Num is 3.
    lookup(Titres, QStringLiteral("OBS"), QStringLiteral("NumObs"), Observ, num,
           QStringLiteral("Label"));
    table(CoofOrio, QStringLiteral("CoofOrio"), QStringLiteral("CoofOrio"),
          QStringLiteral("NumMat"));
    lookup(CoofOrio, QStringLiteral("Matiere"), QStringLiteral("NumMat"), Matieres2,
           QStringLiteral("NumMat"), QStringLiteral("NomAr"));
    table(Lycees, QStringLiteral("Lycees"), QStringLiteral("Lycees"), num);
    table(Wilayas, QStringLiteral("Wilayas"), QStringLiteral("Wilayas"),
          QStringLiteral("Code"));
    Wilayas.setFiltered(false);
}

db::TableDef TData1::wilayasDefinition()
{
    db::TableDef def;
    def.name = QStringLiteral("Wilayas");
    def.fields = {{QStringLiteral("Code"), db::FieldType::Short, 0},
                  {QStringLiteral("Label"), db::FieldType::Alpha, 60}};
    db::IndexDef key;
    key.fields = {QStringLiteral("Code")};
    key.primary = true;
    key.unique = true;
    def.indexes = {key};
    return def;
}
