#include "data/schema/Build.h"

namespace schema::detail {

QList<Layout> codeLayouts()
{
    // Code tables turn the numbers stored elsewhere into words; row 0 stays empty.
    return {
        define("Observat", Home::Data, "Num", "Num S, Label A80"),
        define("Oriont", Home::Data, "Num", "Num S, Label A80"),
        define("Decision", Home::Data, "", "Num S, Label A80"),
        define("Lycees", Home::Data, "Num", "Num S, Label A80"),
        define("status", Home::Data, "Num", "Num S, Label A80"),
        define("Wilayas", Home::Data, "Code", "Code S, Label A60"),
        // Rows 1 and 2 are the term holidays.
        define("Conges", Home::Data, "", "Num +, Du D, Au D, Label A100"),
        define("Titres", Home::Data, "Niv;Num;Du;Au",
               "Num S, Du N, Au N, Label A80, NumObs S, Niv S"),
        define("CoofOrio", Home::Data, "NumMat", "NumMat S, Coof_L S, Coof_S S, Coof_T S"),
        // Primary schools (previous school of a pupil), middle schools, needy categories.
        define("ecoles", Home::Data, "", "Num S, Label A80, Commune A40"),
        define("Cem", Home::Data, "", "Num S, Label A80"),
        define("Pauvre", Home::Data, "Num", "Num S, Label A80, Doc A200"),
    };
}

} // namespace schema::detail
