/*
 * Describes a set of the school's tables as data: levels, classes, subjects, teaching assignments,
 * rooms, feeder schools, languages, timetable. structureLayouts() makes one define() call per
 * table, passing its name, where it lives, its key columns, its fields as text and, for some
 * tables, further indexes. Nothing here opens or changes a table; the function keeps no state and
 * hands its caller a new list at each call.
 */
#include "data/schema/Build.h"

namespace schema::detail {

// Key and index columns are joined by semicolons, fields by commas, each field being a name
// followed by its type code. A column named in a key or index must also stand in the same table's
// field list, spelled as that table spells it: Classes and XTmp have Numclass, while Affect and
// Affect2 have NumClass. Braces shorten a numbered run, so P{1-6} stands for P1 to P6.
QList<Layout> structureLayouts()
{
    // The compiler joins neighbouring string literals with nothing between them, so each broken
    // line of a field list has to end with its own comma; without it the last type code of one
    // line would run into the first name of the next. Affect has N at the end of its key, which
    // lets rows agree in teacher, class, subject, order and group and differ in N alone; Affect2
    // has no such column.
    return {
        // Levels, with their head counts and year-end figures.
        define("Divs", Home::Data, "Niv",
               "Niv S, Div S, Label A10, Ncl I, Nel I, G1 I, C1 I, H1 N, G2 I, C2 I, H2 N,"
               "G3 I, C3 I, H3 N, NclE I, NelE I, Ge1 I, Ce1 I, He1 N, Ge2 I, Ce2 I, He2 N,"
               "Ge3 I, Ce3 I, He3 N, Pass I, Redoub I, Renv I, Finich I, Passage L,"
               "TG S, TF S, RG S, RF S, EG S, EF S, PG S, PF S, DG S, DF S, Div1 S, Div2 S",
               {{"m", "Niv", Desc}}),
        define("Classes", Home::Data, "Niv;Numclass;Groupe",
               "Niv S, Numclass S, Groupe S, Class A10,"
               "NgI I, NgDI I, NgE I, NfI I, NfDI I, NfE I, TOTAL I,"
               "GroupFR A10, FrG I, FrF I, TotalFr I, GroupAn A10, AnG I, AnF I, TotalAn I,"
               "Langue I, Chef A7, Adjoin A7, Nombrefr I, Prof I,"
               "Min N, Medium1 N, Medium2 N, Max N,"
               "PassF I, RenvF I, RedoubF I, PassG I, RenvG I, RedoubG I,"
               "Ming I, A{10-17}g I, Maxg I, Minf I, A{10-17}f I, Maxf I,"
               "Adjoin2 A7, Salle A10, Rg S, Rf S, Pg S, Pf S, Dg S, Df S"),
        // One row per subject and sub-order; row 0 stays empty.
        define("Matieres", Home::Data, "NumMat;Order",
               "NO S, NumMat S, Order S, NomAr A40, NomFr A40, P{1-6} N, A{1-4} N,"
               "Moyen N, Poste S, SMaxDu N, SMaxNet N, SReduc N, SRealise N, SPlus N,"
               "Smoins N, Obs A100, R{1-4} N, Langue L, Hdut N, R_fondam S, R_nombre S,"
               "R_autre S, Niv{1-4} S, Activites N, Coof{1-4} S, Coof{1-4}_PL S, Bef A5,"
               "Resp I, Min N, Medium1 N, Medium2 N, Max N, CoofBef S,"
               "R1000 N, R2000 N, R3000 N, R4000 N, R5000 N, R6000 N, R9 N",
               {{"NO_NumMat", "NO;NumMat"},
                {"NumMat", "NumMat"},
                {"NO_NumMat_Order", "NO;NumMat;Order"},
                {"MM", "NumMat", Desc}}),
        // Teaching assignments; levels of 1000 and more are duties.
        define("Affect", Home::Data, "NumProf;Niv;NumClass;NumMat;Order;Groupe;N",
               "NumProf I, Niv S, NumClass I, NumMat I, Order S, Groupe S, N +, Class A10,"
               "Nombre I, Heures N",
               {{"IX_AFFECT", "Niv;NumClass;NumMat"},
                {"new", "Niv;NumClass;Groupe;NumMat"},
                {"cl", "Class"}}),
        // Classes of a subject not yet given to a teacher.
        define("Affect2", Home::Data, "NumMat;Order;Niv;NumClass;Groupe",
               "NumMat I, Order S, Niv S, NumClass I, Groupe S, Nombre I, Heures N, Eface I,"
               "Langue I",
               {{"cl", "Niv;NumClass;Groupe;NumMat"}}),
        define("Salles", Home::Data, "Numsall",
               "Numsall A10, Service A10, Capas I, Type A20"),
        // Feeder primary schools of the school map.
        define("Etablis", Home::Data, "",
               "Num +, Nom A40, Salles S, Cond S, Prep S, A0 S, A1 S, A2 S, A3 S, A41 S,"
               "A42 S, A51 S, A52 S, A61 S, A62 S, Dirdis S, DirNdis S, Ara S, Fra S, Uni S,"
               "Autre S, Direc A30, T{1-3} S, Comm A20, Status A10, Inapt A5, G{0-6} S,"
               "E{0-6}F S, E{0-6}G S"),
        define("Fonc", Home::Data, "Num", "Num +, Nom A40, Poste S"),
        define("Sub_Divs", Home::Data, "Niv", "Niv S, Label A15"),
        define("Langues", Home::Data, "Niv",
               "Niv S, Label A10, NCL N, NEL N, G{1-5} N, C{1-5} N, H{1-5} N, NCLE N, NELE N,"
               "GE{1-5} N, CE{1-5} N, HE{1-5} N"),
        // The timetable, filled by an outside program.
        define("XTmp", Home::Data, "Niv;Numclass;GROUPE;Num;ProfMat",
               "Niv S, Numclass S, GROUPE S, Num S, ProfMat I, NumMat S, NumSall A20, J S,"
               "H S, G S, GNumMat S, GProfMat I, GNumSall A20, Ynummat S, Yprofmat I,"
               "Ynumsall A20, Tp S, Class123 A20",
               {{"m", "NumMat;Num;Niv;Numclass;GROUPE"},
                {"s", "NumSall;Num;Niv;Numclass;GROUPE"},
                {"p", "ProfMat;Num;Niv;Numclass;GROUPE"},
                {"X", "Niv;Numclass;Num;ProfMat"}}),
    };
}

} // namespace schema::detail
