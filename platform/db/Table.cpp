#include "platform/db/Table.h"

#include "platform/db/Database.h"
#include "platform/db/DatasetPrivate.h"
#include "platform/db/Error.h"
#include "platform/db/Quiet.h"
#include "platform/db/Sqlite.h"
#include "platform/db/Variants.h"

#include <QScopeGuard>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

namespace db {

using detail::quoted;

namespace {

bool sameStored(const QVariant &a, const QVariant &b)
{
    if (isNullValue(a) || isNullValue(b))
        return isNullValue(a) == isNullValue(b);
    return typeIdOf(a) == typeIdOf(b) && a == b;
}

bool sameDefinition(const TableDef &a, const TableDef &b)
{
    if (a.name != b.name || a.fields.size() != b.fields.size()
        || a.indexes.size() != b.indexes.size())
        return false;
    // copies of the database's cached definition share their lists
    if (a.fields.constData() != b.fields.constData()) {
        for (qsizetype i = 0; i < a.fields.size(); ++i) {
            const FieldDef &x = a.fields.at(i);
            const FieldDef &y = b.fields.at(i);
            if (x.name != y.name || x.type != y.type || x.size != y.size)
                return false;
        }
    }
    if (a.indexes.constData() != b.indexes.constData()) {
        for (qsizetype i = 0; i < a.indexes.size(); ++i) {
            const IndexDef &x = a.indexes.at(i);
            const IndexDef &y = b.indexes.at(i);
            if (x.name != y.name || x.fields != y.fields || x.primary != y.primary
                || x.unique != y.unique || x.descending != y.descending
                || x.caseInsensitive != y.caseInsensitive)
                return false;
        }
    }
    return true;
}

} // namespace

struct Table::Private
{
    QString tableName;
    QString writesKey; // the table's name for Database::writeCount()
    bool exclusive = false;
    bool readOnly = false;
    TableDef def;
    QString selectSql; // without WHERE
    QString rowSql;    // one row by rowid
    TableDef sqlDef;   // the definition those texts were built for
    // def's columns as a read gives them, made once for the list they were made from (held,
    // so that another list is never taken for it)
    QList<FieldDef> columnsOf;
    std::vector<Dataset::Column> columns;
    std::vector<FieldType> types; // of columns
    // the whole text of the last read, kept while the order and the linked fields stay
    QString readIndex;
    QStringList readOrder;
    QStringList readLinks;
    QString readSql;
    std::vector<int> lastChanged;
    QString updateSql;

