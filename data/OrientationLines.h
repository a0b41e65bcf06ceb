#pragma once

#include "data/GradeLine.h"
#include "data/GradeLineZeros.h"

namespace db {
class Dataset;
} // namespace db

// The grade lines of the orientation datasets (the second data module's lines of the current
// fourth-year pupil and the follow-up card's lines): the data module's grade formula with the
// options of those datasets.
namespace data {

// Where these datasets depart from the data module's own lines: the second test never counts
// for Tamazight (120); no continuous part before 2018; a make-up mark replaces the yearly
// average whenever it is above 0, even when lower; the weighted yearly value from the final
// average only; the orientation averages always set; no mark texts, stored product or name.
GradeLineOptions orientationDatasetOptions();
// And a computed 0 shows as 0: a continuous part of 0, the average before the make-up exam
// when there is no yearly average.
ZeroDisplay orientationDatasetZeros();

// A line's term, annual and orientation averages and stream values. Whether the pupil is exempt
// from physical education plays no part here: an exempt term is told by its remark code.
GradeLineResult orientationLine(GradeLineInput line);

// The calculated-fields rule of such a dataset: reads the current row and the school year
// (Ann1 of the school record) and sets Class, cm1..cm3, Mm1..Mm3, C13, C23, C33, MCF1..MCF3,
// MmA0, MmA, MACF, MC2, MC, ML2, MS2, ML, MS where the dataset has them.
void orientationLineCalcFields(db::Dataset &lines);

} // namespace data
