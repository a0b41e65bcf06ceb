#pragma once

#include "pupils/PupilForms.h"

#include <memory>

namespace report {
class Report;
} // namespace report

// The pupils' index cards, page QuickRep3 of the staff tables form: four columns, for each
// level of Divs each class of `classes` under a heading with its label, then one card per
// pupil of ElevesTous (which the caller makes the detail of `classes`) with his name.
namespace pupils {
std::unique_ptr<report::Report> makeIndexCards(const ReportOptions &options = {});
} // namespace pupils