    // A detail walking its master reads the rows of the next master values with the current
    // one, in one read of the file, and serves each of them once from here: kept while the
    // read's text, the filter and the database (ChangeStamp) stay the same.
    struct Ahead
    {
        // the read's text and filter
        QString sql;
        QString filter;
        ChangeStamp stamp;
        struct Group
        {
            QVariant value; // the master value
            std::vector<Dataset::Row> rows;
            bool served = false;
        };
        std::vector<Group> groups; // as read
        size_t served = 0;         // groups before this one were served
        void clear()
        {
            sql.clear();
            filter.clear();
            groups.clear();
            served = 0;
        }
        // The group read for value, not served yet; nullptr when none. The master walks on, so
        // it is mostly the next one.
        Group *find(const QVariant &value);
    };
    Ahead ahead;
    // the database's stamp after this table's last read: it reads ahead only when nothing
    // changed since (a walk that writes as it goes reads one master value at a time)
    ChangeStamp lastRead;
};

namespace {

// How many master values a detail reads at once.
constexpr int kReadAhead = 64;

// Whether two master values read the same rows: the same type and the same exact value (a
// double to the bit; any NaN is one value).
bool sameMasterValue(const QVariant &a, const QVariant &b)
{
    if (isNullValue(a) || isNullValue(b))
        return isNullValue(a) == isNullValue(b);
    if (typeIdOf(a) != typeIdOf(b))
        return false;
    switch (typeIdOf(a)) {
    case QMetaType::QString:
        return *static_cast<const QString *>(a.constData())
               == *static_cast<const QString *>(b.constData());
    case QMetaType::LongLong:
        return *static_cast<const qint64 *>(a.constData())
               == *static_cast<const qint64 *>(b.constData());
    case QMetaType::Double: {
        const double x = *static_cast<const double *>(a.constData());
        const double y = *static_cast<const double *>(b.constData());
        return (std::isnan(x) && std::isnan(y))
               || std::bit_cast<quint64>(x) == std::bit_cast<quint64>(y);
    }
    default:
        return a.toString() == b.toString();
    }
}

// Equal for values sameMasterValue() finds the same, mostly apart for others: a batch of master
// values is told apart by these before any value is compared.
size_t masterHash(const QVariant &v)
{
    if (isNullValue(v))
        return 0;
    const int type = typeIdOf(v);
    size_t h;
    switch (type) {
    case QMetaType::QString:
        h = qHash(*static_cast<const QString *>(v.constData()));
        break;
    case QMetaType::LongLong:
        h = qHash(*static_cast<const qint64 *>(v.constData()));
        break;
    case QMetaType::Double: {
        const double x = *static_cast<const double *>(v.constData());
        h = std::isnan(x) ? 1 : qHash(std::bit_cast<quint64>(x));
        break;
    }
    default:
        h = qHash(v.toString());
        break;
    }
    return h ^ (size_t(type) * 0x9E3779B97F4A7C15ull);
}

} // namespace

Table::Private::Ahead::Group *Table::Private::Ahead::find(const QVariant &value)
{
    if (served < groups.size() && !groups[served].served
        && sameMasterValue(groups[served].value, value))
        return &groups[served];
    for (Group &g : groups) {
        if (!g.served && sameMasterValue(g.value, value))
            return &g;
    }
    return nullptr;
}

QString tableNameOf(const QString &fileOrTableName)
{
    QString n = fileOrTableName.trimmed();
    n.replace('\\', '/');
    n = n.mid(n.lastIndexOf('/') + 1);
    if (n.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        n.chop(3);
    return n;
}

Table::Table(Database *database, const QString &tableName)
    : Dataset(database)
    , t(new Private)
{
    t->tableName = tableName;
    t->writesKey = tableNameOf(tableName).toLower();
    setName(tableNameOf(tableName));
}

Table::~Table()
{
    // a detail's refused row or a handler's failure cannot leave a destructor
    runQuietly([this] { close(); });
}

QString Table::tableName() const
{
    return t->tableName;
}

void Table::setTableName(const QString &tableName)
{
    if (tableName == t->tableName)
        return;
    close();
    t->tableName = tableName;
    t->writesKey = tableNameOf(tableName).toLower();
    if (name().isEmpty() || name() == tableNameOf(t->tableName))
        setName(tableNameOf(tableName));
}

bool Table::isExclusive() const
{
    return t->exclusive;
}

void Table::setExclusive(bool exclusive)
{
    t->exclusive = exclusive;
}

bool Table::isReadOnly() const
{
    return t->readOnly;
}

void Table::setReadOnly(bool readOnly)
{
    t->readOnly = readOnly;
}

void Table::readRows(std::vector<Column> &columns, std::vector<Row> &rows)
{
    Database &db = effectiveDatabase();
    if (!isActive() || t->def.fields.isEmpty()) {
        const QString table = tableNameOf(t->tableName);
        if (table.isEmpty())
            throw Error(QStringLiteral("لم يحدد اسم الجدول لـ %1").arg(name()));
        TableDef def = db.tableDef(table);
        // opened again on the same layout: the texts built for it still hold
        if (t->selectSql.isEmpty() || !sameDefinition(def, t->sqlDef)) {
            QStringList cols;
            for (const FieldDef &f : def.fields)
                cols << quoted(f.name);
            t->selectSql = QStringLiteral("SELECT rowid, %1 FROM %2")
                               .arg(cols.join(", "), quoted(def.name));
            t->rowSql = t->selectSql + QStringLiteral(" WHERE rowid = ?");
            t->readIndex.clear();
            t->readOrder.clear();
            t->readLinks.clear();
            t->readSql.clear();
            t->lastChanged.clear();
            t->updateSql.clear();
            t->sqlDef = def;
        }
        t->def = std::move(def);
    }
    if (t->columnsOf.constData() != t->def.fields.constData() || t->columnsOf.isEmpty()) {
        t->columnsOf = t->def.fields;
        t->columns.clear();
        t->columns.reserve(size_t(t->columnsOf.size()));
        t->types.clear();
        // read only: a shared list left as it is
        for (const FieldDef &f : std::as_const(t->columnsOf)) {
            t->columns.push_back({f.name, f.type, f.size});
            t->types.push_back(f.type);
        }
    }
    columns = t->columns;

    const auto range = masterRange();
    const auto sameLinks = [&] {
        if (range.size() != t->readLinks.size())
            return false;
        for (qsizetype i = 0; i < range.size(); ++i) {
            if (range.at(i).first != t->readLinks.at(i))
                return false;
        }
        return true;
    };
    if (t->readSql.isEmpty() || indexName() != t->readIndex || orderFields() != t->readOrder
        || !sameLinks()) {
        QString sql = t->selectSql;
        QStringList where;
        for (const auto &r : range) {
            if (!t->def.field(r.first))
                throw Error(QStringLiteral("حقل الربط %1 غير موجود في %2")
                                .arg(r.first, t->def.name));
            where << quoted(t->def.field(r.first)->name) + QStringLiteral(" IS ?");
        }
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
        sql += QStringLiteral(" ORDER BY ") + orderBy();
        t->readSql = sql;
        t->readIndex = indexName();
        t->readOrder = orderFields();
        t->readLinks.clear();
        for (const auto &r : range)
            t->readLinks << r.first;
    }
    const QString &sql = t->readSql;

    const int n = int(columns.size());
    // rows that fail the filter are dropped before the rest of their values are read
    const std::vector<int> filterColumns = prepareFilter(columns);
    std::vector<bool> early(size_t(n), false);
    for (int c : filterColumns)
        early[size_t(c)] = true;
    // taken when rows are read: rows served from a read ahead need no statement
    std::optional<detail::Statement> statement;
    const auto prepared = [&]() -> detail::Statement & {
        if (!statement)
            statement.emplace(db, sql);
        return *statement;
    };
    std::optional<detail::RowReader> reader;
    Row tested;
    if (!filterColumns.empty())
        tested.values.resize(size_t(n));
    const auto read = [&](std::vector<Row> &into) {
        detail::Statement &s = prepared();
        sqlite3_stmt *h = s.handle();
        if (!reader)
            reader.emplace(h, 1, t->types);
        while (s.step()) {
            Row row;
            row.key = sqlite3_column_int64(h, 0);
            if (filterColumns.empty()) {
                // each value made in its place
                reader->appendRow(row.values);
                into.push_back(std::move(row));
                continue;
            }
            // the filter's columns first, in a row kept for the test
            for (int c : filterColumns)
                tested.values[size_t(c)] = reader->value(c);
            if (!passesFilter(tested))
                continue;
            row.values.reserve(size_t(n));
            for (int c = 0; c < n; ++c) {
                if (early[size_t(c)])
                    row.values.push_back(std::move(tested.values[size_t(c)]));
                else
                    reader->append(row.values, c);
            }
            into.push_back(std::move(row));
        }
    };

    // A detail on a one-field link, re-read as its master moves: served from the rows read
    // ahead, or reads the next master values' rows with this one.
    Private::Ahead &ahead = t->ahead;
    if (range.size() != 1 || !isActive() || cachedUpdates()) {
        ahead.clear();
        for (int i = 0; i < range.size(); ++i)
            prepared().bind(i + 1, range.at(i).second);
        read(rows);
        t->lastRead = db.changeStamp();
        return;
    }
    const QString &filterText = isFiltered() ? filter() : QString();
    const ChangeStamp now = db.changeStamp();
    if (ahead.sql != sql || ahead.filter != filterText || !(ahead.stamp == now))
        ahead.clear();
    const QVariant &value = range.first().second;
    if (Private::Ahead::Group *group = ahead.find(value)) {
        rows = std::move(group->rows);
        group->rows = {};
        group->served = true;
        const size_t at = size_t(group - ahead.groups.data());
        if (at >= ahead.served)
            ahead.served = at + 1;
        t->lastRead = now;
        return;
    }
    std::vector<QVariant> values{value};
    if (t->lastRead == now) {
        for (QVariant &v : masterValuesAhead(kReadAhead - 1))
            values.push_back(std::move(v));
    }
    ahead.clear();
    // one read of the file for them all: a read transaction unless one runs already
    sqlite3 *c = db.handle();
    const bool own = values.size() > 1 && sqlite3_get_autocommit(c);
    if (own)
        detail::check(c, sqlite3_exec(c, "BEGIN", nullptr, nullptr, nullptr),
                      QStringLiteral("BEGIN"));
    const auto end = qScopeGuard([&] {
        if (own)
            sqlite3_exec(c, "COMMIT", nullptr, nullptr, nullptr);
    });
    std::vector<size_t> hashes;
    hashes.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const QVariant &v = values[i];
        const size_t h = masterHash(v);
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j)
            seen = hashes[j] == h && sameMasterValue(values[j], v);
        hashes.push_back(h);
        if (seen)
            continue;
        prepared().reset();
        prepared().bind(1, v);
        if (i == 0) {
            read(rows);
            continue;
        }
        Private::Ahead::Group group;
        group.value = v;
        read(group.rows);
        ahead.groups.push_back(std::move(group));
    }
    // A read writes nothing: the stamp taken before it still says whether anything changed
    // since, for the choice to read ahead next time. The rows read ahead need the stamp taken
    // while the read still holds the file: no other connection wrote since.
    t->lastRead = now;
    if (!ahead.groups.empty()) {
        ahead.sql = sql;
        ahead.filter = filterText;
        ahead.stamp = db.changeStamp();
        t->lastRead = ahead.stamp;
    }
}

