/*
 * Declares the staff tables: the personal record, the absences, lateness, career, pay and bonus
 * rows that belong to a person, and the scales used to score them. Most of the dependent tables
 * identify their owner by Mat and Nature together and add a number or period to the key, while the
 * overtime tables use MatProf. define builds only fields and indexes, so these links are a
 * convention of the names and the layouts declare no foreign keys. Code that removes or renumbers
 * a person has to deal with the dependent rows itself.
 */
#include "data/schema/Build.h"

namespace schema::detail {

// Each item is expanded completely before the next is read, so Autre{1-3} followed by DAutre{1-3}
// gives three texts and then three dates, not alternating pairs. In allocs the five criteria give
// 60 monthly columns (Abs1 to Inov12) and 20 quarterly ones (Abs_1 to Inov_4), 83 with Mat, Nature
// and Sem; the underscore is what keeps Abs1 and Abs_1 apart. Names such as Disp1-1 in visas have
// no braces and are taken literally, and their hyphen means they must be quoted in SQL.
QList<Layout> staffLayouts()
{
    // Where Num is typed "+", as in Absences or Remuns, the database numbers the rows, and one
    // person can have many. Where the key number is typed S, as Num1 in Choix or Num in bar_ech,
    // Bar_Note and Positions, the caller must supply a value not yet used. allocs and HSup have no
    // counter: their keys allow one row per person and Sem, or per teacher and month, so a second
    // save must update the row. Affect2 already has the greatest text size parseType accepts; A256
    // would end the program when the layouts are built.
    return {
        // Staff: teachers (Nature 1, numbered from 101) and administrative staff (Nature 2).
        define("personns", Home::Data, "Mat",
               "Mat I, Nature S, Nom A60, Prenom A60, Nomfr A60, JF A60, Sex A10, Ness A1,"
               "DtNet D, AnnNet S, LieuNet A60, SF A10, NF S, Natio A10, Adresse A100,"
               "SuiteAd A100, Tel A11, DerEts A40, NCL A5, Profess S, Cadre A60,"
               "Nummat S, Nummat2 S, Respclass L, Respmat L, respmat2 L, N_DesMat A20,"
               "N_DesClass A20, Postcal A20, Drecep A40, Hrecep A40, Jour S, Position1 A20,"
               "Dpos D, Dnomin D, Doff D, Drecrut D, Dposentr D, Nposentr A20, Tposentre S,"
               "Catig S, Class S, Echell S, Dvalid1 D, N_ccp A40, N_Cle A2, N_coop A40,"
               "N_ass A40, N_mic A40, Sn L, SnDu D, SnAu D, Exmstage D, Bem D, Bac D,"
               "Cgp D, Ces D, Cep D, Capm1 D, Capm2 D, StageA A60, StageDu D, StageAu D,"
               "TitreInst A40, DateTitre D, Autre{1-3} A100, DAutre{1-3} D, Maxdip A60,"
               "Note_adm N, Date_adm D, Obs_adm A20, Note_ins N, Date_ins D, Obs_ins A20,"
               "EvalNote N, Dip{1-9} L, Droit L, Titre L, Cadeau L, Punis{1-3} N,"
               "Passe A128, Hplus N, Hmoin N, Realise N, Maxdut N, R_nombre S, R_autre S,"
               "R_fondam S, Affect F, Affect2 A255, Eleve I"),
        // JustifAv and DicisionAv: what the long-absence rule replaced, until the user
        // changes either field (empty when the rule replaced nothing).
        define("Absences", Home::Data, "Mat;Nature;Num",
               "Num +, Mat I, Nature S, Debut D, Fin D, Justif A20, Dicision A20, Type A10,"
               "H{1-8} L, C{1-8} A8, TP S, H09 L, H10 L, H11 L, C09 A8, C10 A8, C11 A8,"
               "Unit A10, Dure A10, JustifAv A20, DicisionAv A20",
               {{"Mat", "Mat"}}),
        define("Retards", Home::Data, "Mat;Nature;Num",
               "Num +, Mat I, Nature S, DRetard D, Dure A10, Unit A10, Justif A20,"
               "Dicision A20, H{1-8} L, C{1-8} A8",
               {{"Mat", "Mat"}}),
        // Career periods.
        define("carriere", Home::Data, "Mat;Nature;Num",
               "Num +, Mat I, Nature S, Etablis A40, Comm A20, NumFonc I, Position A20,"
               "Ddebut D, Dfin D, Annees S, Mois S, Jours S, Obs A200"),
        // Echelon record.
        define("Remuns", Home::Data, "Mat;Nature;Num",
               "Num +, Mat I, Nature S, Cadre A40, Cat A40, Nomin D, Fix D, EENomin L, EEFix L,"
               "EE{1-12} L, E{1-12} D",
               {{"m", "Mat"}}),
        // Performance-bonus marks per month, and per quarter.
        define("allocs", Home::Data, "Mat;Nature;Sem",
               "Mat I, Nature S, Sem S, Abs{1-12} N, Retard{1-12} N, Conf{1-12} N,"
               "Educ{1-12} N, Inov{1-12} N, Abs_{1-4} N, Retard_{1-4} N, Conf_{1-4} N,"
               "Educ_{1-4} N, Inov_{1-4} N"),
        // Scales: bonus criteria per staff nature, transfer scoring, promotions, marks.
        define("AlocBar", Home::Data, "",
               "Nature S, Ponc N, Form N, Inov N, Abs N, Retard N, Conf N, Educ N, P{1-11} N"),
        define("BoujBar", Home::Data, "Num",
               "Num +, Dip{1-9} N, AnsPA N, AnsPP N, PrimStab N, Note N, MarSans N, MarAvec N,"
               "DivAvec N, Pdroit N, Ptitre N, Pcadeau N, Punis{1-3} N, TotalDip N,"
               "AnsPrim N, Droit N, Titre N, Cadeau N"),
        define("bar_ech", Home::Data, "Num",
               "Num S, Dis A40, Min_Annee S, Min_Mois S, Mid_Annee S, Mid_Mois S,"
               "Max_Annee S, Max_Mois S, Mat I"),
        define("Bar_Note", Home::Data, "Num",
               "Num S, Dis A40, Apass_De N, Apass_A N, Pass_De N, Pass_A N, Bien_De N,"
               "Bien_A N, Trebien_De N, Trebien_A N, Excelent_De N, Excelent_A N"),
        // Staff counts by position line (work table).
        define("Positions", Home::Data, "Num",
               "Num S, Label A20, TPG S, TPF S, ESG S, ESF S, ADG S, ADF S"),
        define("Choix", Home::Data, "Mat;Nature;Num1",
               "Mat I, Nature S, Num1 S, Code1 A10, Nom1 A80, Comm1 A40, Num2 S, Code2 A10,"
               "Nom2 A80, Comm2 A40"),
        define("visas", Home::Data, "Mat;Nature;Num",
               "Num +, Mat I, Nature S, Cadre A40,"
               "Nomin1 A10, Dnomin1 D, Nomin2 A10, Dnomin2 D, Fix1 A10, Dfix1 D,"
               "Fix2 A10, Dfix2 D, Sna1 A10, Dsna1 D, Sna2 A10, Dsna2 D, Snr1 A10, Dsnr1 D,"
               "Snr2 A10, Dsnr2 D, Ch1 A10, Dch1 D, Ch2 A10, Dch2 D,"
               "Disp1-1 A10, D1-1 D, Disp1-2 A10, D1-2 D, Disp2-1 A10, D2-1 D,"
               "Disp2-2 A10, D2-2 D, Disp3-1 A10, D3-1 D, Disp3-2 A10, D3-2 D,"
               "Disp4-1 A10, D4-1 D, Disp4-2 A10, D4-2 D, Disp5-1 A10, D5-1 D,"
               "Disp5-2 A10, D5-2 D, Rdisp1 A10, Dr1 D, Rdisp2 A10, Dr2 D,"
               "Autre1 A10, Daut1 D, Autre2 A10, Daut2 D"),
        // Overtime per teacher and month; lost hours are kept alike.
        define("HSup", Home::Data, "MatProf;Mois",
               "MatProf I, Mois S, Sm{1-4} N, Obs A150, M{1-3} N"),
        define("HPerdus", Home::Data, "", "MatProf I, Mois S"),
        define("HPerdus2", Home::Data, "", "MatProf I, Mois S"),
        // The clerks who prepare documents.
        define("charges", Home::Data, "Num", "Num +, Nom A60"),
        define("Rem", Home::Data, "Mat;Nature;Num",
               "Mat I, Nature S, Num +, PDate D, Rem A100, Cause A100"),
        // Tables only opened, or only cleared with a staff member.
        define("Mat", Home::Data, "", "Mat I"),
        define("note_adm", Home::Data, "", "mat I"),
        define("note_ins", Home::Data, "", "mat I"),
        define("punisInt", Home::Data, "", "mat I"),
        define("punisExt", Home::Data, "", "mat I"),
    };
}

} // namespace schema::detail
