#pragma once

#include "pupils/PupilForms.h"

#include <memory>

namespace report {
class Report;
} // namespace report

// The group list: the class list of one group of a class, its rows taller and the page filled
// with empty ruled rows up to 29. Made for one print and released after it.
class TSC_Etat01G1
{
public:
    static std::unique_ptr<report::Report> QuickRep3(const pupils::ReportOptions &options = {});
};
