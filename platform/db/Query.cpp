/*
 * Runs SQL text with named parameters as a dataset and, for a live query, works out which table
 * its rows can be written back to. readRows puts the rowid of the first FROM table ahead of the
 * selected columns and notes for each column which field of that table it comes from. readRow,
 * writeRow and deleteRow depend on that key, so they have nothing to work on until a live read has
 * found a table. Parameter values come from the explicit map first, then from the source's
 * dataset, whose changes re-run the query. Updates go by rowid, under a write lock, once the
 * changed fields prove to hold what was read.
 */
#include "platform/db/Query.h"

#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetPrivate.h"
#include "platform/db/Error.h"
#include "platform/db/Quiet.h"
#include "platform/db/Sqlite.h"

#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

namespace db {

using detail::quoted;

struct Query::Private
{
    QString sql;
    QVariantMap params; // names as set; looked up case-insensitively
    // Becomes null by itself when the source is destroyed first, so the destructor and param()
    // test it before use.
    QPointer<DataSource> source;

    bool live = false;
    bool hasKey = false;      // the first result column is the updated table's rowid
    QString updateTable;
    QStringList origins;      // per column: the updated table's column, or empty
    std::vector<FieldType> types; // per column
    QString readSql;          // the updated table's columns of one row, by rowid
};

namespace {

// Blanks what stands between single quotes and keeps the length, so a keyword or ":name" inside a
// literal is not taken for SQL: "a = ':x'" becomes "a = '  '". A doubled quote closes and reopens
// the string, which leaves the state right for the text after it.
QString withoutStrings(const QString &sql)
{
    QString out = sql;
    bool inString = false;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out.at(i) == '\'')
            inString = !inString;
        else if (inString)
            out[i] = ' ';
    }
    return out;
}

// The FROM pattern takes the word after the table as its alias; in "FROM Mat WHERE ..." that word
// is WHERE. The words listed here are those that can follow a table name and must not be used as
// an alias.
bool isKeyword(const QString &word)
{
    static const QStringList keywords = {"WHERE", "INNER", "LEFT", "RIGHT", "JOIN", "ON",
                                         "ORDER", "GROUP", "UNION", "CROSS", "NATURAL",
                                         "LIMIT", "HAVING", "OUTER", "FULL"};
    return keywords.contains(word, Qt::CaseInsensitive);
}

} // namespace

Query::Query(Database *database, const QString &sql)
    : Dataset(database)
    , q(new Private)
{
    q->sql = sql;
}

Query::~Query()
{
    // The followers go first, so that a move of the source during the close cannot call back into
    // a query that is being destroyed.
    if (q->source) {
        q->source->removeFollower(q.get());
        detail::removeEagerFollower(q->source, this);
    }
    runQuietly([this] { close(); });
}

QString Query::sql() const
{
    return q->sql;
}

void Query::setSql(const QString &sql)
{
    close();
    q->sql = sql;
    q->params.clear();
}

// Unlike setSql, this keeps the parameter values, so a text can be built line by line after they
// are set.
void Query::addSql(const QString &line)
{
    close();
    if (!q->sql.isEmpty() && !q->sql.endsWith('\n'))
        q->sql += '\n';
    q->sql += line;
}

void Query::setParam(const QString &name, const QVariant &value)
{
    QString n = name.startsWith(':') ? name.mid(1) : name;
    // A name already set in another case keeps its first spelling and takes the new value. The map
    // therefore holds no two keys that differ only in case, and param() can stop at its first
    // match.
    for (auto it = q->params.begin(); it != q->params.end(); ++it) {
        if (it.key().compare(n, Qt::CaseInsensitive) == 0) {
            it.value() = value;
            return;
        }
    }
    q->params.insert(n, value);
}

