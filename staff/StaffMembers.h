#pragma once

#include <QStringList>

#include <optional>

namespace db {
class Database;
} // namespace db

// Numbering and removing staff members in the school database.
namespace staff {

// The next staff number of a kind: teachers (nature 1) the last number above 100 plus one,
// 101 for the first; administrative staff the last below 100 plus one, 1 for the first, and
// nothing once 99 is taken. Read under the caller's write transaction, so that the number is
// still free when the caller inserts it.
std::optional<int> nextStaffNumber(db::Database &database, int nature);

// The tables holding a member's rows, deleted before his own row.
QStringList memberTables();

// Deletes a member's rows from every table of memberTables() (by number and kind where the
// table has a kind), then his row in personns, in one transaction: a failure leaves every row
// as it was and is thrown.
void deleteStaffMember(db::Database &database, int mat, int nature);

} // namespace staff
