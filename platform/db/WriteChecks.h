#pragma once

#include <functional>

namespace db {

class Database;
class Transaction;

// What another workstation may change under this one's work (the school year) is checked each
// time this connection takes the write lock: when a transaction begins, or a post, a delete or
// any statement that writes runs on its own (it then takes the lock for itself). beforeWrite
// runs under that lock, before anything is written, and throws
// to refuse the write (the lock is given back, nothing written). beforeCommit runs under the
// lock just before this connection commits what it wrote (what it throws is dropped), so that
// a change made by this workstation itself is the one it goes on with. Empty functions clear.
struct WriteChecks
{
    std::function<void(Database &)> beforeWrite;
    std::function<void(Database &)> beforeCommit;
};
void setWriteChecks(Database &database, WriteChecks checks);

// A transaction that takes the database's exclusive lock at once: until it ends no other
// workstation reads or writes, and it never has to wait for one half-way (a long operation
// whose commit would otherwise wait for the readers, and fail after all its work). Another
// workstation holding the database makes it fail at once, with the busy error. Begun inside a
// running transaction, it joins that one.
Transaction exclusiveTransaction(Database &database);

} // namespace db
