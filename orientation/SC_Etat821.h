#pragma once

#include "platform/report/Report.h"

namespace orientation::examstats {
struct Statistic;
} // namespace orientation::examstats

// The statistics of the certificate exam, one page each: QuickRep1..QuickRep5 are the tables
// 1 to 5. Their cells and pies are filled from the counts before the page is shown.
class TSC_Etat821
{
public:
    TSC_Etat821();
    TSC_Etat821(const TSC_Etat821 &) = delete;
    TSC_Etat821 &operator=(const TSC_Etat821 &) = delete;

    // The page of table number (1..5).
    report::Report &page(int number);
    // Counts the table in the data module's database and fills its page; a failing count
    // throws db::Error and leaves the page as it was.
    void prepare(int number);
    // Fills the page of the statistic's table with its figures.
    void fill(const orientation::examstats::Statistic &statistic);

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;
    report::Report QuickRep4;
    report::Report QuickRep5;
};

namespace orientation {

// N93Click, N94Click, N90Click, N96Click, N113Click: the data module neutral, the table
// counted and previewed.
void printExamStatistic(int number);

} // namespace orientation
