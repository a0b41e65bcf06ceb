#pragma once

namespace db {

class Database;

// While it lives, the connection takes a lock only when it is free at once: a statement that
// would wait for another workstation's write fails busy instead (db::Error::isBusy). For work
// that may be left for later, such as a clean-up at the start.
class NoWait
{
public:
    explicit NoWait(Database &database);
    ~NoWait();
    NoWait(const NoWait &) = delete;
    NoWait &operator=(const NoWait &) = delete;

private:
    Database &m_database;
};

// The pauses the connections of this process have made waiting for another workstation's lock
// (see detail::waitWhenBusy): a path that must not wait leaves it as it was.
int busyWaits();

} // namespace db
