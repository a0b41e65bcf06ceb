#pragma once

#include "grades/ReportCard.h"

// The report card of terms 1 and 2.
class TSC_BULT011 : public grades::ReportCard
{
public:
    explicit TSC_BULT011(const grades::CardSources &sources = grades::cardSources());
};
