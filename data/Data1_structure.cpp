// The teaching structure: levels, classes, subjects, teaching assignments, rooms, posts.
#include "data/Data1.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Each block binds a dataset with table before link, lookup and calculated add to it. Several
// datasets name the same stored table: classes, Classes2, classes3 and ClassesG all sit on
// Classes, so a change of a stored column has to be followed in every block that uses it.
void TData1::setUpStructure()
{
    const QString mat = s("Mat");
    const QString niv = s("Niv");
    const QString numMat = s("NumMat");
    const QString nomAr = s("NomAr");

    // Two cursors over the levels: the pupil side and the class side.
    for (auto [levels, name] : {std::pair{&Divs, "Divs"}, std::pair{&Divs2, "Divs2"}}) {
        table(*levels, s(name), s("Divs"));
        levels->setIndexName(s("m"));
        // These are the names levelTotals writes, the stems R, E, P, D and T each followed by T. A
        // name dropped here would leave that loop asking for a field the levels do not have.
        calculated(*levels, {s("RT:S"), s("ET:S"), s("PT:S"), s("DT:S"), s("TT:S")});
    }

    table(classes, s("classes"), s("Classes"), s("Niv;NumClass"));
    // The classes follow the level current in Divs, and classesNewRecord takes Niv from that same
    // row.
    link(classes, S_Divs, niv);
    lookup(classes, s("NomLangue"), s("Langue"), matieres, numMat, nomAr);
    // The names made here, such as NomChef and PreNomChef, are built again in classesCalcFields,
    // which joins them into ChefClass. A stem changed in one place must change in the other.
    for (const char *who : {"Chef", "Adjoin", "Adjoin2"}) {
        lookup(classes, s("Nom") + s(who), s(who), ElevesTous, mat, s("Nom"));
        lookup(classes, s("PreNom") + s(who), s(who), ElevesTous, mat, s("Prenom"));
    }
    lookup(classes, s("NomProf"), s("prof"), Pers, mat, s("Nom"));
    lookup(classes, s("PrenomProf"), s("prof"), Pers, mat, s("Prenom"));
    // NomPrenom is calculated on Pers.
    lookup(classes, s("nomPrenomProf"), s("prof"), Pers, mat, s("NomPrenom"),
           db::FieldType::Alpha, 40);
    lookup(classes, s("N_DesClass"), s("NgI"), Pers, mat, s("N_DesClass"));
    calculated(classes, {s("Class:A10"), s("TOTAL:I"), s("TotalF:I"), s("Totalg:I"),
                         s("ChefClass:A40"), s("AdjoinClass:A40"), s("AdjoinClass2:A40"),
                         s("ts1:S"), s("ts2:S"), s("ts3:S"), s("Groupe:S")});

    table(Classes2, s("Classes2"), s("Classes"), s("Niv;Numclass"));
    // Tied to the second cursor, so moving through Divs2 leaves the classes shown under Divs where
    // they are.
    link(Classes2, S_Divs2, niv);
    lookup(Classes2, s("NomLangue"), s("Langue"), matieres, numMat, nomAr);
    calculated(Classes2, {s("Class:A10"), s("TOTAL:I"), s("TotalFr:I"), s("TotalAn:I")});

    // Gets no link to a level here, unlike classes and Classes2. The timetable view XTmp1 takes
    // its class from this cursor.
    table(classes3, s("classes3"), s("Classes"), s("Niv;Numclass"));
    lookup(classes3, s("NomProf"), s("prof"), Pers, mat, s("Nom"));
    lookup(classes3, s("PrenomProf"), s("prof"), Pers, mat, s("Prenom"));
    // TOTAL comes from the boarding counts and Total2 from the age bands, so the two differ when
    // the stored counts do not agree.
    calculated(classes3, {s("Class:A10"), s("TOTAL:I"), s("TotalFr:I"), s("TotalAn:I"),
                          s("Min:I"), s("A10:I"), s("A11:I"), s("A12:I"), s("A13:I"),
                          s("A14:I"), s("A15:I"), s("A16:I"), s("A17:I"), s("Max:I"),
                          s("Totalg:I"), s("Totalf:I"), s("Total2:I")});

    // Keeps the full layout of Classes; never opened by the module.
    table(ClassesG, s("ClassesG"), s("Classes"), s("Niv;Numclass;Groupe"));
    calculated(ClassesG, {s("Class:A10")});

    table(matieres, s("matieres"), s("Matieres"), s("NO;NumMat"));
    // Level 2, for example, gives Div2, the Div of the Divs2 row whose Niv equals the subject's
    // Niv2.
    for (int level = 1; level <= 4; ++level) {
        const QString n = QString::number(level);
        lookup(matieres, s("Div") + n, s("Niv") + n, Divs2, niv, s("Div"));
    }
    lookup(matieres, s("NomResp"), s("resp"), Pers, mat, s("NomPrenom"), db::FieldType::Alpha,
           40);
    calculated(matieres, {s("SMaxNet:N"), s("R_total:N"), s("MaxNet:N")});
    table(Matieres2, s("Matieres2"), s("Matieres"), numMat);
    calculated(Matieres2, {s("MmA2:N")});
    table(Matieres3, s("Matieres3"), s("Matieres"), numMat);
    // Shows the subjects unfiltered, whatever filter text the dataset may carry.
    Matieres3.setFiltered(false);
    table(Matieres00, s("Matieres00"), s("Matieres"), s("NumMat;Order"));

    // Teaching assignments: of the teacher current in Query200, the subject's pool, the
    // current class's teachers, and the grade-entry chain.
    table(affects, s("affects"), s("Affect"), s("NumProf;Niv;NumClass;NumMat;Order;Groupe"));
    link(affects, S_Query200, s("mat"));
    table(affects2, s("affects2"), s("Affect2"), s("NumMat;Order;Niv;NumClass;Groupe"));
    // Both keys are matched, so two subject rows with the same NumMat but another Order keep
    // separate pools.
    link(affects2, S_matieres, s("NumMat;ORDER"));
    for (db::Table *assignments : {&affects, &affects2}) {
        // Groupe is not part of the key, so every group of a class gets the same count. The calc
        // handlers then copy Nomb into Nombre.
        lookup(*assignments, s("Nomb"), s("Niv;NumClass"), ClassCount, s("Niv;NumClass"),
               s("Nombre"), db::FieldType::Long);
        calculated(*assignments, {s("Class:A10"), s("Nombre:I")});
    }
    table(affectsCEM, s("affectsCEM"), s("Affect"), s("Niv;Numclass"));
    link(affectsCEM, S_classes, s("Niv;Numclass"));
    lookup(affectsCEM, s("Nom"), s("NumProf"), Personnels, mat, s("Nom"));
    lookup(affectsCEM, s("PreNom"), s("NumProf"), Personnels, mat, s("PreNom"));
    lookup(affectsCEM, s("Matiere"), numMat, matieres, numMat, nomAr);
    table(Affects00, s("Affects00"), s("Affect"), s("NumProf"));
    link(Affects00, S_Personns00, mat);
    table(Affects00CEM, s("Affects00CEM"), s("Affect"), s("NumProf"));
    // Duty rows (level 1000 and above) are not classes.
    for (db::Table *assignments : {&affectsCEM, &Affects00, &Affects00CEM}) {
        // Niv 89 passes and 90 does not, so the duty rows drop out here. The dataset affects gets
        // no such filter and shows a duty word in place of the class.
        assignments->setFilter(s("Niv<90"));
        calculated(*assignments, {s("Class:A10")});
    }
    // Keep the layouts of the two assignment tables.
    table(Q7, s("Q7"), s("Affect"));
    table(Q9, s("Q9"), s("Affect2"));
    // Pickers: what is changed through them is never written back.
    for (db::Dataset *picker : {static_cast<db::Dataset *>(&Matieres00),
                                static_cast<db::Dataset *>(&Personns00),
                                static_cast<db::Dataset *>(&Affects00),
                                static_cast<db::Dataset *>(&Affects00CEM),
                                static_cast<db::Dataset *>(&Q7)})
        picker->setCachedUpdates(true);

    table(salles, s("salles"), s("Salles"), s("Numsall"));
    // The word for pupil belongs to the display only; Capas itself stays a number that can be
    // calculated with.
    salles.field(s("Capas")).displayFormat = s("00 تلميذ");
    table(Etablis, s("Etablis"), s("Etablis"));
    // E0 to E6 are sums of stored pairs such as E0F and E0G. EtablisCalcFields builds these names
    // from the year number, so the list and its loop must cover the same years.
    calculated(Etablis, {s("ts1:I"), s("Ts2:I"), s("E0:S"), s("E1:S"), s("E2:S"), s("E3:S"),
                         s("E4:S"), s("E5:S"), s("E6:S"), s("GT:S"), s("ET:S"), s("ETF:S"),
                         s("ETG:S")});
    table(Foncs, s("Foncs"), s("Fonc"));
    table(Sub_Divs, s("Sub_Divs"), s("Sub_Divs"), niv);
    table(Langues, s("Langues"), s("Langues"), niv);
    // Langues shows the rows of the sub-level current in Sub_Divs, matched on Niv.
    link(Langues, S_Sub_Divs, niv);
}
