#pragma once

#include <QDate>

namespace db {
class Database;
} // namespace db

// The follow-up and guidance card's preparation for the fourth-year pupils: the work tables
// Cycles (a row per pupil and period with his subject averages) and Cycles3 (the four
// orientation-group pairs with their averages, coefficients and products), the orientation
// coefficients of every grade line, and the coefficient sums, stream scores and four stream
// positions of every results record.
namespace orientation::followup {

// Period codes of Cycles.Trim.
enum Period { Term1 = 1, Term2, Term3, Year, Exam, ThirdYear };

// The label the card prints for a period; empty for any other code.
QString periodLabel(int trim);

// The end-of-year periods (term 3, year, exam) are filled from May to August only.
bool endOfYear(const QDate &today);

struct Preparation
{
    int pupils = 0;
};

// Runs the whole preparation in one transaction: a failure leaves every table as it was.
// The coefficients come from CoofOrio (0 for a subject it lacks); the stream scores ML2, MS2,
// ML, MS are recomputed from the grade lines with those coefficients before the positions
// rank them (equal scores by registration code, empty scores last).
Preparation prepare(db::Database &school, const QDate &today);

} // namespace orientation::followup
