#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace report {
class Report;
} // namespace report

// The report forms the pupil prints preview, given by the code that builds each one: a page
// of a form is named "TSC_Etat011.QuickRep3". The print dialog and the pupil file create one
// for each print and release it after the preview; a print whose form is not given is not
// offered.
namespace pupils {

// What the caller hands a form when it creates it. "marker": the class list's sex
// separator, the code of the class's last girl ("0": none).
using ReportOptions = QVariantMap;
using ReportMaker = std::function<std::unique_ptr<report::Report>(const ReportOptions &)>;

void giveReportForm(const QString &page, ReportMaker maker);
void takeReportForm(const QString &page);
bool hasReportForm(const QString &page);
// Null when the page is not given.
std::unique_ptr<report::Report> makeReportForm(const QString &page,
                                               const ReportOptions &options = {});

} // namespace pupils
