#pragma once

#include "orientation/ExamCandidates.h"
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
// Made whole, it is the A4 candidates' form: the figures page QuickRep4 and the certified list
// QuickRep6 on A4 landscape, and QuickRep1, the candidates with their physical-education
// average and first foreign language.
class TSC_Etat111 : public orientation::candidates::Form
{
public:
    TSC_Etat111();
    ~TSC_Etat111() override;

    report::Report QuickRep1;

    static std::unique_ptr<report::Report> QuickRep3(const pupils::ReportOptions &options = {});
    static std::unique_ptr<report::Report> QuickRep5(const pupils::ReportOptions &options = {});
};
