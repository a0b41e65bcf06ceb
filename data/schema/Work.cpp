#include "data/schema/Build.h"

#include <QByteArray>

namespace schema::detail {

namespace {

const char *const importFields =
    "n_secur A20, n_secur2 N, Niv A20, FIL A40, NumClass S, Class A20, Nom A20,"
    "Prenom A20, Dtness D, Lieuness A20, Sex A20, Sys A20";

const char *const qnlLigneFields =
    "Dt D, Num S, Niv S, NumClass S, Nom A30, PreNom A30, NL +, Mat A7, Class A10,"
    "DateAbs D, Dure A10, Avis A30, Obs A80, Cose A20, sys S";

} // namespace

QList<Layout> workLayouts()
{
    const QByteArray elv = QByteArray(importFields) + ", Madm7 N";
    const QByteArray elv2 = QByteArray(importFields) + ", adresse A200";
    return {
        // Free rooms per hour and day (not the teacher's view of the timetable).
        define("XTmp2", Home::Data, "h", "h S, S{1-8} A250"),
        // Timetable cards of the general report.
        define("XTmp3", Home::Data, "Num",
               "Num +, J S, ProfMat I, NumMat S, NumSall A20, NIv S, NumClass S,"
               "S{1-8} A40, S09 A40, S10 A40, S11 A40, M{1-8} A40, M09 A40, M10 A40, M11 A40,"
               "Groupe S",
               {{"d1", "ProfMat;J"},
                {"d2", "NumMat;ProfMat;J"},
                {"d3", "NumSall;J"},
                {"d4", "NIv;NumClass;Groupe;J"},
                {"d5", "NIv;NumClass;J"}}),
        // Monthly pupil movement by regime.
        define("eleve", Home::Data, "Mois",
               "Mois S, EInit I, EEntrees I, ESorties I, DIInit I, DIEntrees I, DISorties I,"
               "IInit I, IEntrees I, ISorties I"),
        define("servs1", Home::Data, "Nummat;N",
               "Nummat S, N +, Mat I, Nom A60, Prenom A60"),
        define("servs2", Home::Data, "N;Niv;Numclass;Groupe",
               "N +, Niv S, Numclass S, Groupe S, Class A60, TOTAL S"),
        define("servs3", Home::Data, "N;NumSall", "N +, NumSall A20, tp S"),
        // Staff list print (the A3 sheet names the birth-date kind Nss).
        define("Padmin", Home::Data, "Num",
               "Num +, Ordr S, NCL A10, Nom A30, Prenom A30, Datenet A20, Maxdip A60,"
               "Fonc A60, Position1 A60, Dpos D, Drecrut D, AnnNet A4, Ness A1, DtNet D, Nss A1",
               {{"mm", "Num", Desc}}),
        // Monthly absence statements.
        define("AbsMois", Home::Data, "Niv;NumClass;Nom;PreNom;DateAbs;DateFin",
               "Niv S, NumClass S, Nom A30, PreNom A30, DateAbs D, DateFin D, Mat A7,"
               "Class A10, Dure I, Avis A20, OBS A200, Jours I"),
        define("AbsMois2", Home::Data, "Mat;nl",
               "Mat I, nl +, Nom A30, Prenom A30, Debut D, Fin D, Dure S, Type A30,"
               "Justif A30, Dicision A30"),
        define("AbsTaux", Home::Data, "Mois",
               "Mois S, T N, PT N, P{1-3} N, ET N, E{1-3} N, VT N, TE N, V1 N"),
        // Disciplinary council.
        define("ConsDecip", Home::Data, "Cdate;N",
               "N +, Cdate D, Mat A10, Niv S, Numclass S, Obs{1-4} M"),
        // Marks imported from the ministry's sheets.
        define("AMATI1", Home::Data, "Class", "Class A20, N_Mat A20"),
        define("AMATI2", Home::Data, "N_SECUR",
               "N_SECUR A20, A N, B N, D N, C N, OBS A40, N_Mat A20, Class A20, i S"),
        // The daily report, one row per date.
        define("QUENIL", Home::Data, "Dt", "Dt D, Num S, Obs{1-10} A255, M{1-7} A255"),
        define("Qnl_Ligne", Home::Work, "Dt;Num;Niv;NumClass;Nom;PreNom;NL", qnlLigneFields),
        define("Qnl_Pers", Home::Work, "MAT;Tp",
               "MAT I, Tp A1, Nom A30, Prenom A30, C{1-8} A10, Type A20, Obs A30, Dure A10,"
               "Unit A10, Matiere A40, C09 A10, C10 A10, C11 A10"),
        // The data folder keeps a copy of the daily report's lines, cleared at year end.
        define("Qnl_Ligne", Home::Data, "Dt;Num;Niv;NumClass;Nom;PreNom;NL", qnlLigneFields),
        // Photo sheet print.
        define("PH", Home::Work, "N",
               "N +, N{1-5} S, Nom{1-5} A60, Class{1-5} A10, Note{1-5} N, Mat{1-5} A7"),
        // Distinctions of a term counted per level, for the results statistics print.
        define("StatIjaza", Home::Work, "N", "N S, Niv S, Label A10, Ijaza{1-7} I"),
        // Pupil-list import.
        define("ELV", Home::Install, "", elv.constData()),
        define("ELV2", Home::Install, "", elv2.constData()),
    };
}

} // namespace schema::detail
