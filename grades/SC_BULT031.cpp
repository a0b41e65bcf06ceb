/*
 * Fixes the ReportCard base to the QuickRep1 page and Remarks kind.
 */
#include "grades/SC_BULT031.h"

TSC_BULT031::TSC_BULT031(const grades::CardSources &sources)
    : ReportCard(QStringLiteral("QuickRep1"), Kind::Remarks, sources)
{
}
