/*
 * Steps through a prepared statement one row at a time, giving each cell through a RowReader in
 * the form of its column's declared type, so that only the current row is held.
 */
#include "platform/db/Rows.h"

#include "platform/db/Database.h"
#include "platform/db/Sqlite.h"

namespace db {

struct Rows::Private
{
    Private(Database &database, const QString &sql)
        : statement(database, sql)
    {
    }
    // Declared before reader, and so destroyed after it: the reader works on this statement's raw
    // handle.
    detail::Statement statement;
    QStringList names;
    std::unique_ptr<detail::RowReader> reader;
    bool done = false;
};

Rows::Rows(Database &database, const QString &sql, const QVariantMap &params)
{
    QString text = database.translateSql(sql).trimmed();
    while (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    d = std::make_unique<Private>(database, text);
    sqlite3_stmt *h = d->statement.handle();
    d->statement.bindNamed(params);
    const int count = sqlite3_column_count(h);
    std::vector<FieldType> types;
    types.reserve(size_t(count));
    for (int c = 0; c < count; ++c) {
        d->names << QString::fromUtf8(sqlite3_column_name(h, c));
        const char *decl = sqlite3_column_decltype(h, c);
        // An expression column has no declared type, and its cells stay as SQLite returns them.
        types.push_back(decl ? fieldTypeFromDeclared(QString::fromUtf8(decl))
                             : FieldType::Unknown);
    }
    d->reader = std::make_unique<detail::RowReader>(h, 0, std::move(types));
}

Rows::~Rows() = default;

bool Rows::next()
{
    // SQLite would run the statement again after its last row
    if (!d->done && !d->statement.step())
        d->done = true;
    return !d->done;
}

int Rows::columnCount() const
{
    return int(d->names.size());
}

// When several columns share a name, the first one is found.
int Rows::columnIndex(const QString &name) const
{
    for (int c = 0; c < d->names.size(); ++c) {
        if (d->names.at(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

QVariant Rows::value(int column) const
{
    // An unknown column gives an invalid QVariant, so the -1 of columnIndex() can be passed
    // straight in and reads as an empty cell.
    if (column < 0 || column >= d->names.size())
        return {};
    return d->reader->value(column);
}

} // namespace db
