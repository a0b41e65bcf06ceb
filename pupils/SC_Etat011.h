#pragma once

#include "pupils/PupilForms.h"

#include <memory>

namespace report {
class Report;
} // namespace report

// The class lists and the pupil's absence statement, over the data module's cursors as the
// caller leaves them: QuickRep3 lists the pupils of each class of `classes` (one class per
// page, its head counts in the page footer), QuickRep2 the absences of the one pupil `eleves`
// is filtered to. Made for one print and released after it.
class TSC_Etat011
{
public:
    // Options: "marker", the sex separator: any text but "0" rules the first boy's row when
    // the pupils are ordered by sex (not given: a rule).
    static std::unique_ptr<report::Report> QuickRep3(const pupils::ReportOptions &options = {});
    static std::unique_ptr<report::Report> QuickRep2(const pupils::ReportOptions &options = {});
};

namespace pupils {

// The list page shared by the class list and the group list: the group list's rows are taller
// and its class band fills the page with empty ruled rows up to classListRows.
std::unique_ptr<report::Report> makeClassList(const ReportOptions &options, bool groupList);

// Rows of a group list page, pupils and empty rows together.
constexpr int classListRows = 29;

// The group label of the list heading for a pupils filter: "(أ)", "(ب)" or empty.
QString groupLabel(const QString &pupilsFilter);

} // namespace pupils
