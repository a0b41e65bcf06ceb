#pragma once

#include "data/GradeLine.h"

#include <QString>

#include <functional>
#include <vector>

namespace db {
class Database;
} // namespace db

// The orientation groups of the fourth year: each pupil's place among the whole level on the
// preliminary and final letters and science scores (ML2, MS2, ML, MS into NumL2, NumS2, NumL,
// NumS).
namespace orientation::groups {

// Positions 1, 2, 3 … for the scores given in code order: the best first, equal scores one
// after the other in code order (never the same position), empty scores after every score.
std::vector<int> positions(const std::vector<data::Value> &scores);

// The stream scores and their coefficient sums (SCL, SCS) of every fourth-year results record
// that has grade lines, recomputed from its lines by the data module's rule: whatever changed
// the lines since the sheet was last rewritten (a fetch of the third-year averages, new
// orientation coefficients) shows in them. A record without lines keeps its scores. Joins a
// running transaction. Returns the records recomputed.
int recomputeScores(db::Database &school);

// The scores recomputed, then the four positions of every fourth-year pupil stored; one
// transaction: a failure changes nothing. progress(done, total) is told after each pass
// (total is 4 x the pupils). Returns the pupils ranked.
int rank(db::Database &school, const std::function<void(int, int)> &progress = {});

} // namespace orientation::groups
