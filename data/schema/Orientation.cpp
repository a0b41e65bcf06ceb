#include "data/schema/Build.h"

namespace schema::detail {

QList<Layout> orientationLayouts()
{
    return {
        // Certificate-exam marks, one row per pupil and exam subject.
        define("BEF", Home::Data, "Mat;Order;Matiere",
               "Mat A7, Niv S, NumClass S, Matiere S, Order S, Annee A11, Note N, CoofBef S",
               {{"ORD", "Mat;Order"}}),
        // Members of the admission board, two per row.
        define("PvAdmiss", Home::Data, "N", "N +, Mat1 I, Mat2 I"),
        // Work table of the physical-education lists.
        define("EPS", Home::Data, "N",
               "N +, Num S, NOM A30, PRENOM A30, CLASS A20, ORDRE A20, DTNESS D, LNESS A30"),
        // Work tables of the follow-up of the middle-school years.
        define("Cycles", Home::Data, "Mat;Niv;Trim",
               "Mat A10, Niv S, Trim S, M10 N, M20 N, M30 N, M40 N, M50 N, M60 N, M70 N,"
               "M51 N, M41 N, M80 N, M90 N, M100 N, M110 N, M120 N, MA N, MC2 N, MC N,"
               "Coof_S S, Coof_L S, Ms2 N, Ms N, Ml2 N, Ml N"),
        define("Cycles3", Home::Data, "Mat;NL",
               "Mat A10, NL +, NumMat1 S, NumMat2 S, Mc2L N, McL N, CoofL N, Ml2 N, Ml N,"
               "Mc2S N, McS N, CoofS N, Ms2 N, Ms N"),
    };
}

} // namespace schema::detail
