#pragma once

// Inside the layer only: small helpers over SQLite's C API.

#include "platform/db/TableDef.h"

#include <QString>
#include <QVariant>

#include <sqlite3.h>

namespace db {

class Database;

namespace detail {

// Throws db::Error with the connection's message.
[[noreturn]] void fail(sqlite3 *connection, const QString &context = {});
void check(sqlite3 *connection, int rc, const QString &context = {});

QString quoted(const QString &identifier); // "name" with quotes doubled

void bind(sqlite3 *connection, sqlite3_stmt *statement, int index, const QVariant &value);
// The value of a result column in the storage form of type (see Field::convert).
QVariant columnValue(sqlite3_stmt *statement, int column, FieldType type);

// Registers the ARABIC collation on a connection.
void registerCollation(sqlite3 *connection);
// The ARABIC collation as a comparison of two texts (<0, 0, >0).
int compareArabic(const QString &a, const QString &b);
int compareArabicUtf8(const char *a, int aLength, const char *b, int bLength);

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
