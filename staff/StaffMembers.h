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

// What a member holds in the teaching structure: his assignment rows (classes and duties) and
// whether he heads a subject.
struct MemberAssignments
{
    int rows = 0;
    bool head = false;
};
MemberAssignments memberAssignments(db::Database &database, int mat);

// Frees a member's assignments, inside the caller's transaction: his classes go back to the
// pool of their subject row, his assignment rows go, a subject he headed is left without a
// head.
void freeAssignments(db::Database &database, int mat);

// Deletes a member's rows from every table of memberTables() (by number and kind where the
// table has a kind), frees his assignments, then deletes his row in personns, in one
// transaction: a failure leaves every row as it was and is thrown.
void deleteStaffMember(db::Database &database, int mat, int nature);

} // namespace staff
