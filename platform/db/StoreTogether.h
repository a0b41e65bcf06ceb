#pragma once

#include "platform/db/Dataset.h"

#include <QList>

#include <functional>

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
    // Stores the whole; a failure is thrown with everything undone. With several databases,
    // what can refuse a commit is done on each before the first commits.
    void commit();
    void undo();
    // Runs once the whole is committed: at once when no store is running, never when undone
    // (a window's note that its new row took its number holds only if the row stays).
    static void afterCommit(std::function<void()> then);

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
    std::vector<std::function<void()>> m_then;
    QList<Database *> m_databases;
    std::vector<std::unique_ptr<Transaction>> m_transactions;
    bool m_done = false;
};

// What the user put in the rows of `datasets`, stored record by record: a row in edit holding
// the user's input (Typing.h) makes the new master rows above it his too. Each record's master
// is stored first, by `saveOf` when it gives a save for it (the window's own: its checks, its
// final number) or else by a post, then its detail rows under the key it got, deepest last, all
// under one StoreTogether (joining one running). Rows holding only the program's part are left
// as they are. False when a save left its row in edit (refused, having said why); a failure is
// thrown. Either way nothing is stored and every row is back as it was.
// Its row in edit holds the user's input, or, a new row, one of the detail rows under it does.
bool recordHoldsUserInput(const Dataset &dataset);

using SaveOf = std::function<std::function<void()>(Dataset &)>;
bool storeUserRecords(const QList<Dataset *> &datasets, const SaveOf &saveOf = {});

// The row being edited stored as the user asked (a page's «تسجيل», a dialog's «موافق»): posted,
// or, under a new master, stored with its record, the master first by `saveOf`'s save, all of
// the row counting as the user's (claimForUser). False when the master's save refused, having
// said why; a failure is thrown; either way nothing is stored and the rows are as they were.
bool storeRow(Dataset &rows, const SaveOf &saveOf = {});

} // namespace db
