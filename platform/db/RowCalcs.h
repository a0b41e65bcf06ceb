#pragma once

// Calculated values kept per row for lookups.

namespace db {

class Dataset;

// A dataset whose calculated and lookup fields depend on nothing but its own row (its
// onCalcFields reads no other dataset, setting or clock, and its lookup fields read stored
// fields) promises it here. A lookup field of another dataset whose result is one of those
// fields then computes each row once: kept until the dataset's rows change (a re-read, a post,
// a delete, a filter or order, close) or the rows of a dataset its lookup fields read do, or a
// lookup field's settings change. Without the promise every such lookup computes its row.
void setCalcsReadOwnRow(Dataset &dataset, bool ownRow);

} // namespace db