void Table::valuesAhead(int column, int limit, std::vector<QVariant> &values) const
{
    Dataset::valuesAhead(column, limit, values);
    const Private::Ahead &ahead = t->ahead;
    for (size_t i = ahead.served; i < ahead.groups.size() && int(values.size()) < limit; ++i) {
        const Private::Ahead::Group &group = ahead.groups[i];
        if (group.served)
            continue;
        for (const Row &row : group.rows) {
            if (int(values.size()) >= limit)
                break;
            values.push_back(row.values[size_t(column)]);
        }
    }
}

QString Table::orderBy()
{
    // the same order as the dataset's comparison of rows: order fields, primary key, rowid
    QStringList names = indexName().isEmpty() ? QStringList() : indexFields(indexName());
    if (indexName().isEmpty()) {
        names = orderFields();
        if (names.isEmpty())
            names = indexFields(QString());
    }
    QStringList terms;
    QStringList used;
    auto add = [&](QString name) {
        const bool desc = name.endsWith(QLatin1String(" DESC"));
        if (desc)
            name.chop(5);
        const FieldDef *f = t->def.field(name.trimmed());
        if (!f)
            throw Error(QStringLiteral("حقل الترتيب %1 غير موجود في %2")
                            .arg(name, t->def.name));
        if (used.contains(f->name, Qt::CaseInsensitive))
            return;
        used << f->name;
        QString term = quoted(f->name);
        if (isTextType(f->type))
            term += QStringLiteral(" COLLATE ARABIC");
        if (desc)
            term += QStringLiteral(" DESC");
        terms << term;
    };
    for (const QString &n : names)
        add(n);
    for (const QString &n : indexFields(QString()))
        add(n);
    terms << QStringLiteral("rowid");
    return terms.join(", ");
}

