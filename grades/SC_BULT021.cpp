/*
 * Fixes the ReportCard base to the QuickRep1 page and Annual kind.
 */
#include "grades/SC_BULT021.h"

TSC_BULT021::TSC_BULT021(const grades::CardSources &sources)
    : ReportCard(QStringLiteral("QuickRep1"), Kind::Annual, sources)
{
}
