#pragma once

#include "data/GradeLine.h"

// How a computed 0 shows: the data module's own grade lines show some of them blank, other
// views show them as 0. The same formula as computeGradeLine(input, options).
namespace data {

struct ZeroDisplay
{
    // A continuous part (cm1..cm3) of 0 shows blank; off, it shows 0 like any computed part.
    bool blankZeroContinuousPart = true;
    // Without a yearly average the average before the make-up exam (MmA0) is empty; off, 0.
    bool blankYearBeforeMakeUp = true;
};

GradeLineResult computeGradeLine(const GradeLineInput &input, const GradeLineOptions &options,
                                 const ZeroDisplay &zeros);

} // namespace data
