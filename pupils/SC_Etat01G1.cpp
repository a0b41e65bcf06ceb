/*
 * Builds the group list by asking makeClassList for its group variant.
 */
#include "pupils/SC_Etat01G1.h"

#include "platform/report/Report.h"
#include "pupils/SC_Etat011.h"

std::unique_ptr<report::Report> TSC_Etat01G1::QuickRep3(const pupils::ReportOptions &options)
{
    return pupils::makeClassList(options, true);
}
