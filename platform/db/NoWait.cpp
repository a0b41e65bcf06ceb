#include "platform/db/NoWait.h"

#include "platform/db/Database.h"
#include "platform/db/Sqlite.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <iterator>

namespace db {

namespace {

// What every connection waits otherwise (Database.cpp).
constexpr int busyTimeoutMs = 5000;

std::atomic<int> pauses{0};

// SQLite's own busy timeout, pause by pause: short pauses first, then 100 ms ones, until the
// timeout is spent. count is the number of pauses made before for this lock.
int pauseWhileBusy(void *timeout, int count)
{
    static constexpr int delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static constexpr int totals[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
    constexpr int n = int(std::size(delays));
    const int limit = int(reinterpret_cast<std::intptr_t>(timeout));
    int delay = count < n ? delays[count] : delays[n - 1];
    const int prior = count < n ? totals[count] : totals[n - 1] + delays[n - 1] * (count - (n - 1));
    if (prior + delay > limit) {
        delay = limit - prior;
        if (delay <= 0)
            return 0;
    }
    ++pauses;
    sqlite3_sleep(delay);
    return 1;
}

} // namespace

namespace detail {

void waitWhenBusy(sqlite3 *connection, int timeoutMs)
{
    sqlite3_busy_handler(connection, &pauseWhileBusy,
                         reinterpret_cast<void *>(std::intptr_t(timeoutMs)));
}

} // namespace detail

int busyWaits()
{
    return pauses.load();
}

NoWait::NoWait(Database &database)
    : m_database(database)
{
    if (sqlite3 *c = m_database.handle())
        sqlite3_busy_handler(c, nullptr, nullptr);
}

NoWait::~NoWait()
{
    if (sqlite3 *c = m_database.handle())
        detail::waitWhenBusy(c, busyTimeoutMs);
}

} // namespace db
