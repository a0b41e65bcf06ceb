#pragma once

// Inside the layer only: small helpers over SQLite's C API.

#include "platform/db/Error.h"
#include "platform/db/TableDef.h"
#include "platform/db/Variants.h"
#include "platform/db/WriteChecks.h"

#include <QString>
#include <QVariant>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace db {

class Database;
class Field;

namespace detail {

// What the layer is doing, for the message of a failure of SQLite: what (UTF-8, Arabic) is
// followed by the subject, e.g. a table's name. The outermost one names a failure, so that the
// user reads what was asked (saving a record), not the step that failed (a definition read).
class Operation
{
public:
    explicit Operation(const char *what, const QString &subject = {});
    ~Operation();
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;
};

// The error for a failure of SQLite: an Arabic text naming the operation (the outermost
// Operation, else what sql does) and the cause; SQLite's text is logged with the operation.
Error sqliteError(int code, const QString &sqliteText, const QString &sql = {});
// Whether the database still holds the value read (the same value in another storage form
// counts as the same).
bool stillHolds(const QVariant &read, const QVariant &now);
// The messages of a post refused by RecordChanged.
QString recordChangedMessage();
QString recordDeletedMessage();
// An edit that would append under a master row another workstation deleted.
QString masterDeletedMessage();

// What the user sees of a field: its caption (displayLabel), else its name.
QString fieldCaption(const Field &field);
// A value a field cannot take, said to the user: the value, the field's caption, and what the
// field takes.
enum class Expected { Integer, Number, Date, YesNo, InRange };
QString badValueMessage(const QString &value, const Field &field, Expected expected);

// Throws sqliteError() with the connection's code and message.
[[noreturn]] void fail(sqlite3 *connection, const QString &sql = {});
void check(sqlite3 *connection, int rc, const QString &sql = {});

QString quoted(const QString &identifier); // "name" with quotes doubled

void bind(sqlite3 *connection, sqlite3_stmt *statement, int index, const QVariant &value);
// The value of a result column in the storage form of type (see Field::convert).
QVariant columnValue(sqlite3_stmt *statement, int column, FieldType type);

struct TextSlot;

// Makes the values of a statement's result rows, as columnValue() does. Rows read one after
// another repeat texts in a column (a pupil's number and names on each of his lines): a text
// equal to the column's previous one shares its string.
class RowReader
{
public:
    // column i of the rows is the statement's column first + i, of types[i]
    RowReader(sqlite3_stmt *statement, int first, std::vector<FieldType> types);
    ~RowReader();
    RowReader(const RowReader &) = delete;
    RowReader &operator=(const RowReader &) = delete;

    // The current row's value of column, appended to values (made in place).
    void append(std::vector<QVariant> &values, int column);
    // The current row's values of every column, appended to values.
    void appendRow(std::vector<QVariant> &values);
    QVariant value(int column);

private:
    // slot: empty; made the current row's value of column
    void make(QVariant &slot, size_t column);
    const QString &text(size_t column, const char *text, int bytes);

    // a short text's shared slot, else the column's last text itself
    struct LastText
    {
        const TextSlot *slot = nullptr;
        bool valid = false;
        std::string bytes;
        QString text;
    };
    sqlite3_stmt *m_statement;
    int m_first;
    std::vector<FieldType> m_types;
    std::vector<LastText> m_last;
    VariantMaker m_maker;
};

// The connection waits up to timeoutMs for another connection's lock, in the pauses SQLite's
// busy timeout makes, each pause counted (db::busyWaits()).
void waitWhenBusy(sqlite3 *connection, int timeoutMs);

// Registers the ARABIC collation on a connection.
void registerCollation(sqlite3 *connection);
// The ARABIC collation as a comparison of two texts (<0, 0, >0).
int compareArabic(const QString &a, const QString &b);
int compareArabicUtf8(const char *a, int aLength, const char *b, int bLength);

// The database's write lock (BEGIN IMMEDIATE) held until commit(), so that what is read under it
// (a row's values, the highest number) is still true when the write that depends on it runs.
// Inside a transaction the connection holds the lock already: nothing is begun. Nothing in its
// scope may begin a Transaction. The destructor rolls back unless committed.
class WriteLock
{
public:
    explicit WriteLock(Database &database);
    ~WriteLock();
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;
    void commit();

    // The database's write checks (WriteChecks.h). checkBeforeWrite runs once the write lock is
    // taken: a refusal gives the lock back (ROLLBACK) and goes on to the caller.
    static void setChecks(Database &database, WriteChecks checks);
    static void setExclusiveBegin(Database &database, bool exclusive);
    static void checkBeforeWrite(Database &database);
    static void runBeforeCommit(Database &database);

private:
    Database &m_database;
    bool m_own = false;
};

// A prepared statement owned by the connection's cache; reset on destruction.
class Statement
{
public:
    Statement(Database &database, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *handle() const { return m_statement; }
    void bind(int index, const QVariant &value);
    // Binds ":name" parameters from params, by name case-insensitively.
    void bindNamed(const QVariantMap &params);
    bool step(); // true while a row is there
    void run();  // steps to the end
    void reset();

private:
    Database &m_database;
    sqlite3_stmt *m_statement = nullptr;
    bool m_cached = false;
    QString m_sql;
};

} // namespace detail
} // namespace db
