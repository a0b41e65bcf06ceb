#pragma once

#include "pupils/PupilForms.h"

#include <memory>

namespace report {
class Report;
} // namespace report

// The welfare pages of the needy pupils and orphans form.
// QuickRep4, the orphans by level: for each level of Divs its orphans (the form's query,
// by decreasing pvr1 + pvr2), the level's count and the total; option "tt1" the number of
// pupils of the school printed in the title.
// QuickRep2, the needy pupils: every row of the data module's `eleves` as the caller filters
// and orders it, the category legend with the labels P1..P6 the caller fills.
// QuickRep3, the charts printed with it: pies DBChart1 (needy or not) and DBChart2 (the six
// categories), filled by the caller.
class TSC_Etat101
{
public:
    static std::unique_ptr<report::Report> QuickRep4(const pupils::ReportOptions &options = {});
    static std::unique_ptr<report::Report> QuickRep2(const pupils::ReportOptions &options = {});
    static std::unique_ptr<report::Report> QuickRep3(const pupils::ReportOptions &options = {});
};
