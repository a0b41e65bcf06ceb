#pragma once

#include "grades/ReportCard.h"

// The report card of term 3, with each subject's annual average and make-up mark.
class TSC_BULT021 : public grades::ReportCard
{
public:
    explicit TSC_BULT021(const grades::CardSources &sources = grades::cardSources());
};
