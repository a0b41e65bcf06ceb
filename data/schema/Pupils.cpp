/*
 * Builds the layouts of the pupil tables: the pupil record itself, its copies for incoming and
 * leaving pupils, and the tables of absences, notices, health and discipline that refer to a pupil
 * by Mat. One shared field string feeds Eleves and Eleves7 directly, and Sorties and Sortie7
 * through pupilPlus, so a change to it reaches four tables at once. Entrees spells out its own
 * shorter list and has to be changed by hand. Each string is parsed by define when layouts() first
 * runs, and an item it cannot read ends the program there.
 */
#include "data/schema/Build.h"

#include <QByteArray>

namespace schema::detail {

namespace {

// The pupil record. Registrations and departures keep a whole copy of it.
const char *const pupilFields =
    "Mat A7, Ordre I, Num I, n_secur A40, Niv S, NumClass S, Groupe S,"
    "Nom A30, Prenom A30, NomFr A30, PrenomFr A30, Sex A5, Natio A15,"
    "Ness A1, Dtness D, AnnNess S, Lieuness A100, Langue1 A10, Langue2 A10,"
    "Sys S, DernierEts S, Pere A30, CinPere A20, FoncPere A50, Mere A50, FoncMere A50,"
    "Resp A50, CinResp A20, Resp2 A60, Adresse A250, Tel A13,"
    "PrisEnCharge A5, VieParents A5, Andicap A5, FilsEnseg A5, Pauvre A5, Malade A5,"
    "Bourse A5, Redoublant A5, Disponse A10, Maladie A5,"
    "TypeAndicap A30, TypeMalade A30, TypeBourse A30, TauxBourse N,"
    "Pauv_cat S, Pauv_doc A200, ReClass A15, DateEntree D,"
    "NumDosBEF A10, DtDosBEF D, DtBEF D, BEF L, Regle L, Madm7 N, AMA N,"
    "Note{1-5} N, FrereMas S, FrereFim S, Classement S, FrerePrim S, FrereSeco S,"
    "FrereUniv S, Cause A60, Culturel A5, C_W_N A2, FoncFils A60, Disp A60,"
    "ObsEntree A60, AvisEntree A60, NumEntree I, N_6eme A20,"
    "ObsSortie A60, DateSortie D, NumSortie I, AvisSortie A60, Photo A200,"
    "pvr1 N, pvr2 N";

// Gives the shared pupil fields followed by the extra ones. Nothing checks for repeats, so a name
// already in pupilFields must not appear again in more.
QByteArray pupilPlus(const char *more)
{
    // The QByteArray has to come first: a bare pointer plus ',' would be pointer arithmetic,
    // moving 44 characters into the text instead of joining strings.
    return QByteArray(pupilFields) + ',' + more;
}

} // namespace

// Called once, while layouts() builds its list. Editing a layout here changes newly created tables
// only, because createTables skips a table that exists; older data folders gain a new column
// through addColumns.
QList<Layout> pupilLayouts()
{
    // A named local keeps the bytes alive while define reads them through constData(). NL is added
    // here because the key of Sorties pairs it with NumSortie, which comes from the shared fields.
    const QByteArray sorties = pupilPlus(
        "DateAnonce D, NewEts S, Dicip A40, Result A40, ObsEco A200, Sys2 S, Sys0 S, Valid L,"
        "Numclass2 S, NL +");
    // The same extras as for Sorties, less Sys2, Sys0, Numclass2 and NL.
    const QByteArray sortie7 = pupilPlus(
        "DateAnonce D, NewEts S, Dicip A40, Result A40, ObsEco A200, Valid L");
    // Ranges expand without zero padding: H{1-8} gives H1 to H8, so H09, H10 and H11 are written
    // out, as H{9-11} would give H9. A{11-17}g gives seven columns, A11g to A17g.
    return {
        define("Eleves", Home::Data, "Mat", pupilFields,
               {{"DX09", "Niv;NumClass;Pauv_cat;Nom;Prenom"},
                {"ddd", "Niv;NumClass;Ordre"},
                {"DX10", "Niv;Sys;NumClass;Nom;Prenom"},
                {"DX08", "DateEntree;Sys;Nom"},
                {"DX07", "Ordre"},
                {"DX06", "Nom;Prenom"},
                {"DX05", "Num"},
                {"DX04", "Niv;NumClass;Mat"},
                {"DX03", "Niv;Mat"},
                {"DX02", "Niv;NumClass;Sex;Nom"},
                {"DX01", "Niv;NumClass;Nom;Prenom"},
                {"NewIndex", "Niv;NumClass;Sys;Nom;Prenom", Desc},
                {"DX63", "Pauv_cat;Niv;NumClass;Nom;Prenom"}}),
        // Preliminary registrations of incoming first-years.
        // M7 is the order incoming first-years are dealt over the classes: best first.
        define("Eleves7", Home::Data, "Mat", pupilFields,
               {{"M7", "Madm7", Desc},
                {"ClasseNomPrenom", "Niv;NumClass;Nom;Prenom"},
                {"Num", "Num"},
                {"Classe", "Niv;NumClass"},
                {"ClasseMat", "Niv;NumClass;Mat"},
                {"ClasseNom", "Niv;NumClass;Nom"}}),
        // Admissions after the start of the year.
        define("Entrees", Home::Data, "NumEntree;Nl",
               "Mat A7, Num I, Ordre I, Niv S, NumClass S, Nom A30, Prenom A30, Ness A1,"
               "Dtness D, AnnNess S, Lieuness A100, Sex A5, DernierEts S, DateEntree D,"
               "ObsEntree A60, NumEntree I, AvisEntree A60, ObsEco A200, Sys S, Sys2 S,"
               "Sys0 S, Valid L, Nl +, Numclass2 S",
               {{"d1", "DateEntree;NumEntree"}}),
        define("Sorties", Home::Data, "NumSortie;NL", sorties.constData(),
               {{"d1", "DateSortie;NumSortie"}}),
        // Leavers of level 1 kept for their certificates.
        define("Sortie7", Home::Data, "", sortie7.constData()),
        define("Abs", Home::Data, "Mat;Niv;Annee;NumAbs",
               "Mat A7, Niv S, Annee A11, NumAbs +, DateAbs D, DateFin D, Cose A20, ABS A40,"
               "TP S, Dure A40, H{1-8} L, C{1-8} A8,"
               "H09 L, H10 L, H11 L, C09 A8, C10 A8, C11 A8",
               {{"123", "Mat;DateAbs;DateFin"}}),
        // Notices sent for an absence.
        define("Avis", Home::Data, "Mat;Numabs;Num",
               "Mat A7, Annee A11, Numabs I, DateAvis D, Avis A30, Num S, NumAvis A20",
               {{"MatNumabs", "Mat;Numabs"}}),
        define("Sante", Home::Data, "Mat;Niv;Annee", "Mat A7, Niv S, Annee A11, Sante M"),
        define("Diciplin", Home::Data, "Mat;Niv;Annee;Num",
               "Mat A7, Niv S, Annee A11, Num +, DateP D, NomPunis A80, Cose A100"),
        // Age census per level.
        define("ages", Home::Data, "Niv",
               "Niv S, Ming I, A{11-17}g I, Maxg I, Minf I, A{11-17}f I, Maxf I"),
        // Certificate averages: only ever cleared with the pupil.
        define("Cycle", Home::Data, "", "Mat A7"),
    };
}

} // namespace schema::detail