bool Table::readRow(qint64 key, Row &row)
{
    detail::Statement s(effectiveDatabase(), t->rowSql);
    s.bind(1, key);
    if (!s.step())
        return false;
    row.key = key;
    row.values.resize(size_t(t->def.fields.size()));
    for (int c = 0; c < t->def.fields.size(); ++c)
        row.values[size_t(c)] = detail::columnValue(s.handle(), c + 1, t->def.fields.at(c).type);
    return true;
}

qint64 Table::writeRow(const Row *old, Row &row, bool insert)
{
    Database &db = effectiveDatabase();
    const QList<FieldDef> &fields = t->def.fields;
    if (insert) {
        std::vector<QVariant> values = row.values;
        QStringList names;
        QStringList marks;
        std::vector<int> written;
        // the next number and the row that takes it are written under one lock: another
        // workstation appending at the same time waits, so no number is given twice
        detail::WriteLock lock(db);
        for (int c = 0; c < fields.size(); ++c) {
            if (fields.at(c).type == FieldType::AutoInc && isNullValue(values[size_t(c)])) {
                detail::Statement next(db, QStringLiteral("SELECT coalesce(max(%1), 0) + 1 FROM %2")
                                               .arg(quoted(fields.at(c).name),
                                                    quoted(t->def.name)));
                next.step();
                values[size_t(c)] = qint64(sqlite3_column_int64(next.handle(), 0));
            }
            // A field nothing gave a value (an invalid variant) is left out: the row takes the
            // table's default, if any. One set empty is written empty.
            if (!values[size_t(c)].isValid())
                continue;
            names << quoted(fields.at(c).name);
            marks << QStringLiteral("?");
            written.push_back(c);
        }
        qint64 key;
        {
            detail::Statement s(db, names.isEmpty()
                                        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES")
                                              .arg(quoted(t->def.name))
                                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(quoted(t->def.name), names.join(", "),
                                                   marks.join(", ")));
            for (size_t i = 0; i < written.size(); ++i)
                s.bind(int(i) + 1, values[size_t(written[i])]);
            s.run();
            key = sqlite3_last_insert_rowid(db.handle());
        }
        lock.commit();
        return key;
    }
    std::vector<int> changed;
    for (int c = 0; c < fields.size(); ++c) {
        if (!sameStored(old->values[size_t(c)], row.values[size_t(c)]))
            changed.push_back(c);
    }
    if (changed.empty())
        return old->key;
    if (changed != t->lastChanged) {
        // a walk that edits rows changes the same fields each time: the text is kept
        QStringList sets;
        for (int c : changed)
            sets << quoted(fields.at(c).name) + QStringLiteral(" = ?");
        t->lastChanged = changed;
        t->updateSql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                           .arg(quoted(t->def.name), sets.join(", "));
    }
    // written only when the fields being changed still hold what this dataset read: another
    // workstation's change since then is never overwritten
    detail::WriteLock lock(db);
    Row now;
    if (!readRow(old->key, now))
        throw RecordChanged(detail::recordDeletedMessage(), true);
    for (int c : changed) {
        if (!detail::stillHolds(old->values[size_t(c)], now.values[size_t(c)]))
            throw RecordChanged(detail::recordChangedMessage());
    }
    {
        detail::Statement s(db, t->updateSql);
        int i = 1;
        for (int c : changed)
            s.bind(i++, row.values[size_t(c)]);
        s.bind(i, old->key);
        s.run();
    }
    lock.commit();
    // the other fields as the database holds them, changed by another workstation or not
    for (int c : changed)
        now.values[size_t(c)] = std::move(row.values[size_t(c)]);
    row.values = std::move(now.values);
    return old->key;
}

