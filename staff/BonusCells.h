#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Dataset;
}

// What each cell of the bonus page and of the evaluation form shows for a quarter: the fields
// of the member's `allocs` row (stored months, and the data module's quarter means and sums).
namespace staff {

enum class BonusRow { Absences, Lateness, Punctuality, Seminars, Education, Training,
                      Initiative, Total };
constexpr int BonusRowCount = 8;

// Month names of quarter 1..4.
QStringList bonusMonthNames(int quarter);

// The fields a cell adds up: column 0..2 the quarter's months, 3 the quarter. One field for
// every cell but the punctuality and training of quarters 3 and 4, which add two quarter means.
QStringList bonusCellFields(BonusRow row, int quarter, int column);

// The cell's text on the current row, "0.00"; empty when its fields are.
QString bonusCellText(db::Dataset &allocs, BonusRow row, int quarter, int column);

} // namespace staff
