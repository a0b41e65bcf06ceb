// The staff datasets: the staff file and the records that hang from the current staff member.
#include "data/Data1.h"

namespace {

// Declares the staff datasets and the extra fields that the staff rules fill in. Personnels is the
// master: the tables declared through detail() follow its current row by Mat and Nature. Pers is a
// second cursor on the same table, left unlinked, and the lookups of staff names search it rather
// than the master. Each dataset goes through table() before anything else is set on it. Lookups
// are queued here and become fields in addLookups().
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// "Pdip" 1..9 → Pdip1:N ... Pdip9:N
QStringList numbered(const char *stem, int from, int to, const char *type)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << s(stem) + QString::number(i) + QLatin1Char(':') + s(type);
    return list;
}

} // namespace

void TData1::setUpStaff()
{
    const QString mat = s("Mat");
    const QString matNature = s("Mat;Nature");
    const QString num = s("Num");

    table(Personnels, s("Personnels"), s("personns"), s("Profess;Nature;Mat"));
    lookup(Personnels, s("Matiere"), s("Nummat"), Matieres3, s("NumMat"), s("NomAr"));
    lookup(Personnels, s("Matiere2"), s("Nummat2"), Matieres3, s("NumMat"), s("NomAr"));
    lookup(Personnels, s("Fonc"), s("Profess"), Foncs, num, s("Nom"));
    // PersonnelsCalcFields writes these fields by name, so an entry renamed here must be renamed
    // there too. SFnote, Note, catact and dcatact are left unset when there is no figure for them.
    calculated(Personnels,
               QStringList{s("DateNet:A10"), s("EdateNet:A10"), s("dcatact:D"),
                           s("catact:A20"), s("AnsPA:N"), s("AnsPP:N"), s("AnsPrim:N"),
                           s("PrimStab:N"), s("Note:N"), s("Pdroit:N"), s("Ptitre:N"),
                           s("Pcadeau:N")}
                   + numbered("Pdip", 1, 9, "N")
                   + QStringList{s("Total:N"), s("SFnote:N"), s("SfLabel:A40"),
                                 s("BoujVal:A60"), s("Annees1:S"), s("Annees2:S"),
                                 s("Mois1:S"), s("Mois2:S"), s("Jours1:S"), s("Jours2:S"),
                                 s("TAnnees:S"), s("TMois:S"), s("TJours:S"),
                                 s("NomPrenom:A40"), s("Photo1:A20"), s("Photo2:A20")});

    table(Pers, s("Pers"), s("personns"));
    lookup(Pers, s("Matiere"), s("Nummat"), Matieres2, s("NumMat"), s("NomAr"));
    calculated(Pers, {s("NomPrenom:A40"), s("NomPrenom2:A40"), s("Photo1:A20"),
                      s("Photo2:A20")});

    // Details of the current staff member.
    const auto detail = [&](db::Table &dataset, const char *name, const char *tableName,
                            const char *order) {
        // The order passed in begins with the two link fields, Mat then Nature; a third field only
        // orders the rows of one staff member.
        table(dataset, s(name), s(tableName), s(order));
        link(dataset, S_Personnels, matNature);
    };
    detail(Absences, "Absences", "Absences", "Mat;Nature;Num");
    calculated(Absences, {s("Dure:S")});
    // A second cursor on Absences whose Dure is another figure: AbsPersCalcFields uses
    // monthlyAbsenceDays(), AbsencesCalcFields uses staffAbsenceDays().
    detail(AbsPers, "AbsPers", "Absences", "Mat;Nature;Num");
    for (const char *name : {"Nom", "PreNom", "Cadre"})
        lookup(AbsPers, s(name), mat, Pers, mat, s(name));
    lookup(AbsPers, s("Position"), mat, Pers, mat, s("Position1"));
    lookup(AbsPers, s("N_ccp"), mat, Pers, mat, s("N_ccp"));
    calculated(AbsPers, {s("Dure:S")});
    detail(Retards, "Retards", "Retards", "Mat;Nature;Num");
    // Filled only when Justif is a single digit from 1 to 8 and Prefers has a row: with 3 it shows
    // field H3 of Prefers.
    calculated(Retards, {s("Justif2:A10")});
    detail(Rdt, "Rdt", "Retards", "Mat;Nature;Num");
    for (const char *name : {"Nom", "PreNom", "Cadre"})
        lookup(Rdt, s(name), mat, Pers, mat, s(name));
    lookup(Rdt, s("Position"), mat, Pers, mat, s("Position1"));
    calculated(Rdt, {s("Type:A10")});
    detail(Carriere, "Carriere", "carriere", "Mat;Nature;Num");
    lookup(Carriere, s("Fonc"), s("NumFonc"), Foncs, num, s("Nom"));
    // Worked out afresh with today's date at each calculation, while Annees, Mois and Jours are
    // written when Ddebut or Dfin changes.
    calculated(Carriere, {s("Annees2:S"), s("Mois2:S"), s("Jours2:S")});
    detail(Remuns, "Remuns", "Remuns", "Mat;Nature");
    detail(Rem, "Rem", "Rem", "Mat;Nature");
    Rem.setFiltered(false);
    detail(Allocs, "Allocs", "allocs", "Mat;Nature;Sem");
    // The underscore keeps the averages Abs_1 to Abs_4 apart from the monthly marks Abs1 to Abs12
    // that AllocsCalcFields reads. The number is appended to the stem, so "M1" gives M11 to M114
    // and "M2" gives M21 to M214.
    calculated(Allocs, QStringList{s("T:N")} + numbered("T", 1, 6, "N")
                           + numbered("TR", 1, 3, "N") + QStringList{s("S:N")}
                           + numbered("S", 1, 6, "N") + numbered("Abs_", 1, 4, "N")
                           + numbered("Retard_", 1, 4, "N") + numbered("Conf_", 1, 4, "N")
                           + numbered("Educ_", 1, 4, "N") + numbered("Inov_", 1, 4, "N")
                           + numbered("M1", 1, 14, "N") + numbered("M2", 1, 14, "N"));
    detail(Visas, "Visas", "visas", "Mat;Nature;Num");
    detail(Choix, "Choix", "Choix", "Mat;Nature;Num1");
    Choix.setFiltered(false);

    table(Aloc_Bar, s("Aloc_Bar"), s("AlocBar"));
    calculated(Aloc_Bar, {s("TP:N")});
    table(Bar_Ech, s("Bar_Ech"), s("bar_ech"), num);
    table(Bar_Notes, s("Bar_Notes"), s("Bar_Note"), num);
    table(BoujBar, s("BoujBar"), s("BoujBar"), num);
    BoujBar.setFiltered(false);

    table(HSup, s("HSup"), s("HSup"), s("MatProf;Mois"));
    // NumMat must be queued before the Matiere lookup below, which uses it as its key:
    // addLookups() adds the fields in queue order.
    for (const char *name : {"Nom", "Prenom", "NumMat", "HPlus", "Cadre", "Postcal", "N_ccp",
                             "N_Cle"}) {
        lookup(HSup, s(name), s("MatProf"), Pers, mat, s(name));
    }
    // Keyed by the teacher's subject, itself looked up above.
    lookup(HSup, s("Matiere"), s("NumMat"), matieres, s("NumMat"), s("NomAr"));

    table(Positions, s("Positions"), s("Positions"), num);
    Positions.setFiltered(false);
    // Each is the sum of two fields of the row: TPG 3 and TPF 4 give TPT 7.
    calculated(Positions, {s("TPT:S"), s("EST:S"), s("ADT:S")});
    table(charges, s("charges"), s("charges"), num);
    charges.setFiltered(false);
}
