#pragma once

#include <QtGlobal>

#include <optional>

namespace db {
class Database;
}

// The school certificates' running number, the school record's Num, shared by every program and
// workstation printing certificates on the school.
namespace data {

// Takes count numbers for one print: the counter read and stored past them in one write
// transaction, so that no other print, here or on another workstation, is given the same
// numbers. The first number, or nothing when the counter is empty (the certificates carry no
// number and nothing is stored). A count below one takes nothing.
std::optional<qint64> takeCertificateNumbers(db::Database &school, int count);

} // namespace data
