#pragma once

#include "pupils/PupilForms.h"

#include <memory>

namespace report {
class Report;
} // namespace report

// The wish cards and age tables form. QuickRep2, the wish card: A4 landscape, two blank cards
// side by side, one per row of the data module's Table1 as the caller leaves it, with the
// pupil's identity and the print date. QuickRep3, the age table by level: one page per level
// of the data module's Divs with the sums of its classes' age columns (its level query), the
// shares of the level's total and the bar chart of the bands. Option "levelQuery" false
// leaves the level query closed: the page then prints its headings alone.
class TSC_Etat361
{
public:
    static std::unique_ptr<report::Report> QuickRep2(const pupils::ReportOptions &options = {});
    static std::unique_ptr<report::Report> QuickRep3(const pupils::ReportOptions &options = {});
};
