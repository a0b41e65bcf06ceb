#pragma once

#include <QStringList>

namespace db {

class Database;

// Auto-increment fields: a table the layer makes numbers every row stored without a number, or
// with one its table holds already, whatever writes it (plain SQL included), with the highest
// number of the table + 1. This gives a database made before that its numbering, and numbers
// the rows it left empty, in row order. Returns the tables changed: none, and nothing written,
// when there is nothing to do.
QStringList numberRows(Database &database);

} // namespace db