void Table::deleteRow(const Row &row)
{
    Database &db = effectiveDatabase();
    // under the lock, so that the database's check of other workstations runs first
    detail::WriteLock lock(db);
    {
        detail::Statement s(db, QStringLiteral("DELETE FROM %1 WHERE rowid = ?")
                                    .arg(quoted(t->def.name)));
        s.bind(1, row.key);
        s.run();
    }
    lock.commit();
}

bool Table::canModify() const
{
    return !t->readOnly;
}

bool Table::rangeInSql() const
{
    return true;
}

quint64 Table::tableWriteCount() const
{
    return effectiveDatabase().writeCount(t->writesKey);
}

QStringList Table::indexFields(const QString &indexName)
{
    if (t->def.fields.isEmpty()) {
        t->def = effectiveDatabase().tableDef(tableNameOf(t->tableName));
        t->lastChanged.clear();
        t->readSql.clear();
    }
    const IndexDef *idx = t->def.index(indexName);
    if (!idx && !indexName.isEmpty()) {
        // perhaps created by SQL since the table was opened
        t->def = effectiveDatabase().tableDef(tableNameOf(t->tableName));
        t->lastChanged.clear();
        t->readSql.clear();
        idx = t->def.index(indexName);
    }
    if (!idx)
        return {};
    QStringList names;
    for (const QString &f : idx->fields)
        names << (idx->descending ? f + QStringLiteral(" DESC") : f);
    return names;
}

