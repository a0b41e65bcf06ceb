/*
 * Judges typed marks and picks the remark for an average, using only the arguments and no kept
 * state. checkMark() gives a verdict that markMessage() turns into text, and automaticRemark()
 * chooses its row through lastDistinction().
 */
#include "data/GradeLineRules.h"

#include <cmath>

namespace data {

MarkCheck checkMark(MarkKind kind, const Value &value, int subject, int schoolYear,
                    int nextYear)
{
    const double mark = num(value);
    // Not a number at all: every comparison below would be false.
    if (!std::isfinite(mark))
        return MarkCheck::OutOfRange;
    if (kind == MarkKind::SecondTest && schoolYear != 2005 && nextYear != 2006) {
        if (mark == 0)
            return MarkCheck::Ignored;
        if (!isSecondTestSubject(subject))
            return MarkCheck::NoSecondTest;
    }
    if (mark < 0 || mark > 20)
        return MarkCheck::OutOfRange;
    return MarkCheck::Accepted;
}

QString markMessage([[maybe_unused]] MarkKind kind, MarkCheck check)
{
    switch (check) {
    case MarkCheck::OutOfRange:
        // One text for every mark, the exam's included.
        return QStringLiteral("العلامة يجب أن تكون محصورة بين 0 و 20");
    case MarkCheck::NoSecondTest:
        return QStringLiteral("هذه المادة لا تحتمل فرض ثاني");
    case MarkCheck::Ignored:
    case MarkCheck::Accepted:
        break;
    }
    return {};
}

const Distinction *lastDistinction(double average, const std::vector<Distinction> &rows)
{
    const Distinction *found = nullptr;
    // No early exit: with ranges 10 to 12 and 12 to 14, an average of 12 takes the second. The
    // result points into rows.
    for (const Distinction &row : rows) {
        if (row.from <= average && average <= row.to)
            found = &row;
    }
    return found;
}

std::optional<int> automaticRemark(const Value &termAverage,
                                   const std::vector<Distinction> &rows)
{
    const double average = num(termAverage);
    if (average < 0)
        return std::nullopt;
    if (const Distinction *row = lastDistinction(average, rows))
        return row->remark;
    return std::nullopt;
}

} // namespace data
