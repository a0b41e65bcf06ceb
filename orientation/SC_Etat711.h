#pragma once

#include "platform/report/Report.h"

namespace orientation::comparison {
struct Evaluation;
} // namespace orientation::comparison

// "تقييم نتائج تلاميذ السنة الرابعة متوسط" "بالمقارنة مع ش.ت.م": one A4 page of the school's
// fourth-year results beside the exam's, subject by subject (labels M1..M6, S1..S6, T, A, F,
// G, H, EC, ED, INF), the head count `Total` and the two general averages `MA` and `BF`.
class TSC_Etat711
{
public:
    TSC_Etat711();
    TSC_Etat711(const TSC_Etat711 &) = delete;
    TSC_Etat711 &operator=(const TSC_Etat711 &) = delete;

    // Counts in the data module's database and sets the labels; a failing read throws
    // db::Error.
    void prepare();
    void fill(const orientation::comparison::Evaluation &evaluation);

    report::Report QuickRep1;
};

namespace orientation {

// tab2Click: the data module neutral, the evaluation counted and previewed.
void printExamComparison();

} // namespace orientation