bool Table::findKey(const QVariantList &values)
{
    const QStringList order = orderFields();
    if (values.size() > order.size())
        throw Error(QStringLiteral("قيم البحث أكثر من حقول الترتيب في %1").arg(name()));
    return locate(order.mid(0, values.size()).join(';'), values);
}

void Table::findNearest(const QVariantList &values)
{
    if (!isActive())
        throw Error(QStringLiteral("البيانات %1 مغلقة").arg(name()));
    const QStringList order = orderFields();
    if (values.size() > order.size())
        throw Error(QStringLiteral("قيم البحث أكثر من حقول الترتيب في %1").arg(name()));
    bool descending = false;
    if (!indexName().isEmpty()) {
        if (const IndexDef *idx = t->def.index(indexName()))
            descending = idx->descending;
    }
    std::vector<int> indexes;
    std::vector<QVariant> wanted;
    for (int i = 0; i < values.size(); ++i) {
        Field &f = field(order.at(i));
        indexes.push_back(f.index());
        wanted.push_back(f.convert(values.at(i)));
    }
    const int count = recordCount();
    int target = count; // none: the last row
    for (int r = 0; r < count && target == count; ++r) {
        int cmp = 0;
        for (size_t i = 0; i < indexes.size() && cmp == 0; ++i) {
            const Field &f = field(indexes[i]);
            cmp = detail::compareValues(rowValue(r, indexes[i]), wanted[i], f.type());
        }
        if (descending)
            cmp = -cmp;
        if (cmp >= 0)
            target = r;
    }
    if (count == 0)
        return;
    setRecNo(std::min(target, count - 1) + 1);
}

bool Table::exists()
{
    return effectiveDatabase().tableExists(tableNameOf(t->tableName));
}

TableDef Table::definition()
{
    return effectiveDatabase().tableDef(tableNameOf(t->tableName));
}

void Table::createTable(const TableDef &def)
{
    TableDef named = def;
    if (named.name.isEmpty())
        named.name = tableNameOf(t->tableName);
    close();
    effectiveDatabase().createTable(named);
    t->def = {};
    t->lastChanged.clear();
    t->readSql.clear();
}

void Table::emptyTable()
{
    effectiveDatabase().emptyTable(tableNameOf(t->tableName));
    if (isActive())
        refresh();
}

void Table::deleteTable()
{
    close();
    effectiveDatabase().deleteTable(tableNameOf(t->tableName));
    t->def = {};
    t->lastChanged.clear();
    t->readSql.clear();
}

void Table::addIndex(const IndexDef &index)
{
    effectiveDatabase().addIndex(tableNameOf(t->tableName), index);
    t->def = effectiveDatabase().tableDef(tableNameOf(t->tableName));
    t->lastChanged.clear();
    t->readSql.clear();
}

} // namespace db
