#pragma once

#include <QStringList>

#include <functional>

namespace db {

class Dataset;

// What the user put in a row, typed or picked, is told from what the program put there when it
// made or read the row: a row in edit is the user's when any of its fields differs from that.
//
// - A row edited: the program's part is the row as read. Every field set since, by a box, a
//   grid cell, a picker, a dialog's choice or a window's button, is the user's.
// - A row inserted: the program's part is the row as it stands when the handler that made it is
//   over («جديد»'s defaults, its number, the class chosen). A row inserted outside any handler
//   is the program's until the next handler begins or a control writes what the user typed.

// Held while the program runs a handler the user set off (a click, a key, a command): a row
// inserted meanwhile takes the program's part of it when the handler is over.
class HandlerRun
{
public:
    HandlerRun();
    ~HandlerRun();
    HandlerRun(const HandlerRun &) = delete;
    HandlerRun &operator=(const HandlerRun &) = delete;

    // The handler stopped (an error, db::Abort): every row it put in edit or insert, in browse
    // when it began and not posted or cancelled since, is cancelled, so that no later leave
    // stores what it wrote. A row already in edit when it began keeps what it holds; a row a
    // control put in edit with the user's typing, or given back as the user left it (a view
    // restored, a refused store), is the user's. Writes posted inside the handler's own
    // transaction are that transaction's to undo.
    void stopped();
};

// Held while a control writes what the user typed: a new row's program part is taken first,
// so that the typing counts as the user's even inside the handler that made the row.
class Typing
{
public:
    Typing();
    ~Typing();
    Typing(const Typing &) = delete;
    Typing &operator=(const Typing &) = delete;
    static bool active();
};

// In edit or insert, with a field that differs from what the program put in the row.
bool hasUserInput(const Dataset &dataset);

// The user asked for the row being inserted to be stored as it stands (a dialog's «موافق»):
// all of it counts as his from now on, its defaults included.
void claimForUser(Dataset &dataset);

// A new master row cancelled takes its detail rows in edit with it (a record is one): called
// once the master's row is cancelled, with the names of its details whose rows held the user's
// input, so that the user can be told. None by default.
void setDroppedInputHandler(
    std::function<void(const Dataset &master, const QStringList &details)> handler);

// A row holding the user's input kept by a close() that the next open() could not put back
// (the row deleted meanwhile, the dataset opened on another master row or link): called with
// the dataset, so that the user can be told. None by default.
void setUnrestoredInputHandler(std::function<void(const Dataset &dataset)> handler);

} // namespace db
