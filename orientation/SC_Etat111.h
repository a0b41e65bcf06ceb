#pragma once

#include "pupils/PupilForms.h"

#include <memory>

namespace report {
class Report;
} // namespace report

// The certificate-exam registration form. Both pages run over the data module's Table1 (the
// results sheets) as the caller leaves it, one page per pupil:
// QuickRep3, the registration request with the pupil's identity, the preparation, handicap
// and optional-subject lines (the options that do not apply crossed out), the doctor's
// aptitude block, the candidate's declaration and the head's certification;
// QuickRep5, the information sheet on the file of the external candidates.
class TSC_Etat111
{
public:
    static std::unique_ptr<report::Report> QuickRep3(const pupils::ReportOptions &options = {});
    static std::unique_ptr<report::Report> QuickRep5(const pupils::ReportOptions &options = {});
};
