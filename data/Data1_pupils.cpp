// The pupil datasets: the class's pupils, every pupil, incoming pupils, admissions and
// departures, and the records that hang from the current pupil.
#include "data/Data1.h"

// Gives each pupil dataset its name, table and sort order, then its link to a master, its lookup
// fields and its calculated fields. The calculated names and the CalcFields handlers form a pair:
// the handlers find their fields by name, so one dropped or renamed here makes the matching
// handler fail on its first row.
void TData1::setUpPupils()
{
    const QString label = QStringLiteral("Label");

    table(eleves, QStringLiteral("eleves"), QStringLiteral("Eleves"),
          QStringLiteral("Niv;NumClass"));
    // Narrows the cursor to the current class, hence an index on the same two columns. Code that
    // needs pupils of other classes goes through ElevesTous.
    link(eleves, S_classes, QStringLiteral("Niv;Numclass"));
    // The arguments read in order: NomSys shows the Label of the Status row whose Num equals this
    // row's Sys.
    lookup(eleves, QStringLiteral("NomSys"), QStringLiteral("Sys"), Status, QStringLiteral("Num"),
           label);
    lookup(eleves, QStringLiteral("NomDernierEts"), QStringLiteral("DernierEts"), Ecoles,
           QStringLiteral("Num"), label);
    lookup(eleves, QStringLiteral("Pauv_Doc"), QStringLiteral("Pauv_cat"), Pauvre,
           QStringLiteral("Num"), QStringLiteral("Doc"));
    lookup(eleves, QStringLiteral("Pauv_CatLabel"), QStringLiteral("Pauv_cat"), Pauvre,
           QStringLiteral("Num"), label);
    lookup(eleves, QStringLiteral("MatChoix"), QStringLiteral("Note1"), Matieres2,
           QStringLiteral("NumMat"), QStringLiteral("NomAr"));
    // Note5 holds a province code here, not a mark. Start-up opens eleves well before Wilayas,
    // which it may first have to create.
    lookup(eleves, QStringLiteral("Wilaya"), QStringLiteral("Note5"), Wilayas,
           QStringLiteral("code"), QStringLiteral("label"));
    // Filled by elevesCalcFields. MoyNote is the sum of Note1 to Note3 divided by 3, so 12, 9 and
    // 15 give 12, and an empty mark still counts in the divisor. NomSys2 is an abbreviation worked
    // out from Sys, whereas in Entrees and Sorties the same name is a lookup on Sys2.
    calculated(eleves, {QStringLiteral("Class:A10"), QStringLiteral("DateNess:A10"),
                        QStringLiteral("MoyNote:N"), QStringLiteral("NomSys2:A3"),
                        QStringLiteral("Photo:A20")});

    // A second cursor over the Eleves table, with no master, so it reaches every pupil whatever
    // class is current.
    table(ElevesTous, QStringLiteral("ElevesTous"), QStringLiteral("Eleves"),
          QStringLiteral("Niv;NumClass;Mat"));
    lookup(ElevesTous, QStringLiteral("NomSys"), QStringLiteral("Sys"), Status,
           QStringLiteral("Num"), label);
    lookup(ElevesTous, QStringLiteral("NomDernierEts"), QStringLiteral("DernierEts"), Ecoles,
           QStringLiteral("Num"), label);
    // No MoyNote or NomSys2: ElevesTousCalcFields writes these three fields only.
    calculated(ElevesTous, {QStringLiteral("Class:A10"), QStringLiteral("DateNess:A10"),
                            QStringLiteral("Photo:A20")});

    table(Eleves7, QStringLiteral("Eleves7"), QStringLiteral("Eleves7"),
          QStringLiteral("Niv;NumClass;Nom;Prenom"));
    lookup(Eleves7, QStringLiteral("NomSys"), QStringLiteral("Sys"), Status,
           QStringLiteral("Num"), label);
    lookup(Eleves7, QStringLiteral("NomDernierEts"), QStringLiteral("DernierEts"), Ecoles,
           QStringLiteral("Num"), label);
    lookup(Eleves7, QStringLiteral("Pauv_CatLabel"), QStringLiteral("Pauv_cat"), Pauvre,
           QStringLiteral("Num"), label);
    // Eleves7CalcFields writes MoyNote only when the three marks add up to more than 0. Class is
    // made without the group.
    calculated(Eleves7, {QStringLiteral("Class:A10"), QStringLiteral("DateNess:A10"),
                         QStringLiteral("MoyNote:N")});

    table(Entrees, QStringLiteral("Entrees"), QStringLiteral("Entrees"),
          QStringLiteral("NumEntree"));
    lookup(Entrees, QStringLiteral("NomDernierEts"), QStringLiteral("DernierEts"), Cems,
           QStringLiteral("Num"), label);
    lookup(Entrees, QStringLiteral("sysnom"), QStringLiteral("sys"), Status,
           QStringLiteral("Num"), label);
    lookup(Entrees, QStringLiteral("NomSys"), QStringLiteral("Sys"), Status,
           QStringLiteral("Num"), label);
    lookup(Entrees, QStringLiteral("NomSys2"), QStringLiteral("Sys2"), Status,
           QStringLiteral("Num"), label);
    // tp is the movement text that EntreesCalcFields derives from Sys0.
    calculated(Entrees, {QStringLiteral("Class:A10"), QStringLiteral("DateNess:A10"),
                         QStringLiteral("tp:A10")});

    table(Sorties, QStringLiteral("Sorties"), QStringLiteral("Sorties"),
          QStringLiteral("NumSortie"));
    lookup(Sorties, QStringLiteral("NomSys"), QStringLiteral("Sys"), Status,
           QStringLiteral("Num"), label);
    lookup(Sorties, QStringLiteral("sysnom"), QStringLiteral("sys"), Status,
           QStringLiteral("Num"), label);
    lookup(Sorties, QStringLiteral("NomSys2"), QStringLiteral("Sys2"), Status,
           QStringLiteral("Num"), label);
    lookup(Sorties, QStringLiteral("NomNewEts"), QStringLiteral("NewEts"), Cems,
           QStringLiteral("Num"), label);
    lookup(Sorties, QStringLiteral("Pauv_Doc"), QStringLiteral("Pauv_cat"), Pauvre,
           QStringLiteral("Num"), QStringLiteral("Doc"));
    lookup(Sorties, QStringLiteral("Pauv_CatLabel"), QStringLiteral("Pauv_cat"), Pauvre,
           QStringLiteral("Num"), label);
    // Must keep the same three fields as Entrees, because SortiesCalcFields hands its rows to
    // EntreesCalcFields.
    calculated(Sorties, {QStringLiteral("Class:A10"), QStringLiteral("DateNess:A10"),
                         QStringLiteral("tp:A10")});

    table(Sortie7, QStringLiteral("Sortie7"), QStringLiteral("Sortie7"));
    lookup(Sortie7, QStringLiteral("NomSys"), QStringLiteral("Sys"), Status,
           QStringLiteral("Num"), label);
    lookup(Sortie7, QStringLiteral("sysnom"), QStringLiteral("sys"), Status,
           QStringLiteral("Num"), label);
    lookup(Sortie7, QStringLiteral("NomNewEts"), QStringLiteral("NewEts"), Cems,
           QStringLiteral("Num"), label);
    lookup(Sortie7, QStringLiteral("Pauv_Doc"), QStringLiteral("Pauv_cat"), Pauvre,
           QStringLiteral("Num"), QStringLiteral("Doc"));
    lookup(Sortie7, QStringLiteral("Pauv_CatLabel"), QStringLiteral("Pauv_cat"), Pauvre,
           QStringLiteral("Num"), label);
    // No tp here, since Sortie7CalcFields makes only the birth date and class texts.
    calculated(Sortie7, {QStringLiteral("Class:A10"), QStringLiteral("DateNess:A10")});

    // movePupilRecords updates a pupil's first health record by Niv, then Annee, which is this
    // order. Change the two together.
    table(Sante, QStringLiteral("Sante"), QStringLiteral("Sante"),
          QStringLiteral("Mat;Niv;Annee"));
    link(Sante, S_Eleves, QStringLiteral("Mat"));
    // The identity columns are looked up under their own names, in ElevesTous rather than eleves,
    // so they don't depend on the class shown.
    for (const char *name : {"Nom", "PreNom", "dtness", "AnnNess", "LieuNess", "Adresse"}) {
        lookup(Sante, QLatin1String(name), QStringLiteral("Mat"), ElevesTous,
               QStringLiteral("Mat"), QLatin1String(name));
    }

    table(Diciplin, QStringLiteral("Diciplin"), QStringLiteral("Diciplin"),
          QStringLiteral("Mat;Niv;Annee;Num"));
    link(Diciplin, S_Eleves, QStringLiteral("Mat"));

    table(AbsEleves, QStringLiteral("AbsEleves"), QStringLiteral("Abs"),
          QStringLiteral("Mat;DateAbs;DateFin"));
    link(AbsEleves, S_Eleves, QStringLiteral("Mat"));
    // Long enough for the longest part-of-day text.
    calculated(AbsEleves, {QStringLiteral("NombreJ:S"), QStringLiteral("TPDes:A15")});

    table(Avis, QStringLiteral("Avis"), QStringLiteral("Avis"), QStringLiteral("Mat;Numabs"));
    // Third level below the pupil: the rows follow the current absence by pupil and absence
    // number, the same pair AbsElevesBeforeDelete uses to remove them.
    link(Avis, S_AbsEleves, QStringLiteral("Mat;Numabs"));

    table(Ages, QStringLiteral("Ages"), QStringLiteral("ages"), QStringLiteral("Niv"));
    Ages.setFiltered(false);
    link(Ages, S_Divs, QStringLiteral("Niv"));
    // AgesCalcFields adds the boys' and girls' columns of each band: Ming 2 and Minf 3 give Min 5,
    // with 2 going to Totalg and 3 to Totalf.
    calculated(Ages, {QStringLiteral("Min:I"), QStringLiteral("A10:I"), QStringLiteral("A11:I"),
                      QStringLiteral("A12:I"), QStringLiteral("A13:I"), QStringLiteral("A14:I"),
                      QStringLiteral("A15:I"), QStringLiteral("A16:I"), QStringLiteral("A17:I"),
                      QStringLiteral("Max:I"), QStringLiteral("Totalg:I"),
                      QStringLiteral("Totalf:I"), QStringLiteral("Total:I")});

    table(Eleve, QStringLiteral("Eleve"), QStringLiteral("eleve"), QStringLiteral("Mois"));
    Eleve.setFiltered(false);
    // EleveCalcFields works these out per regime, then over the three: 40 at the start and 5
    // entries give a Total of 45, and 3 departures a Final of 42. The names in capitals hold the
    // sums over I, DI and E.
    calculated(Eleve, {QStringLiteral("ETotal:I"), QStringLiteral("EFinal:I"),
                       QStringLiteral("DITotal:I"), QStringLiteral("DIFinal:I"),
                       QStringLiteral("ITotal:I"), QStringLiteral("IFinal:I"),
                       QStringLiteral("INIT:I"), QStringLiteral("ENTREES:I"),
                       QStringLiteral("TOTAL:I"), QStringLiteral("SORTIES:I"),
                       QStringLiteral("FINAL:I")});
}
