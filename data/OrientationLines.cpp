#include "data/OrientationLines.h"

#include "data/Data1.h"
#include "data/GradeLineFields.h"

namespace data {

namespace {

int schoolYearOfRecord()
{
    if (!Data1)
        return 0;
    db::Table &school = Data1->Societe;
    if (!school.isActive() || school.isEmpty())
        return 0;
    return int(school.field(QStringLiteral("Ann1")).asInteger());
}

} // namespace

GradeLineOptions orientationDatasetOptions()
{
    GradeLineOptions o = GradeLineOptions::orientationCounts();
    // The weighted exam parts C13..C33 are kept with the mark texts (never shown here).
    o.markTexts = true;
    return o;
}

ZeroDisplay orientationDatasetZeros()
{
    ZeroDisplay zeros;
    zeros.blankZeroContinuousPart = false;
    zeros.blankYearBeforeMakeUp = false;
    return zeros;
}

GradeLineResult orientationLine(GradeLineInput line)
{
    line.pupilExempt = false;
    return computeGradeLine(line, orientationDatasetOptions(), orientationDatasetZeros());
}

void orientationLineCalcFields(db::Dataset &lines)
{
    // The mark texts, stored product and name are not fields of these datasets.
    writeLine(lines, orientationLine(lineInput(lines, schoolYearOfRecord())),
              QStringLiteral("MACF"));
}

} // namespace data
