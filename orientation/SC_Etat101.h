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
// categories) in percentages, the legend below, filled by the caller.
// QuickRep1, the stream groups: for each stream of Oriont (the caller filters it "Num>10") its
// name, the column titles and its pupils (NootesOr linked to it on the stream, in code order),
// numbered on from one stream to the next; the signature block after the last stream.
class TSC_Etat101
{
public:
    static std::unique_ptr<report::Report> QuickRep1(const pupils::ReportOptions &options = {});
    static std::unique_ptr<report::Report> QuickRep4(const pupils::ReportOptions &options = {});
    static std::unique_ptr<report::Report> QuickRep2(const pupils::ReportOptions &options = {});
    static std::unique_ptr<report::Report> QuickRep3(const pupils::ReportOptions &options = {});
};

namespace orientation {
// The first "قائمة التلاميذ حسب مجموعات التوجيه" (ListeparOrioClick): the fourth-year pupils
// whose final orientation is a stream (above 10), stream by stream; NootesOr and Oriont are
// given back as they were (NootesOr unlinked, "N_ChoixFinal;Mat", "Niv=4").
void printByStream();
} // namespace orientation
