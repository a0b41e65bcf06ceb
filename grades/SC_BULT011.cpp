/*
 * Fixes the ReportCard base to the QuickRep1 page and Term kind.
 */
#include "grades/SC_BULT011.h"

TSC_BULT011::TSC_BULT011(const grades::CardSources &sources)
    : ReportCard(QStringLiteral("QuickRep1"), Kind::Term, sources)
{
}
