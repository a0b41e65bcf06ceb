#pragma once

#include "platform/db/Dataset.h"

#include <QList>

#include <memory>
#include <vector>

namespace db {

class Database;
class Transaction;

// Rows stored as one: what the user sees as one record (a master and its details, a pupil and
// his exemption) is stored whole or not at all. Each dataset is kept as it stands before its
// row is stored, under one transaction per database; unless committed, the transactions roll
// back and every row kept is back as it was, in edit with what was in it. Begun inside another,
// it joins the outermost, which alone commits or undoes the whole.
class StoreTogether
{
public:
    StoreTogether();
    ~StoreTogether(); // undoes unless committed
    StoreTogether(const StoreTogether &) = delete;
    StoreTogether &operator=(const StoreTogether &) = delete;

    // Before the dataset's row is stored (or anything written through its database).
    void add(Dataset &dataset);
    // Stores the whole; a failure is thrown with everything undone.
    void commit();
    void undo();

private:
    struct Kept
    {
        Dataset *dataset = nullptr;
        quint64 serial = 0;
        Dataset::SetAside row;
    };
    void restore();

    StoreTogether *m_outer = nullptr; // the outermost, when this one joined it
    QList<Kept> m_kept;
    QList<Database *> m_databases;
    std::vector<std::unique_ptr<Transaction>> m_transactions;
    bool m_done = false;
};

} // namespace db
