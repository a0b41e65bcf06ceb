#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace db {

class Database;

// A query's rows read one after another straight from SQLite, for a long read that sums as it
// goes: no row set is kept in memory and nothing can be edited. A cell reads as a query dataset
// over the same text gives it (the storage form of its column's declared type).
class Rows
{
public:
    // sql as a Query takes it (translated by Database::translateSql()); ":name" parameters are
    // bound from params, case-insensitively.
    Rows(Database &database, const QString &sql, const QVariantMap &params = {});
    ~Rows();
    Rows(const Rows &) = delete;
    Rows &operator=(const Rows &) = delete;

    // Moves to the next row, the first at the first call; false after the last.
    bool next();
    int columnCount() const;
    // The column of that name (case-insensitive), -1 when there is none.
    int columnIndex(const QString &name) const;
    // The current row's cell of column; null when the cell is empty.
    QVariant value(int column) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace db
