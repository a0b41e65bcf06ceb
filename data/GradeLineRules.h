#pragma once

#include "data/GradeLine.h"

#include <QString>

#include <optional>
#include <vector>

// What the grade-entry rules decide while a grade line is edited: whether a typed mark is
// taken, and which term remark an average earns.
namespace data {

enum class MarkKind { Continuous, FirstTest, SecondTest, Exam }; // A, B, D, C

enum class MarkCheck {
    Ignored,     // a zero or empty second test: nothing at all happens
    Accepted,
    OutOfRange,  // below 0 or above 20
    NoSecondTest // a second test typed on a subject that has none
};

// schoolYear and nextYear are Societe.Ann1 and Ann2: the year that starts in 2005 lets any
// subject take a second test and checks every value.
MarkCheck checkMark(MarkKind kind, const Value &value, int subject, int schoolYear,
                    int nextYear);
// The message shown for a refused mark (empty for a mark that is taken or ignored).
QString markMessage(MarkKind kind, MarkCheck check);

// One row of the distinctions table, in its order Niv;Num;Du;Au.
struct Distinction
{
    int level = 0;
    int number = 0; // Num
    double from = 0; // Du
    double to = 0;   // Au
    int remark = 0;  // NumObs
};

// The last row whose range holds the average (both ends included), or null.
const Distinction *lastDistinction(double average, const std::vector<Distinction> &rows);

// The remark a term earns from its average; empty when no row holds it.
std::optional<int> automaticRemark(const Value &termAverage,
                                   const std::vector<Distinction> &rows);

} // namespace data
