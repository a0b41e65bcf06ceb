#pragma once

#include "grades/ReportCard.h"

// The report card of any term, with teachers' remarks written by hand or their signatures.
class TSC_BULT031 : public grades::ReportCard
{
public:
    explicit TSC_BULT031(const grades::CardSources &sources = grades::cardSources());
};
