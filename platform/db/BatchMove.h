#pragma once

#include <QStringList>

namespace db {

class Dataset;
class Table;

enum class BatchMode {
    Append,       // adds every source row
    Update,       // replaces the destination rows of the same primary key
    AppendUpdate, // updates rows of the same key, appends the others
    Copy          // recreates the destination with the source's fields, then appends
};

// Moves the rows of source (from its first row, honouring its filter) into destination,
// matching fields by name (case-insensitive). fields names the fields to move (empty: every
// source field that the destination has). When the move fails with fields, it is tried again
// with fallbackFields (when given). All inside one transaction: a failure leaves nothing.
// Returns the number of rows moved.
int batchMove(Dataset &source, Table &destination, BatchMode mode = BatchMode::Append,
              const QStringList &fields = {}, const QStringList &fallbackFields = {});

} // namespace db
