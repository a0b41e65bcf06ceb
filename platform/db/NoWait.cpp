#include "platform/db/NoWait.h"

#include "platform/db/Database.h"

#include <sqlite3.h>

namespace db {

namespace {

// What every connection waits otherwise (Database.cpp).
constexpr int busyTimeoutMs = 5000;

} // namespace

NoWait::NoWait(Database &database)
    : m_database(database)
{
    if (sqlite3 *c = m_database.handle())
        sqlite3_busy_timeout(c, 0);
}

NoWait::~NoWait()
{
    if (sqlite3 *c = m_database.handle())
        sqlite3_busy_timeout(c, busyTimeoutMs);
}

} // namespace db