// An explicit value wins even when it is null; clearParams() is what lets the source supply the
// parameter again. A name found in neither place gives an invalid QVariant, which is bound as
// NULL.
QVariant Query::param(const QString &name) const
{
    const QString n = name.startsWith(':') ? name.mid(1) : name;
    for (auto it = q->params.begin(); it != q->params.end(); ++it) {
        if (it.key().compare(n, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    if (q->source && q->source->dataset() && q->source->dataset()->isActive()) {
        if (Field *f = q->source->dataset()->findField(n))
            return f->value();
    }
    return {};
}

QStringList Query::paramNames() const
{
    // A colon counts only when neither a word character nor another colon stands before it, so
    // "a:b" and "::b" give no parameter. The search runs over the blanked text, which leaves out
    // colons inside literals.
    static const QRegularExpression re(QStringLiteral("(?<![\\w:]):([A-Za-z_]\\w*)"));
    QStringList names;
    auto it = re.globalMatch(withoutStrings(q->sql));
    while (it.hasNext()) {
        const QString n = it.next().captured(1);
        if (!names.contains(n, Qt::CaseInsensitive))
            names << n;
    }
    return names;
}

void Query::clearParams()
{
    q->params.clear();
}

DataSource *Query::paramSource() const
{
    return q->source;
}

void Query::setParamSource(DataSource *source)
{
    // The old source is unhooked before the new one is stored; otherwise its moves would still
    // re-run this query. A null source ends here, with nothing followed.
    if (q->source) {
        q->source->removeFollower(q.get());
        detail::removeEagerFollower(q->source, this);
    }
    q->source = source;
    if (!source)
        return;
    // its parameters are read when the source moves
    detail::addEagerFollower(source, this);
    source->addFollower(q.get(), [this](Field *f) {
        if (!isActive())
            return;
        // A change of one field matters only if the text has a parameter of that name. A null
        // field passes this test and always re-runs the query.
        if (f && !paramNames().contains(f->name(), Qt::CaseInsensitive))
            return;
        checkBrowseMode();
        requery();
    });
}

int Query::execSql()
{
    // The values are resolved here through param(), so statements take parameters from the
    // source's dataset just as an opened query does.
    QVariantMap values;
    for (const QString &n : paramNames())
        values.insert(n, param(n));
    return effectiveDatabase().execSql(q->sql, values);
}

bool Query::isLive() const
{
    return q->live;
}

void Query::setLive(bool live)
{
    // Whether the key column is added is decided in readRows, so a change of this flag takes
    // effect at the next opening.
    close();
    q->live = live;
}

void Query::readRows(std::vector<Column> &columns, std::vector<Row> &rows)
{
    Database &db = effectiveDatabase();
    QString sql = db.translateSql(q->sql).trimmed();
    while (sql.endsWith(';'))
        sql.chop(1);
    if (sql.isEmpty())
        throw Error(QStringLiteral("لا يوجد نص استعلام لـ %1").arg(name()));
    // Reset at each read: the text may have changed since the last one, and a stale key flag would
    // let rows be written to the former table.
    q->hasKey = false;
    q->updateTable.clear();
    if (q->live) {
        // Captures the table, with an optional schema and quotes, and then a possible alias. The
        // first match in the text decides the table to update.
        static const QRegularExpression from(
            QStringLiteral("\\bFROM\\s+((?:\\w+\\.)?(?:\"(?:[^\"]|\"\")*\"|\\w+))"
                           "(?:\\s+(?:AS\\s+)?(\\w+))?"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s+"),
                                               QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression unionWord(
            QStringLiteral("\\b(?:UNION|DISTINCT|GROUP\\s+BY)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        // Has the same length and offsets as sql; only the contents of literals differ.
        const QString bare = withoutStrings(sql);
        const QRegularExpressionMatch m = from.match(bare);
        const QRegularExpressionMatch s = select.match(sql);
        // a union, distinct rows or groups have no one row to write back to: read-only
        if (m.hasMatch() && s.hasMatch() && !unionWord.match(bare).hasMatch()) {
            QString table = m.captured(1);
            QString alias = m.captured(2);
            if (isKeyword(alias))
                alias.clear();
            // Once a table has an alias, SQLite knows it by that name only. "SELECT M.Name FROM
            // Mat M" gives table Mat and alias M, and the text becomes "SELECT M.rowid AS vk_key,
            // M.Name FROM Mat M".
            const QString owner = alias.isEmpty() ? table : alias;
            // Drops a schema prefix: "main.Mat" gives "Mat". Without a dot lastIndexOf returns -1,
            // so mid(0) keeps the whole name.
            q->updateTable = table.mid(table.lastIndexOf('.') + 1);
            if (q->updateTable.startsWith('"'))
                q->updateTable = q->updateTable.mid(1).chopped(1).replace("\"\"", "\"");
            sql.insert(s.capturedEnd(), owner + QStringLiteral(".rowid AS vk_key, "));
            q->hasKey = true;
        }
    }

    detail::Statement st(db, sql);
    sqlite3_stmt *h = st.handle();
    // SQLite counts parameters from 1 and reports the name with its prefix character, which n + 1
    // skips. A plain "?" has no name and is bound as NULL.
    for (int i = 1; i <= sqlite3_bind_parameter_count(h); ++i) {
        const char *n = sqlite3_bind_parameter_name(h, i);
        st.bind(i, n ? param(QString::fromUtf8(n + 1)) : QVariant());
    }
    // Skips the added key column, so that the dataset's columns are the ones the text selects.
    const int first = q->hasKey ? 1 : 0;
    const int count = sqlite3_column_count(h);
    columns.clear();
    q->origins.clear();
    for (int c = first; c < count; ++c) {
        Column column;
        column.name = QString::fromUtf8(sqlite3_column_name(h, c));
        const char *decl = sqlite3_column_decltype(h, c);
        // An expression has no declared type; its cells keep the form in which SQLite returns
        // them.
        column.type = decl ? fieldTypeFromDeclared(QString::fromUtf8(decl), &column.size)
                           : FieldType::Unknown;
        columns.push_back(column);
        QString origin;
        // SQLite gives the real table name here, not the alias, which is why it is compared with
        // updateTable. A column without an origin, such as an expression or a joined table's
        // field, is read-only.
        const char *table = sqlite3_column_table_name(h, c);
        const char *originName = sqlite3_column_origin_name(h, c);
        if (q->hasKey && table && originName
            && q->updateTable.compare(QString::fromUtf8(table), Qt::CaseInsensitive) == 0)
            origin = QString::fromUtf8(originName);
        q->origins << origin;
    }
    q->types.clear();
    QStringList read;
    for (int c = 0; c < int(columns.size()); ++c) {
        q->types.push_back(columns[size_t(c)].type);
        if (!q->origins.at(c).isEmpty())
            read << quoted(q->origins.at(c));
    }
    // The leading constant holds column 0, where the key stands in the main query, so the fields
    // start at 1. A second constant keeps the SQL valid when no column comes from the table.
    q->readSql = q->hasKey ? QStringLiteral("SELECT 1, %1 FROM %2 WHERE rowid = ?")
                                 .arg(read.isEmpty() ? QStringLiteral("1") : read.join(", "),
                                      quoted(q->updateTable))
                           : QString();
    qint64 number = 0;
    const int n = int(columns.size());
    while (st.step()) {
        Row row;
        // Read-only rows get a running number from 0 as their key. It is not a rowid, and readRow
        // and the write methods refuse to work while hasKey is false.
        row.key = q->hasKey ? sqlite3_column_int64(h, 0) : number;
        ++number;
        row.values.resize(size_t(n));
        for (int c = 0; c < n; ++c)
            row.values[size_t(c)] = detail::columnValue(h, c + first, columns[size_t(c)].type);
        rows.push_back(std::move(row));
    }
}

// Reads one row again by rowid and returns false when it no longer exists. Only columns with an
// origin are refreshed; the others keep what the caller's row held.
bool Query::readRow(qint64 key, Row &row)
{
    if (!q->hasKey)
        return false;
    detail::Statement s(effectiveDatabase(), q->readSql);
    s.bind(1, key);
    if (!s.step())
        return false;
    row.key = key;
    row.values.resize(size_t(q->origins.size()));
    // Counts only the columns in readSql, so it advances just for those with an origin. With
    // origins {Name, none, Price}, Name is result column 1 and Price is 2.
    int k = 1;
    for (int c = 0; c < q->origins.size(); ++c) {
        if (!q->origins.at(c).isEmpty())
            row.values[size_t(c)] = detail::columnValue(s.handle(), k++, q->types[size_t(c)]);
    }
    return true;
}

// An insert stores every column that has an origin and returns the new rowid; old is not read
// then. An update writes just the columns that differ from old, and old must hold the row as it
// was read.
qint64 Query::writeRow(const Row *old, Row &row, bool insert)
{
    if (!q->hasKey)
        throw Error(QStringLiteral("لا يمكن تعديل %1: البيانات للقراءة فقط").arg(name()));
    Database &db = effectiveDatabase();
    QStringList names;
    std::vector<int> cols;
    for (int c = 0; c < q->origins.size(); ++c) {
        if (q->origins.at(c).isEmpty())
            continue;
        // Nullness is compared as well as the value, so a change between null and an empty value
        // counts even where == takes the two as equal.
        if (!insert && old->values[size_t(c)] == row.values[size_t(c)]
            && old->values[size_t(c)].isNull() == row.values[size_t(c)].isNull())
            continue;
        names << quoted(q->origins.at(c));
        cols.push_back(c);
    }
    if (insert) {
        QStringList marks;
        for (size_t i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        detail::Statement s(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(quoted(q->updateTable), names.join(", "),
                                         marks.join(", ")));
        int i = 1;
        for (int c : cols)
            s.bind(i++, row.values[size_t(c)]);
        s.run();
        return sqlite3_last_insert_rowid(db.handle());
    }
    // Nothing to write, so neither the lock nor the check against the database is needed.
    if (cols.empty())
        return old->key;
    // as a table's post: written only when the fields being changed still hold what was read
    detail::WriteLock lock(db);
    // Read again under the lock, so no other connection can write between this check and the
    // UPDATE. Starting from old keeps the values of columns that have no origin.
    Row now = *old;
    if (!readRow(old->key, now))
        throw RecordChanged(detail::recordDeletedMessage(), true);
    // Only the fields being written are compared. If one workstation changed Price and this one
    // changes Name, both edits stand; if both changed Name, the later post is refused.
    for (int c : cols) {
        if (!detail::stillHolds(old->values[size_t(c)], now.values[size_t(c)]))
            throw RecordChanged(detail::recordChangedMessage());
    }
    QStringList sets;
    for (const QString &n : names)
        sets << n + QStringLiteral(" = ?");
    {
        // The inner block destroys the statement before the commit.
        detail::Statement s(db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                    .arg(quoted(q->updateTable), sets.join(", ")));
        int i = 1;
        for (int c : cols)
            s.bind(i++, row.values[size_t(c)]);
        // After the loop i is the number of the last "?", the rowid: with two changed columns it
        // is 3.
        s.bind(i, old->key);
        s.run();
    }
    lock.commit();
    // Columns this edit did not touch take the values just read, so the row in memory also shows
    // what others changed meanwhile.
    for (int c = 0; c < q->origins.size(); ++c) {
        if (!q->origins.at(c).isEmpty()
            && std::find(cols.begin(), cols.end(), c) == cols.end())
            row.values[size_t(c)] = now.values[size_t(c)];
    }
    return old->key;
}

void Query::deleteRow(const Row &row)
{
    if (!q->hasKey)
        throw Error(QStringLiteral("لا يمكن تعديل %1: البيانات للقراءة فقط").arg(name()));
    // The delete goes by rowid alone; the row's contents are not compared with the database first.
    Database &db = effectiveDatabase();
    detail::WriteLock lock(db);
    {
        detail::Statement s(db, QStringLiteral("DELETE FROM %1 WHERE rowid = ?")
                                    .arg(quoted(q->updateTable)));
        s.bind(1, row.key);
        s.run();
    }
    lock.commit();
}

// Becomes true only after a read has found a table to update; being live is not enough, since a
// union or a grouped query has no key.
bool Query::canModify() const
{
    return q->live && q->hasKey;
}

} // namespace db
