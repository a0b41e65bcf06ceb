#include "data/schema/Build.h"

namespace schema::detail {

namespace {

// A pupil's results sheet for the year; the archive keeps the same columns. NbT and NbA hold
// the number of sheets the class and level ranks of the term were taken among at the council,
// so that the count printed beside a rank stays the council's when pupils come and go.
const char *const notesFields =
    "Mat A7, Niv S, NumClass S, Annee A11, Nom A20, Groupe S,"
    "Sm{1-3} N, Smcf{1-3} N, SCoof{1-3} N, SMA N, SSMA N, SMCFA N, SMCFR N, SMR N,"
    "SMT{1-3} N, SMT12 N, M{1-3} N, MA N, MA0 N, ML N, MS N, ML2 N, MS2 N, SCL N, SCS N,"
    "M_BEF N, M_Pass N, PASS N, M3am N, SCoofR N,"
    "N_Ijaza{1-3} S, N_ObsConsProf{1-3} S, N_ObsConseillé{1-3} S, N_DesConsProf S,"
    "N_Lyce S, N_ChoixEleve{1-2} S, N_ChoixCons{1-2} S, N_ChoixFinal S, N_choixT1T2 S,"
    "N_PreOrio S, N_DesisFinal S,"
    "PosT{1-3} S, PosT S, PosA{1-3} S, PosA S, Pos S, Abs{1-3} N,"
    "NumL S, NumS S, NumL2 S, NumS2 S, Cl N, Cs N, Ct N, NbT{1-3} S, NbA{1-3} S";

// A pupil's marks in one subject for the year. A new line counts each term once and has no
// remark; its marks stay empty until they are entered: a 0 would print on the cards and the
// lists, ringed as a low mark, for a subject nobody marked.
const char *const noteLigFields =
    "Mat A7, Niv S, NumClass S, Order S, Matiere S, Annee A11, Enom A30, Eprenom A30,"
    "Groupe S, Ordre I, Profs I, sex A10, Redoublant A5, Coof{1-3} S=1, CoofR S,"
    "A{1-3} N, B{1-3} N, D{1-3} N, C{1-3} N,"
    "Abs1B A10, Abs1D A10, Abs1C A10, Abs2B A10, Abs2D A10, Abs2C A10,"
    "Abs3B A10, Abs3D A10, Abs3C A10,"
    "N_Obs{1-3} S=0, Obs{1-3} A40, M{1-3} N, MA N, MA0 N, MR N, M3am N,"
    "Coof_L S, Coof_S S, P N, Mc2 N, Mc N, Abs{1-3} A10,"
    "Dm{1-3} N, Dm{1-3}T{1-3} N, Ecris{1-3} N, Orale{1-3} N, Outils{1-3} N";

} // namespace

QList<Layout> gradeLayouts()
{
    return {
        define("Notes", Home::Data, "Mat", notesFields,
               {{"SMAG", "Niv;MA", Desc},
                {"SMAC", "Niv;NumClass;MA", Desc},
                {"DX05", "Nom"},
                {"DXMCF3", "Niv;NumClass;M3", Desc},
                {"DXMCF2", "Niv;NumClass;M2", Desc},
                {"DXMCF1", "Niv;NumClass;M1", Desc},
                {"DXMC3", "Niv;M3", Desc},
                {"DXMC2", "Niv;M2", Desc},
                {"DXMC1", "Niv;M1", Desc},
                {"PV", "Niv;M_Pass", Desc},
                {"BEF", "Niv;M_BEF", Desc},
                {"DXT12", "Niv;SMT12", Desc},
                {"DXT123", "Niv;NumClass;SMT12", Desc},
                {"NM", "Niv;NumClass;Nom"},
                {"PSS", "Niv;PASS", Desc},
                {"DX01", "Mat;Niv;NumClass;Annee"},
                {"DX02", "N_ChoixFinal;Mat"},
                {"DX03", "Niv;NumClass;Mat"},
                {"DX04", "NumClass"},
                {"DXML", "ML", Desc},
                {"DXMS", "MS", Desc},
                {"DXML2", "ML2", Desc},
                {"DXMS2", "MS2", Desc}}),
        define("Note_Lig", Home::Data, "Mat;Niv;NumClass;Order;Matiere", noteLigFields,
               {{"45", "Enom;Eprenom;Matiere"},
                {"MmA", "Niv;NumClass;MA", Desc},
                {"Mm3", "Niv;NumClass;M3", Desc},
                {"Mm2", "Niv;NumClass;M2", Desc},
                {"Mm1", "Niv;NumClass;M1", Desc},
                {"DX07", "Mat;Matiere"},
                {"maa", "MA", Desc},
                {"DX05", "Niv;NumClass;Enom;Eprenom"},
                {"DX04", "Niv;NumClass;Mat"},
                {"DX01", "NumClass;Mat;Matiere"},
                {"DX02", "Mat"},
                {"DX03", "Matiere"},
                {"DX06", "Niv;NumClass;Mat;Matiere;Order"},
                {"DX08", "Mat;Niv;NumClass;Matiere;Order", CaseSensitive},
                {"55", "Niv;NumClass;Ordre"}}),
        // Archives of earlier years' results, one row per pupil and year.
        define("ANotes", Home::Data, "Mat;Niv;NumClass;Annee", notesFields),
        define("ANote_Lig", Home::Data, "Mat;Niv;NumClass;Annee;Order;Matiere",
               noteLigFields),
    };
}

} // namespace schema::detail
