/*
 * Wraps one SQLite connection: opens it on first use, rewrites table names in SQL, keeps prepared
 * statements, builds and alters tables, and nests transactions. execSql and scalar send their text
 * through translateSql, then a detail::Statement borrows the prepared form from the cache and
 * marks it busy. Only the outermost Transaction sends BEGIN and COMMIT; an inner rollback marks
 * the whole as failed. When a check before writing is set, a write outside a transaction gets a
 * WriteLock of its own. Database::Private holds the state they share, and the code that changes
 * the schema empties its caches first.
 */
#include "platform/db/Database.h"

#include "platform/db/DataFolder.h"
#include "platform/db/Dataset.h"
#include "platform/db/Defaults.h"
#include "platform/db/Error.h"
#include "platform/db/Numbering.h"
#include "platform/db/Sqlite.h"
#include "platform/db/WriteChecks.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <optional>

namespace db {

namespace detail {
// Takes the write lock for a statement that writes outside a transaction.
void lockForStatement(std::optional<WriteLock> &lock, Database &database);
} // namespace detail

using detail::quoted;

namespace {

// Held inside a function so that it exists even when a global object resolves a path during
// start-up.
std::function<QString(const QString &)> &pathResolver()
{
    static std::function<QString(const QString &)> resolver;
    return resolver;
}

// Whether the statement, about to run, writes to the database while no transaction runs.
// Transaction statements (BEGIN IMMEDIATE counts as a write for SQLite) and pragmas, which set
// the connection up, write no row.
bool writesOutsideTransaction(sqlite3 *connection, sqlite3_stmt *statement)
{
    // Autocommit is off while a transaction runs. A busy statement is already part-way through its
    // rows, so the question was settled at its first step.
    if (!sqlite3_get_autocommit(connection) || sqlite3_stmt_busy(statement)
        || sqlite3_stmt_readonly(statement))
        return false;
    const char *sql = sqlite3_sql(statement);
    if (!sql)
        return false;
    while (*sql && QChar::isSpace(uchar(*sql)))
        ++sql;
    for (const char *verb : {"PRAGMA", "BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT",
                             "RELEASE"}) {
        const size_t n = qstrlen(verb);
        // The character after the verb must not continue the word: "END;" matches END, "ENDING"
        // does not. Reading sql[n] stays within the text, as n matched characters are followed by
        // at least the closing zero.
        if (qstrnicmp(sql, verb, n) == 0 && !QChar::isLetterOrNumber(uchar(sql[n])))
            return false;
    }
    return true;
}

QString defaultResolve(const QString &path)
{
    // Only the separators change: "data\old" becomes "data/old".
    QString p = path;
    p.replace('\\', '/');
    return p;
}

// A default as a column clause: numbers as they are, texts quoted.
QString defaultSql(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // 17 significant digits are enough to read the same double back.
        return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: {
        // A quote inside the text is doubled, as SQL wants: l'eau is written 'l''eau'.
        // defaultFromSql undoes this.
        QString text = value.toString();
        text.replace('\'', QStringLiteral("''"));
        return '\'' + text + '\'';
    }
    }
}

// A column's default read back from its clause; an expression we do not write reads as none.
QVariant defaultFromSql(const QString &sql)
{
    // Reverses defaultSql: 'l''eau' gives the text l'eau, 12 a whole number, 2.5 a double.
    // CURRENT_DATE is none of these and gives an invalid value.
    if (sql.size() >= 2 && sql.startsWith('\'') && sql.endsWith('\'')) {
        QString text = sql.mid(1, sql.size() - 2);
        return text.replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    bool ok = false;
    const qint64 whole = sql.toLongLong(&ok);
    if (ok)
        return whole;
    const double number = sql.toDouble(&ok);
    return ok ? QVariant(number) : QVariant();
}

// Defaults by lower-case field name.
Defaults byLowerName(const Defaults &defaults)
{
    Defaults out;
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        out.insert(it.key().toLower(), it.value());
    return out;
}

// The defaults db::createTable and db::restructure hand to the next createTable or restructure
// of this thread.
thread_local const Defaults *givenDefaults = nullptr;

Defaults takeGivenDefaults()
{
    // The pointer refers to the caller's object, so its content is copied, with lower-case keys.
    // It is cleared at once, or a table created later on this thread would receive defaults meant
    // for this one.
    Defaults defaults = givenDefaults ? byLowerName(*givenDefaults) : Defaults();
    givenDefaults = nullptr;
    return defaults;
}

// Every write counted by any database (Database::writesEverywhere()).
std::atomic<quint64> allWrites{0};

// The first word of a statement's text, upper case.
QByteArray verbOf(const char *sql)
{
    // Leading blanks and opening parentheses are passed over, so "  delete from x" gives DELETE. A
    // text starting with anything other than a letter after them gives an empty word.
    while (*sql && (QChar::isSpace(uchar(*sql)) || *sql == '('))
        ++sql;
    const char *end = sql;
    while (*end && QChar::isLetter(uchar(*end)))
        ++end;
    return QByteArray(sql, int(end - sql)).toUpper();
}

// One name of a statement's text at `at` ("x", [x], `x` or a bare word), moved past; empty
// when there is none.
QString nameAt(const QString &text, qsizetype &at)
{
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    if (at >= text.size())
        return {};
    const QChar open = text.at(at);
    const QChar close = open == u'[' ? u']' : open;
    if (open == u'"' || open == u'`' || open == u'[') {
        QString name;
        for (++at; at < text.size(); ++at) {
            if (text.at(at) == close) {
                // A doubled closing quote stands for one character of the name, so "a""b" reads as
                // a"b. Square brackets have no such escape and end at the first ].
                if (close != u']' && at + 1 < text.size() && text.at(at + 1) == close) {
                    name += close;
                    ++at;
                    continue;
                }
                ++at;
                return name;
            }
            name += text.at(at);
        }
        // A quoted name that is not closed counts as no name.
        return {};
    }
    const qsizetype start = at;
    while (at < text.size() && (text.at(at).isLetterOrNumber() || text.at(at) == u'_'))
        ++at;
    return text.mid(start, at - start);
}

// The table a "DELETE FROM [schema.]table …" deletes from, lower case; empty when the text
// says it otherwise.
QString deletedTable(const char *sql)
{
    // For DELETE FROM main."Eleves" the names read are delete, from and main; the dot after main
    // makes the next one the table, giving "eleves". An empty result makes tableWritten count the
    // delete against every table.
    const QString text = QString::fromUtf8(sql);
    qsizetype at = 0;
    if (nameAt(text, at).compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0
        || nameAt(text, at).compare(QLatin1String("from"), Qt::CaseInsensitive) != 0)
        return {};
    QString name = nameAt(text, at);
    if (at < text.size() && text.at(at) == u'.') {
        ++at;
        name = nameAt(text, at);
    }
    return name.toLower();
}

// The same number as SQLite's default limit on attached databases.
constexpr int maxAttached = 10;
constexpr int busyTimeoutMs = 5000;
// Texts built with names in them could fill the cache without end.
constexpr int maxCachedStatements = 1000;

} // namespace

// The state of one connection and the caches that depend on it. The cache owns its statements, and
// busy marks those lent to a living Statement, whose destructor hands them back.
struct Database::Private
{
    WriteChecks writeChecks;
    bool beginExclusive = false; // the next outer transaction takes the exclusive lock
    QString name;
    QString folder;
    QString fileName;
    bool exclusive = false;
    sqlite3 *connection = nullptr;
    // Keyed by the translated text, so the same SQL in two spellings is prepared twice.
    QHash<QString, sqlite3_stmt *> cache;
    QSet<sqlite3_stmt *> busy;
    QHash<sqlite3_stmt *, QList<QString>> parameterNames; // of cached statements
    QSet<QString> severalStatements; // execSql texts run statement by statement
    QHash<QString, QString> translations; // of texts that name no folder
    // Definitions read back, valid while the schema version stays the same (any connection's
    // change of any table moves it).
    QHash<QString, TableDef> definitions;
    // Means that no version has been read yet, so the next tableDef() reads its table afresh.
    qint64 definitionsVersion = -1;
    QList<Dataset *> datasets;
    // The number of nested transactions now open, 0 for none. An inner rollback sets failed, which
    // makes the outer commit roll back instead.
    int depth = 0;
    bool failed = false;
    bool reloading = false;
    // for changeStamp(): connections made, rollbacks on the current one
    quint64 connections = 0;
    // SQLite's rollback hook keeps the address of this counter, so it must outlive the connection.
    // open() sets it back to 0 each time.
    quint64 rollbacks = 0;
    // for writeCount(): rows written by table (lower case), and the changes that may have
    // touched any table (definitions, a delete whose table the text does not say plainly)
    QHash<QString, quint64> tableWrites;
    quint64 everyTable = 0;
    quint64 anyWrite = 0;
    // the table the last row written was in: a statement or a walk writes one table many times
    const char *hookTable = nullptr;
    QByteArray hookName;
    QString hookKey;

    void rowWritten(const char *table)
    {
        // Address and text must both match the last row's, because an address can come back
        // holding another name. A match saves the conversion and lower-casing for each row of a
        // long write.
        if (table != hookTable || hookName != table) {
            hookTable = table;
            hookName = table;
            hookKey = QString::fromUtf8(table).toLower();
        }
        ++tableWrites[hookKey];
        ++anyWrite;
        // Relaxed order is enough for a plain tally: no other data is handed between threads
        // through it.
        allWrites.fetch_add(1, std::memory_order_relaxed);
    }
    void tableWritten(const QString &key)
    {
        // An empty key means that the table is not known. writeCount() adds everyTable to each
        // table's own tally, so all of them appear changed.
        if (key.isEmpty())
            ++everyTable;
        else
            ++tableWrites[key];
        ++anyWrite;
        allWrites.fetch_add(1, std::memory_order_relaxed);
    }
    // After a statement ran to its end: what the row hook does not see. A delete of a whole
    // table is done without visiting its rows; definitions change no row.
    void statementRan(sqlite3_stmt *statement)
    {
        if (sqlite3_stmt_readonly(statement))
            return;
        const char *sql = sqlite3_sql(statement);
        if (!sql)
            return;
        // Rows inserted or updated are left to the row hook. A DELETE whose rows the hook did see
        // counts once more here, so the tallies tell that a table changed and not how many rows
        // did. A WITH text may end in a DELETE whose table is not looked for, so it counts for
        // every table.
        const QByteArray verb = verbOf(sql);
        if (verb == "DELETE")
            tableWritten(deletedTable(sql));
        else if (verb == "CREATE" || verb == "DROP" || verb == "ALTER" || verb == "WITH")
            tableWritten({});
    }
    // Attached folders: file path → alias, in order of use (last = most recent).
    QList<QPair<QString, QString>> attached;
    // Only goes up, so attachFolder does not give the alias of a detached folder to another one.
    int aliasCounter = 0;

    // After a rollback the schema version goes back and may be reached again by another change.
    void forgetDefinitions()
    {
        definitions.clear();
        definitionsVersion = -1;
    }

    // Statements in use are finalized by their owner once it is done with them.
    void finalizeAll()
    {
        // A busy statement leaves the cache but stays open. Its Statement later finds the entry
        // gone and finalizes it instead of handing it back.
        for (sqlite3_stmt *s : std::as_const(cache)) {
            if (!busy.contains(s))
                sqlite3_finalize(s);
        }
        cache.clear();
        busy.clear();
        parameterNames.clear();
        definitions.clear();
        definitionsVersion = -1;
    }
};

Database::Database(const QString &name, const QString &folder, const QString &fileName)
    : d(new Private)
{
    d->name = name;
    d->folder = folder;
    d->fileName = fileName;
}

Database::~Database()
{
    // close() runs handlers and closes datasets, which may throw; a destructor must not let that
    // out.
    try {
        close();
    } catch (...) {
    }
}

QString Database::name() const
{
    return d->name;
}

void Database::setName(const QString &name)
{
    d->name = name;
}

QString Database::folder() const
{
    return d->folder;
}

void Database::setFolder(const QString &folder)
{
    if (folder == d->folder)
        return;
    // The connection belongs to the old path, so it is closed; the next use opens the file in the
    // new folder.
    close();
    d->folder = folder;
}

QString Database::fileName() const
{
    return d->fileName;
}

void Database::setFileName(const QString &fileName)
{
    if (fileName == d->fileName)
        return;
    close();
    d->fileName = fileName;
}

QString Database::filePath() const
{
    // Without a folder the database lies in the current directory at the time of the call.
    const QString folder = d->folder.isEmpty() ? QDir::currentPath() : resolvePath(d->folder);
    return QDir(folder).filePath(d->fileName);
}

bool Database::isExclusive() const
{
    return d->exclusive;
}

void Database::setExclusive(bool exclusive)
{
    if (exclusive == d->exclusive)
        return;
    // Remembered even while closed: open() applies it to the next connection.
    d->exclusive = exclusive;
    if (isOpen())
        execSql(exclusive ? "PRAGMA locking_mode=EXCLUSIVE" : "PRAGMA locking_mode=NORMAL");
}

void Database::open()
{
    if (d->connection)
        return;
    // Runs before the path is put together, so a folder or file name set by the handler still
    // counts for this connection.
    if (beforeConnect)
        beforeConnect(*this);
    const QString path = filePath();
    // SQLite creates a missing file but not a missing folder. Testing here gives a message that
    // names the folder.
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        throw Error(QStringLiteral("مجلد قاعدة البيانات %1 غير موجود: %2")
                        .arg(d->name, QFileInfo(path).absolutePath()));
    sqlite3 *c = nullptr;
    // SQLITE_OPEN_NOMUTEX leaves out SQLite's own locking of the connection, so two threads must
    // not use it at the same time.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &c,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                       | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const int code = c ? sqlite3_extended_errcode(c) : rc;
        const QString message = QString::fromUtf8(c ? sqlite3_errmsg(c) : "out of memory");
        // The code and message were copied above because closing the handle frees them. A null
        // handle is accepted.
        sqlite3_close_v2(c);
        detail::Operation doing("فتح قاعدة البيانات", path);
        throw detail::sqliteError(code, message);
    }
    detail::waitWhenBusy(c, busyTimeoutMs);
    sqlite3_extended_result_codes(c, 1);
    // "Name" must never turn into a text when no column has that name (a column renamed by
    // another connection would read as its old name in every row)
    sqlite3_db_config(c, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(c, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    detail::registerCollation(c);
    // sorts of whole tables stay in memory instead of spilling to temporary files. A page cache
    // of 4 MB: a larger one filled up on a long read of a big school (every report card) and
    // held it to the end, for a few percent of speed on whole-school rewrites.
    sqlite3_exec(c, "PRAGMA temp_store = MEMORY; PRAGMA cache_size = -4000", nullptr, nullptr,
                 nullptr);
    // Must be set before the execSql and the handler below: they reach the connection through
    // handle(), which would otherwise open the file again.
    d->connection = c;
    ++d->connections;
    d->rollbacks = 0;
    sqlite3_rollback_hook(
        c, [](void *count) { ++*static_cast<quint64 *>(count); }, &d->rollbacks);
    // SQLite does not allow the connection to be used from within this hook, so rowWritten does no
    // more than count. It receives this Private, which has to stay in place while the connection
    // lives.
    sqlite3_update_hook(
        c,
        [](void *p, int, const char *, const char *table, sqlite3_int64) {
            static_cast<Private *>(p)->rowWritten(table);
        },
        d.get());
    if (d->exclusive)
        execSql("PRAGMA locking_mode=EXCLUSIVE");
    if (afterConnect)
        afterConnect(*this);
}

void Database::close()
{
    if (!d->connection)
        return;
    if (beforeDisconnect)
        beforeDisconnect(*this);
    // A copy is walked, since a dataset that closes may take itself off the list.
    const QList<Dataset *> datasets = d->datasets;
    for (Dataset *ds : datasets)
        ds->close();
    d->datasets.clear();
    // Finalized before the connection is closed, because sqlite3_close_v2 keeps a connection alive
    // for as long as a statement on it remains.
    d->finalizeAll();
    // Transaction objects may still be alive at this point. Their later rollback() finds no
    // connection and returns without touching the depth.
    if (d->depth > 0)
        sqlite3_exec(d->connection, "ROLLBACK", nullptr, nullptr, nullptr);
    d->depth = 0;
    d->failed = false;
    d->attached.clear();
    sqlite3_close_v2(d->connection);
    d->connection = nullptr;
}

bool Database::isOpen() const
{
    return d->connection != nullptr;
}

sqlite3 *Database::handle()
{
    // Opens on demand, so code that goes through handle() needs no open() of its own.
    open();
    return d->connection;
}

// Returns the rows changed as the difference between SQLite's running totals, rows changed by
// triggers included. A text of one statement runs from the cache. Several are prepared and run in
// turn up to the first failure, and those before it stay done unless a transaction surrounds the
// call.
int Database::execSql(const QString &sql, const QVariantMap &params)
{
    sqlite3 *c = handle();
    const QString translated = translateSql(sql);
    const auto before = sqlite3_total_changes64(c);
    // A rollback sent as text does not pass through Transaction, so the remembered definitions are
    // dropped here.
    if (translated.trimmed().startsWith(QLatin1String("ROLLBACK"), Qt::CaseInsensitive))
        d->forgetDefinitions();
    // One statement: prepared once, kept in the cache and run again from there.
    if (!d->severalStatements.contains(translated)
        && (d->cache.contains(translated) || d->cache.size() < maxCachedStatements)) {
        if (!d->cache.contains(translated)) {
            const QByteArray text = translated.toUtf8();
            const char *end = text.constData() + text.size();
            const char *tail = nullptr;
            sqlite3_stmt *s = nullptr;
            if (sqlite3_prepare_v3(c, text.constData(), int(text.size()),
                                   SQLITE_PREPARE_PERSISTENT, &s, &tail)
                != SQLITE_OK)
                detail::fail(c, translated);
            // Anything left after blanks and semicolons, even a comment, sends the text to the
            // loop below. It is remembered in severalStatements, so later calls go there directly.
            while (tail < end && (QChar::isSpace(uchar(*tail)) || *tail == ';'))
                ++tail;
            if (s && tail == end) {
                d->cache.insert(translated, s);
            } else {
                sqlite3_finalize(s);
                d->severalStatements.insert(translated);
            }
        }
        if (d->cache.contains(translated)) {
            detail::Statement s(*this, translated);
            s.bindNamed(params);
            s.run();
            return int(sqlite3_total_changes64(c) - before);
        }
    }
    const QByteArray text = translated.toUtf8();
    const char *tail = text.constData();
    const char *end = tail + text.size();
    while (tail < end) {
        sqlite3_stmt *s = nullptr;
        const char *next = nullptr;
        // Each statement is prepared only after the one before it has run, so it can use a table
        // that the earlier one created. next then points to the start of the following statement.
        if (sqlite3_prepare_v2(c, tail, int(end - tail), &s, &next) != SQLITE_OK)
            detail::fail(c, translated);
        tail = next;
        if (!s)
            continue; // blanks or a lone ';'
        try {
            // as a single statement's step does: see Statement::step
            std::optional<detail::WriteLock> lock;
            if (d->writeChecks.beforeWrite && writesOutsideTransaction(c, s))
                detail::lockForStatement(lock, *this);
            for (int i = 1; i <= sqlite3_bind_parameter_count(s); ++i) {
                const char *n = sqlite3_bind_parameter_name(s, i);
                if (!n)
                    continue;
                // n + 1 steps over the sign that starts the name. Names are compared without case,
                // and one missing from params is bound with an invalid value.
                const QString name = QString::fromUtf8(n + 1);
                QVariant v;
                for (auto it = params.begin(); it != params.end(); ++it) {
                    if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                        v = it.value();
                        break;
                    }
                }
                detail::bind(c, s, i, v);
            }
            int rc;
            // Rows are read and dropped: a statement has done all its work only when SQLITE_DONE
            // comes.
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE)
                detail::fail(c, translated);
            d->statementRan(s);
            if (lock)
                lock->commit();
        } catch (...) {
            sqlite3_finalize(s);
            throw;
        }
        sqlite3_finalize(s);
    }
    return int(sqlite3_total_changes64(c) - before);
}

QVariant Database::scalar(const QString &sql, const QVariantMap &params)
{
    // The value is the first column of the first row, or invalid when there is no row. The
    // Statement ends on return, which resets it, so an unfinished SELECT keeps no read lock.
    detail::Statement s(*this, translateSql(sql));
    s.bindNamed(params);
    if (!s.step())
        return {};
    return detail::columnValue(s.handle(), 0, FieldType::Unknown);
}

// Walks the text once. String literals, line comments and parameter names are copied as they
// stand, while a bare or double-quoted token ending in ".db" becomes a quoted table name. So
// "SELECT * FROM eleves.db" reads from the table eleves, and a token that names another folder
// gets that folder's alias in front, the folder being attached on the way.
QString Database::translateSql(const QString &sql)
{
    // the same texts come again and again; those naming no folder translate the same way
    if (const auto it = d->translations.constFind(sql); it != d->translations.constEnd())
        return it.value();
    // Set when a token names a folder. Such a translation may hold an alias that is detached
    // later, so it is worked out anew on each call.
    bool folders = false;
    auto isTokenChar = [](QChar c) {
        return c.isLetterOrNumber() || c == '_' || c == '\\' || c == '/' || c == '.'
               || c == ':' || c == '-';
    };
    auto tableRef = [this, &folders](const QString &name) -> QString {
        QString p = name;
        p.replace('\\', '/');
        // "../2020/eleves.db" splits into the folder "../2020" and the table "eleves"; without a
        // slash the table is taken from the connection's own schemas.
        const int slash = p.lastIndexOf('/');
        const QString table = tableNameFor(p.mid(slash + 1));
        if (slash < 0)
            return quoted(table);
        folders = true;
        const QString folder = p.left(slash);
        const QString resolved = QFileInfo(resolvePath(folder)).absoluteFilePath();
        const QString own = QFileInfo(filePath()).absolutePath();
        // Two missing folders both have an empty canonical path and would pass for the same one,
        // hence the test that the folder exists.
        if (QFileInfo(resolved).canonicalFilePath() == QFileInfo(own).canonicalFilePath()
            && !resolved.isEmpty() && QFileInfo::exists(resolved))
            return quoted(table);
        return attachFolder(resolved) + '.' + quoted(table);
    };
    auto endsWithDb = [](const QString &s) {
        // More than three characters are asked for, so a lone ".db" is not taken as a table with
        // an empty name.
        return s.size() > 3 && s.endsWith(QLatin1String(".db"), Qt::CaseInsensitive);
    };

    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        // A doubled quote does not end the literal, so 'l''eau.db' is copied whole and its ending
        // is not taken for a table.
        if (c == '\'') {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == '\'') {
                    if (j + 1 < n && sql.at(j + 1) == '\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // In a literal that is not closed, j has reached n, and mid() stops at the end of the
            // text.
            out += sql.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == '"') {
            qsizetype j = i + 1;
            QString content;
            while (j < n) {
                if (sql.at(j) == '"') {
                    if (j + 1 < n && sql.at(j + 1) == '"') {
                        content += '"';
                        j += 2;
                        continue;
                    }
                    break;
                }
                content += sql.at(j);
                ++j;
            }
            // A quoted name without the ending is an ordinary column or table name and keeps its
            // quotes and spelling.
            out += endsWithDb(content) ? tableRef(content) : sql.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == '-' && i + 1 < n && sql.at(i + 1) == '-') {
            // The line end is left for the next round, which copies it like any other character.
            const qsizetype e = sql.indexOf('\n', i);
            const qsizetype stop = e < 0 ? n : e;
            out += sql.mid(i, stop - i);
            i = stop;
        } else if (c == ':' || !isTokenChar(c)) {
            out += c;
            ++i;
            if (c == ':') {
                // a parameter name: copied as it is
                while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == '_'))
                    out += sql.at(i++);
            }
        } else {
            // A colon after a single leading letter is read as a drive and stays in the token, as
            // in "C:\data\eleves.db". After anything longer it ends the token, and the next round
            // copies the parameter name.
            qsizetype j = i;
            while (j < n && isTokenChar(sql.at(j))) {
                // a parameter after an operator without blank ("a=:b" is split by '='; "-:x"
                // is not a path)
                if (sql.at(j) == ':' && j > i && !(j == i + 1 && sql.at(i).isLetter()))
                    break;
                ++j;
            }
            const QString token = sql.mid(i, j - i);
            out += endsWithDb(token) ? tableRef(token) : token;
            i = j;
        }
    }
    // Once the store is full nothing is thrown out; further texts are simply translated at each
    // call.
    if (!folders && d->translations.size() < maxCachedStatements)
        d->translations.insert(sql, out);
    return out;
}

QString Database::tableNameFor(const QString &fileName)
{
    QString t = fileName;
    if (t.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        t.chop(3);
    return t;
}

QString Database::attachFolder(const QString &folder)
{
    QDir dir(folder);
    QString file;
    // When a folder holds more than one of these files, the first in this order is attached.
    for (const char *candidate : {"school.db", "work.db", "install.db"}) {
        if (dir.exists(candidate)) {
            file = dir.filePath(candidate);
            break;
        }
    }
    if (file.isEmpty())
        throw Error(
            QStringLiteral("لا توجد قاعدة بيانات في المجلد %1").arg(db::shownPath(folder)));
    for (int k = 0; k < d->attached.size(); ++k) {
        if (d->attached.at(k).first == file) {
            // Moved to the end as the most recently used, so the first entry is the one to give up
            // when room is needed.
            const auto entry = d->attached.takeAt(k);
            d->attached.append(entry);
            return entry.second;
        }
    }
    if (d->attached.size() >= maxAttached) {
        // Inside a transaction nothing is detached, since the same operation may still use a
        // folder attached earlier. Outside one, an eleventh folder takes the place of the least
        // recently used.
        if (inTransaction())
            throw Error(QStringLiteral("عدد المجلدات في عملية واحدة أكثر من المسموح به (%1 على الأكثر)")
                            .arg(maxAttached));
        detach(d->attached.first().second);
    }
    const QString alias = QStringLiteral("vk_folder%1").arg(++d->aliasCounter);
    attachFile(alias, file);
    return alias;
}

void Database::attachFile(const QString &alias, const QString &file)
{
    // The path is bound as a value, so a quote in a folder name cannot break the statement.
    detail::Statement s(*this, QStringLiteral("ATTACH DATABASE ? AS ") + quoted(alias));
    s.bind(1, file);
    s.run();
    // Added only once ATTACH has succeeded, so the list holds no alias that SQLite does not know.
    d->attached.append({file, alias});
}

void Database::attach(const QString &alias, const QString &folder, const QString &fileName)
{
    const QString file = QDir(resolvePath(folder)).filePath(fileName);
    // ATTACH would create a missing file as an empty database instead of failing.
    if (!QFileInfo::exists(file))
        throw Error(QStringLiteral("قاعدة البيانات %1 غير موجودة").arg(db::shownPath(file)));
    // Unlike attachFolder, this does not make room by detaching: a caller who chose the alias may
    // still be using the others.
    if (d->attached.size() >= maxAttached)
        throw Error(QStringLiteral("عدد قواعد البيانات المفتوحة معا أكثر من المسموح به (%1 على الأكثر)").arg(maxAttached));
    attachFile(alias, file);
}

QString Database::folderSchema(const QString &folder)
{
    open();
    const QString resolved = QFileInfo(resolvePath(folder)).absoluteFilePath();
    const QString own = QFileInfo(filePath()).absolutePath();
    // The connection's own folder is already there as main and is not attached a second time.
    if (QFileInfo::exists(resolved)
        && QFileInfo(resolved).canonicalFilePath() == QFileInfo(own).canonicalFilePath())
        return QStringLiteral("main");
    return attachFolder(resolved);
}

void Database::detach(const QString &alias)
{
    // Statements may hold the schema: clear the cache first.
    d->finalizeAll();
    execSql(QStringLiteral("DETACH DATABASE ") + quoted(alias));
    // Taken off the list so that attachFolder attaches the file again when it is next named,
    // instead of returning an alias that is gone. Aliases are compared without case, as SQLite
    // does.
    for (int k = 0; k < d->attached.size(); ++k) {
        if (d->attached.at(k).second.compare(alias, Qt::CaseInsensitive) == 0) {
            d->attached.removeAt(k);
            break;
        }
    }
}

Transaction Database::transaction()
{
    return Transaction(*this);
}

bool Database::inTransaction() const
{
    return d->depth > 0;
}

QStringList Database::tableNames()
{
    QStringList names;
    // sqlite_master without a schema is main's, so tables of attached folders are not listed.
    // SQLite's own tables are left out by their prefix.
    detail::Statement s(*this, "SELECT name FROM sqlite_master WHERE type='table' "
                               "AND name NOT LIKE 'sqlite_%' ORDER BY name");
    while (s.step())
        names << QString::fromUtf8(reinterpret_cast<const char *>(
            sqlite3_column_text(s.handle(), 0)));
    return names;
}

bool Database::tableExists(const QString &table)
{
    detail::Statement s(*this, "SELECT 1 FROM sqlite_master WHERE type='table' "
                               "AND name = ? COLLATE NOCASE");
    s.bind(1, tableNameFor(table));
    return s.step();
}

TableDef Database::tableDef(const QString &table)
{
    const QString name = tableNameFor(table);
    // datasets are opened again and again: their definitions are read once per schema version
    qint64 version;
    {
        // The braces end this statement before a definition is read, which runs several statements
        // of its own.
        detail::Statement s(*this, QStringLiteral("PRAGMA schema_version"));
        s.step();
        version = sqlite3_column_int64(s.handle(), 0);
    }
    if (version != d->definitionsVersion) {
        d->definitions.clear();
        d->definitionsVersion = version;
    }
    // Lower case, so "Eleves" and "eleves.db" share one entry; the definition itself keeps the
    // spelling stored in the database.
    const QString key = name.toLower();
    if (const auto it = d->definitions.constFind(key); it != d->definitions.constEnd())
        return it.value();
    const TableDef def = readTableDef(name);
    d->definitions.insert(key, def);
    return def;
}

TableDef Database::readTableDef(const QString &name)
{
    if (!tableExists(name)) {
        // a file with no table at all (left empty by a failed copy, or not a school's) is not a
        // missing table the user could do anything about
        if (tableNames().isEmpty())
            throw Error(QStringLiteral("قاعدة البيانات فارغة أو تالفة: لا تحتوي على أي جدول.\n%1")
                            .arg(db::shownPath(filePath())));
        throw Error(QStringLiteral("الجدول «%1» غير موجود في قاعدة البيانات:\n%2")
                        .arg(name, db::shownPath(filePath())));
    }
    TableDef def;
    {
        // The spelling stored in the schema replaces the caller's. Index and trigger names are
        // built from it, and renameTable compares that prefix with case.
        detail::Statement s(*this, "SELECT name FROM sqlite_master WHERE type='table' "
                                   "AND name = ? COLLATE NOCASE");
        s.bind(1, name);
        s.step();
        def.name = QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(s.handle(), 0)));
    }
    auto text = [](sqlite3_stmt *st, int col) {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, col));
        return t ? QString::fromUtf8(t) : QString();
    };
    {
        detail::Statement s(*this, "SELECT name, type FROM pragma_table_info(?)");
        s.bind(1, def.name);
        while (s.step()) {
            FieldDef f;
            f.name = text(s.handle(), 0);
            f.type = fieldTypeFromDeclared(text(s.handle(), 1), &f.size);
            def.fields << f;
        }
    }
    QList<QPair<QString, QString>> indexes; // name, origin
    QList<bool> uniques;
    {
        detail::Statement s(*this, "SELECT name, \"unique\", origin FROM pragma_index_list(?) "
                                   "ORDER BY seq DESC");
        s.bind(1, def.name);
        while (s.step()) {
            indexes.append({text(s.handle(), 0), text(s.handle(), 2)});
            uniques << (sqlite3_column_int(s.handle(), 1) != 0);
        }
    }
    for (int k = 0; k < indexes.size(); ++k) {
        IndexDef idx;
        const QString sqliteName = indexes.at(k).first;
        // "pk" is SQLite's origin for the index behind a PRIMARY KEY clause. Its name is SQLite's
        // own, so the definition leaves it empty.
        idx.primary = indexes.at(k).second == "pk";
        idx.unique = uniques.at(k);
        if (!idx.primary) {
            // Takes off the table prefix that addIndex puts on: "Eleves:ParNom" gives "ParNom". An
            // index without a colon keeps its whole name.
            const int colon = sqliteName.indexOf(':');
            idx.name = colon >= 0 ? sqliteName.mid(colon + 1) : sqliteName;
        }
        // key = 1 keeps the indexed columns and drops the row id that SQLite appends to each
        // index.
        detail::Statement s(*this, "SELECT name, desc, coll FROM pragma_index_xinfo(?) "
                                   "WHERE key = 1 ORDER BY seqno");
        s.bind(1, sqliteName);
        bool anyDesc = false;
        while (s.step()) {
            idx.fields << text(s.handle(), 0);
            // A definition knows one direction for the whole index, so a single descending column
            // marks it descending. indexColumns then writes DESC on each column.
            anyDesc = anyDesc || sqlite3_column_int(s.handle(), 1) != 0;
        }
        idx.descending = anyDesc;
        def.indexes << idx;
    }
    return def;
}

static QString columnSql(const FieldDef &f, const QVariant &initial)
{
    QString s = quoted(f.name) + ' ' + declaredType(f.type, f.size);
    // With the collation in the column itself, comparisons, sorting and the primary key use it
    // without naming it in each query.
    if (isTextType(f.type))
        s += QStringLiteral(" COLLATE ARABIC");
    if (initial.isValid() && !initial.isNull())
        s += QStringLiteral(" DEFAULT ") + defaultSql(initial);
    return s;
}

void createTable(Database &database, const TableDef &def, const Defaults &defaults)
{
    // The member function has no parameter for defaults, so they travel in this thread's pointer.
    // The guard makes sure that no pointer to the caller's object is left behind, whatever the
    // call throws.
    givenDefaults = &defaults;
    const auto done = qScopeGuard([] { givenDefaults = nullptr; });
    database.createTable(def);
}

void restructure(Database &database, const TableDef &def, const Defaults &added)
{
    givenDefaults = &added;
    const auto done = qScopeGuard([] { givenDefaults = nullptr; });
    database.restructure(def);
}

Defaults tableDefaults(Database &database, const QString &table)
{
    // Throws when the table does not exist, and gives the stored spelling for the query below.
    const TableDef def = database.tableDef(table);
    Defaults defaults;
    detail::Statement s(database, "SELECT name, dflt_value FROM pragma_table_info(?) "
                                  "WHERE dflt_value IS NOT NULL");
    s.bind(1, def.name);
    while (s.step()) {
        const auto text = [&](int col) {
            return QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(s.handle(), col)));
        };
        // dflt_value is the SQL text of the clause, so a text default still has its quotes here. A
        // default that does not read as a text or number is left out of the result.
        const QVariant value = defaultFromSql(text(1));
        if (value.isValid())
            defaults.insert(text(0), value);
    }
    return defaults;
}

static QString indexColumns(const TableDef &def, const IndexDef &idx)
{
    QStringList cols;
    for (const QString &name : idx.fields) {
        // The definition's spelling is used when the field is found. The collation is repeated
        // from the column because SQLite uses an index for a sort only when both have the same
        // one.
        const FieldDef *f = def.field(name);
        QString c = quoted(f ? f->name : name);
        if (f && isTextType(f->type))
            c += QStringLiteral(" COLLATE ARABIC");
        if (idx.descending)
            c += QStringLiteral(" DESC");
        cols << c;
    }
    return cols.join(", ");
}

namespace {

// The numbering triggers carry their table's name, as our indexes do.
QString numberingTrigger(const QString &table, const QString &field, const char *when)
{
    // For the field Num of Eleves this gives "Eleves:Num:insert" and "Eleves:Num:update".
    // numberRows looks the triggers up by exactly these names.
    return table + ':' + field + ':' + QLatin1String(when);
}

QList<FieldDef> autoIncFields(const TableDef &def)
{
    QList<FieldDef> fields;
    for (const FieldDef &f : def.fields) {
        if (f.type == FieldType::AutoInc)
            fields << f;
    }
    return fields;
}

void addNumbering(Database &database, const TableDef &def)
{
    // Done by SQLite itself, so that no path can store a row without its number: a dataset's
    // insert numbers the row beforehand and the trigger finds nothing to do; plain SQL, batch
    // moves, imports and copies that leave it empty or repeat a number get the next one.
    const QString table = quoted(def.name);
    for (const FieldDef &f : autoIncFields(def)) {
        const QString field = quoted(f.name);
        // max() passes over NULL, so with the numbers 1, 2 and 5 a row without one gets 6. In a
        // table with no number yet, coalesce turns the missing maximum into 0 and the first row
        // gets 1.
        const QString next = QStringLiteral("UPDATE %1 SET %2 = (SELECT coalesce(max(%2), 0) + 1 "
                                            "FROM %1) WHERE rowid = NEW.rowid;")
                                 .arg(table, field);
        // The row is already stored when the trigger runs, so the search for a repeated number
        // must leave out the row itself. IF NOT EXISTS lets numberRows call this for a table that
        // has only some of its triggers.
        database.execSql(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 FOR EACH ROW "
                               "WHEN NEW.%3 IS NULL OR EXISTS (SELECT 1 FROM %2 WHERE %3 = "
                               "NEW.%3 AND rowid <> NEW.rowid) BEGIN %4 END")
                    .arg(quoted(numberingTrigger(def.name, f.name, "insert")), table, field,
                         next));
        // Both triggers set a number that is not NULL, so this condition is false for their own
        // updates and nothing fires in a circle.
        database.execSql(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF %3 ON %2 FOR "
                               "EACH ROW WHEN NEW.%3 IS NULL BEGIN %4 END")
                    .arg(quoted(numberingTrigger(def.name, f.name, "update")), table, field,
                         next));
    }
}

} // namespace

void Database::createTable(const TableDef &def)
{
    // Taken before the first check, so that a refusal below leaves no defaults waiting for another
    // table.
    const Defaults defaults = takeGivenDefaults();
    const QString name = tableNameFor(def.name);
    if (name.isEmpty() || def.fields.isEmpty())
        throw Error(QStringLiteral("لا يمكن إنشاء جدول بدون اسم أو بدون حقول"));
    if (tableExists(name))
        throw Error(QStringLiteral("الجدول %1 موجود من قبل").arg(name));
    QStringList cols;
    for (const FieldDef &f : def.fields)
        cols << columnSql(f, defaults.value(f.name.toLower()));
    if (const IndexDef *pk = def.primaryKey()) {
        QStringList keys;
        for (const QString &k : pk->fields) {
            // The key is written in the spelling of the field list. A key field that is not in the
            // list is refused before any SQL runs.
            const FieldDef *f = def.field(k);
            if (!f)
                throw Error(QStringLiteral("حقل المفتاح %2 غير موجود في الجدول %1").arg(name, k));
            keys << quoted(f->name);
        }
        cols << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(", "));
    }
    // The table, its indexes and its triggers stand in one transaction, so a failure in any of
    // them leaves no half-built table. Within a caller's transaction it merely nests.
    Transaction t(*this);
    execSql(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(name), cols.join(", ")));
    // def may say "eleves.db", whereas the triggers need the bare table name both in their own
    // names and in their text.
    TableDef named = def;
    named.name = name;
    for (const IndexDef &idx : def.indexes) {
        if (!idx.primary)
            addIndex(name, idx);
    }
    addNumbering(*this, named);
    t.commit();
}

// Gives tables with automatic number fields their triggers and fills in missing numbers, returning
// the names of the tables it worked on. A table is left unwritten when both triggers of each such
// field exist and no row lacks a number. Each table has its own transaction, so a failure keeps
// the tables done before it, unless the caller has one open.
QStringList numberRows(Database &database)
{
    QStringList changed;
    for (const QString &name : database.tableNames()) {
        const TableDef def = database.tableDef(name);
        const QList<FieldDef> counters = autoIncFields(def);
        bool upToDate = true;
        for (const FieldDef &f : counters) {
            for (const char *when : {"insert", "update"}) {
                // Once something is found missing, the && spares the remaining queries.
                upToDate = upToDate
                           && !database
                                   .scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE "
                                                          "type = 'trigger' AND name = :name"),
                                           {{QStringLiteral("name"),
                                             numberingTrigger(def.name, f.name, when)}})
                                   .isNull();
            }
            upToDate = upToDate
                       && database
                              .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NULL LIMIT 1")
                                          .arg(quoted(def.name), quoted(f.name)))
                              .isNull();
        }
        if (upToDate)
            continue;
        Transaction t(database);
        addNumbering(database, def);
        for (const FieldDef &f : counters) {
            // The row ids are gathered and the reading statement ended before the table is
            // written, so the updates cannot disturb the walk.
            QList<qint64> rows;
            {
                detail::Statement s(database, QStringLiteral("SELECT rowid FROM %1 WHERE %2 IS "
                                                             "NULL ORDER BY rowid")
                                                  .arg(quoted(def.name), quoted(f.name)));
                while (s.step())
                    rows << sqlite3_column_int64(s.handle(), 0);
            }
            const QString next = QStringLiteral("UPDATE %1 SET %2 = (SELECT coalesce(max(%2), 0) "
                                                "+ 1 FROM %1) WHERE rowid = :row")
                                     .arg(quoted(def.name), quoted(f.name));
            // One row at a time, because each maximum must include the number given just before:
            // with 5 as the highest, rows 8 and 9 get 6 and 7.
            for (const qint64 row : rows)
                database.execSql(next, {{QStringLiteral("row"), row}});
        }
        t.commit();
        changed << def.name;
    }
    return changed;
}

void Database::emptyTable(const QString &table)
{
    execSql(QStringLiteral("DELETE FROM %1").arg(quoted(tableNameFor(table))));
}

void Database::deleteTable(const QString &table)
{
    d->finalizeAll();
    // SQLite drops the table's indexes and triggers with it, and a missing table is no error.
    execSql(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoted(tableNameFor(table))));
}

void Database::renameTable(const QString &from, const QString &to)
{
    // Gives the spelling stored in the database, which the prefix comparisons below need, and
    // throws when the table is missing.
    const QString oldName = tableDef(from).name;
    const QString newName = tableNameFor(to);
    d->finalizeAll();
    Transaction t(*this);
    execSql(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(oldName), quoted(newName)));
    // our index names carry their table's name (SQLite's are global): they follow it
    QList<QPair<QString, QString>> indexes;
    {
        // ALTER TABLE has already moved tbl_name to the new name. Indexes without SQL text are
        // those SQLite made for a key; they cannot be dropped and have no name of ours.
        detail::Statement s(*this, "SELECT name, sql FROM sqlite_master WHERE type = 'index' "
                                   "AND tbl_name = ? AND sql IS NOT NULL");
        s.bind(1, newName);
        while (s.step()) {
            indexes.append({QString::fromUtf8(reinterpret_cast<const char *>(
                                sqlite3_column_text(s.handle(), 0))),
                            QString::fromUtf8(reinterpret_cast<const char *>(
                                sqlite3_column_text(s.handle(), 1)))});
        }
    }
    for (const auto &[name, sql] : indexes) {
        if (!name.startsWith(oldName + ':'))
            continue;
        // Renaming Eleves to Notes turns "Eleves:ParNom" into "Notes:ParNom". Without this the old
        // prefix would stay, and a new table called Eleves could not create an index of that name.
        const QString renamed = newName + name.mid(oldName.size());
        // The stored text already names the new table, so only the index's own name is replaced in
        // it. The index is dropped and created because SQLite has no command to rename one.
        QString create = sql;
        create.replace(quoted(name), quoted(renamed));
        d->finalizeAll();
        execSql(QStringLiteral("DROP INDEX %1").arg(quoted(name)));
        execSql(create);
    }
    // so do the numbering triggers, made again under the new name
    QStringList triggers;
    {
        detail::Statement s(*this, "SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                   "AND tbl_name = ?");
        s.bind(1, newName);
        while (s.step()) {
            triggers << QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(s.handle(), 0)));
        }
    }
    bool renumbered = false;
    for (const QString &name : triggers) {
        if (!name.startsWith(oldName + ':'))
            continue;
        d->finalizeAll();
        execSql(QStringLiteral("DROP TRIGGER %1").arg(quoted(name)));
        renumbered = true;
    }
    // Made from the definition after the old ones are gone. A table that had no trigger with the
    // old prefix gets none here.
    if (renumbered)
        addNumbering(*this, tableDef(newName));
    t.commit();
}

void Database::addIndex(const QString &table, const IndexDef &index)
{
    // Reads the stored spelling of the table and throws when it does not exist, so the checks and
    // the index name below rest on the real definition.
    const TableDef def = tableDef(table);
    for (const QString &f : index.fields) {
        if (!def.field(f))
            throw Error(QStringLiteral("حقل الفهرس %2 غير موجود في الجدول %1").arg(def.name, f));
    }
    if (index.name.isEmpty())
        throw Error(QStringLiteral("لا يمكن إنشاء فهرس بدون اسم"));
    // The table's name and a colon go first because an index name may occur only once in a
    // database; two tables can then each have a "ParNom". readTableDef takes the prefix off again.
    execSql(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(),
                     quoted(def.name + ':' + index.name), quoted(def.name),
                     indexColumns(def, index)));
}

// Rebuilds the table: the old one is renamed to name$old, a new one is created, the columns found
// in both are copied, the old one is dropped and the indexes are added. All of it is one
// transaction, so a failure brings the old table back. Columns missing from def are lost, and new
// ones start with their default.
void Database::restructure(const TableDef &def)
{
    const Defaults added = takeGivenDefaults();
    const QString name = tableNameFor(def.name);
    Transaction t(*this);
    // A table that does not exist is simply created. createTable opens its own transaction, which
    // nests in t.
    if (!tableExists(name)) {
        db::createTable(*this, def, added);
        t.commit();
        return;
    }
    const TableDef old = tableDef(name);
    // The columns carried over keep their defaults; those given are added.
    Defaults defaults = byLowerName(tableDefaults(*this, name));
    // A given default replaces the kept one for the same field; byLowerName makes the keys of both
    // sides agree.
    defaults.insert(added);
    const QString temp = name + QStringLiteral("$old");
    d->finalizeAll();
    // A table left under this name would make the rename below fail.
    deleteTable(temp);
    renameTable(name, temp);
    // The primary key is part of CREATE TABLE and must be there from the start. The other indexes
    // wait until the rows are in, so that each is built once over the full table.
    TableDef bare = def;
    bare.name = name;
    bare.indexes.clear();
    if (const IndexDef *pk = def.primaryKey())
        bare.indexes << *pk;
    db::createTable(*this, bare, defaults);
    QStringList common;
    for (const FieldDef &f : def.fields) {
        // The old spelling serves both sides of the copy, since SQLite matches column names
        // without case.
        if (const FieldDef *o = old.field(f.name))
            common << quoted(o->name);
    }
    // The new table already has its numbering triggers, so rows that arrive without a number, or
    // repeat one, are numbered during the copy.
    if (!common.isEmpty())
        execSql(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                    .arg(quoted(name), common.join(", "), quoted(temp)));
    deleteTable(temp);
    for (const IndexDef &idx : def.indexes) {
        if (!idx.primary)
            addIndex(name, idx);
    }
    t.commit();
}

void Database::copyTo(const QString &folder, const QString &fileName)
{
    sqlite3 *source = handle();
    // Without a file name the copy keeps this database's own. The folder is resolved like any
    // other path and is created below when missing.
    const QString target = QDir(resolvePath(folder)).filePath(fileName.isEmpty() ? d->fileName
                                                                                 : fileName);
    detail::Operation doing("نسخ قاعدة البيانات", target);
    QDir().mkpath(QFileInfo(target).absolutePath());
    sqlite3 *dest = nullptr;
    if (sqlite3_open_v2(target.toUtf8().constData(), &dest,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const int code = dest ? sqlite3_extended_errcode(dest) : SQLITE_NOMEM;
        const QString message = QString::fromUtf8(dest ? sqlite3_errmsg(dest) : "out of memory");
        sqlite3_close_v2(dest);
        throw detail::sqliteError(code, message);
    }
    sqlite3_busy_timeout(dest, busyTimeoutMs);
    sqlite3_db_config(dest, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(dest, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_backup *backup = sqlite3_backup_init(dest, "main", source, "main");
    if (!backup) {
        // Code and message are read before the close, which frees them with the handle.
        const int code = sqlite3_extended_errcode(dest);
        const QString message = QString::fromUtf8(sqlite3_errmsg(dest));
        sqlite3_close_v2(dest);
        throw detail::sqliteError(code, message);
    }
    int rc;
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    // Read after finish, which leaves the backup's error on the target, and before the close,
    // which frees it.
    const QString message = QString::fromUtf8(sqlite3_errmsg(dest));
    sqlite3_close_v2(dest);
    if (rc != SQLITE_DONE)
        throw detail::sqliteError(rc, message);
}

void Database::setPathResolver(std::function<QString(const QString &)> resolver)
{
    pathResolver() = std::move(resolver);
}

QString Database::resolvePath(const QString &path)
{
    if (pathResolver())
        return pathResolver()(path);
    return defaultResolve(path);
}

Database &Database::forFolder(const QString &folder, const QString &fileName)
{
    // One per folder for the whole process, never destroyed: datasets anywhere, globals
    // included, may still refer to theirs while the process ends.
    static auto &databases = *new QHash<QString, Database *>;
    // Made absolute and cleaned, so "data" and "data/../data" lead to the same object and share
    // one connection and its transactions. The file name counts without case.
    const QString resolved = QDir::cleanPath(QFileInfo(resolvePath(folder)).absoluteFilePath());
    const QString key = resolved + '|' + fileName.toLower();
    // A reference into the hash: a new key starts as a null pointer, which is filled in here. The
    // first caller's spelling of the folder becomes the database's name.
    Database *&db = databases[key];
    if (!db)
        db = new Database(folder, resolved, fileName);
    return *db;
}

Database &Database::work()
{
    // The current directory is read at each call, so after a change of directory this is another
    // database.
    return forFolder(QDir::currentPath(), QStringLiteral("work.db"));
}

void Database::registerDataset(Dataset *dataset)
{
    if (!d->datasets.contains(dataset))
        d->datasets.append(dataset);
}

void Database::unregisterDataset(Dataset *dataset)
{
    d->datasets.removeAll(dataset);
}

// Transaction

Transaction::Transaction(Database &database)
    : m_database(&database)
{
    Database::Private &p = *database.d;
    database.open();
    // Only the outermost one sends BEGIN; nested ones raise the depth. IMMEDIATE takes the write
    // lock now, so a database locked by another workstation fails here and not in the middle of
    // the work.
    if (p.depth == 0) {
        database.execSql(p.beginExclusive ? QStringLiteral("BEGIN EXCLUSIVE")
                                          : QStringLiteral("BEGIN IMMEDIATE"));
        p.failed = false;
        // A check that refuses has already rolled back when it throws. The depth has not been
        // raised yet and no destructor runs for an unfinished object, so nothing remains to undo.
        detail::WriteLock::checkBeforeWrite(database);
        m_outer = true;
    }
    ++p.depth;
}

Transaction::Transaction(Transaction &&other) noexcept
    : m_database(other.m_database)
    , m_done(other.m_done)
    , m_outer(other.m_outer)
{
    // The object moved from counts as done, so its destructor does not roll back what the new
    // owner holds. The depth stays as it is, since this is still one transaction.
    other.m_done = true;
}

Transaction::~Transaction()
{
    // Leaving a scope without commit() rolls back. Errors are swallowed because the destructor may
    // be running while another exception is on its way.
    if (!m_done) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    if (m_done)
        return;
    // Marked before anything below can throw, or the destructor would roll back again and lower
    // the depth twice.
    m_done = true;
    Database::Private &p = *m_database->d;
    --p.depth;
    if (!m_outer)
        return;
    // An inner rollback cannot undo its own part alone, so the whole transaction goes and the
    // caller is told by the exception. The datasets are read again because they may show rows that
    // no longer exist.
    if (p.failed) {
        p.failed = false;
        sqlite3_exec(p.connection, "ROLLBACK", nullptr, nullptr, nullptr);
        p.forgetDefinitions();
        m_database->refreshDatasets();
        throw Error(QStringLiteral("تعذر جزء من العملية فألغيت كلها: لم يحفظ منها شيء"));
    }
    detail::WriteLock::runBeforeCommit(*m_database);
    if (sqlite3_exec(p.connection, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Copied before the ROLLBACK, which would replace the connection's last error with its own
        // result.
        const int code = sqlite3_extended_errcode(p.connection);
        const QString message = QString::fromUtf8(sqlite3_errmsg(p.connection));
        sqlite3_exec(p.connection, "ROLLBACK", nullptr, nullptr, nullptr);
        p.forgetDefinitions();
        m_database->refreshDatasets();
        throw detail::sqliteError(code, message, QStringLiteral("COMMIT"));
    }
}

void Transaction::rollback()
{
    if (m_done)
        return;
    m_done = true;
    Database::Private &p = *m_database->d;
    // close() has already rolled back and set the depth to 0; lowering it again would make it
    // negative.
    if (!p.connection)
        return;
    --p.depth;
    if (!m_outer) {
        // Nothing is undone yet: the writes stay until the outer transaction ends, which this flag
        // turns into a rollback even if it asks for a commit.
        p.failed = true;
        return;
    }
    p.failed = false;
    sqlite3_exec(p.connection, "ROLLBACK", nullptr, nullptr, nullptr);
    p.forgetDefinitions();
    m_database->refreshDatasets();
}

bool Transaction::isOuter() const
{
    return m_outer;
}

void Transaction::prepareCommit()
{
    // Nested transactions have nothing to prepare, since only the outer one commits. A throw from
    // below leaves this object not done, so its destructor still rolls back.
    if (m_done || !m_outer)
        return;
    Database::Private &p = *m_database->d;
    if (p.failed)
        throw Error(QStringLiteral("تعذر جزء من العملية فألغيت كلها: لم يحفظ منها شيء"));
    detail::WriteLock::runBeforeCommit(*m_database);
    // Written to the file now under the lock that keeps readers out (the busy handler waits
    // for them), so that the COMMIT that follows has nothing left to wait for.
    const int rc = sqlite3_db_cacheflush(p.connection);
    if (rc != SQLITE_OK)
        throw detail::sqliteError(rc, QString::fromUtf8(sqlite3_errstr(rc)),
                                  QStringLiteral("COMMIT"));
}

ChangeStamp Database::changeStamp()
{
    ChangeStamp stamp;
    if (!d->connection)
        return stamp;
    // changes moves with writes of this connection, rollbacks with those taken back, and
    // fileCounter also with commits of other connections. connection tells a reopened database
    // apart, whose own counts start again from 0.
    stamp.connection = d->connections;
    stamp.changes = sqlite3_total_changes64(d->connection);
    stamp.rollbacks = d->rollbacks;
    // The header's change counter, read through SQLite's own file handle: no lock is taken and
    // no other handle on the file is opened (closing one would drop this process's locks).
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(d->connection, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK
        && file && file->pMethods) {
        unsigned char bytes[4] = {0, 0, 0, 0};
        // The counter lies at byte 24 of the file, highest byte first: 00 00 01 02 gives 258. When
        // the read fails, for example on a file still empty, the stamp keeps its initial value.
        if (file->pMethods->xRead(file, bytes, 4, 24) == SQLITE_OK)
            stamp.fileCounter = quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16
                                | quint32(bytes[2]) << 8 | quint32(bytes[3]);
    }
    return stamp;
}

quint64 Database::writeCount(const QString &table) const
{
    if (table.isEmpty())
        return d->anyWrite;
    // Has meaning only against an earlier value: a table that was not touched may also move,
    // through everyTable.
    return d->everyTable + d->tableWrites.value(table.toLower());
}

quint64 Database::writesEverywhere()
{
    return allWrites.load(std::memory_order_relaxed);
}

bool Database::isReloading() const
{
    return d->reloading;
}

void Database::refreshDatasets()
{
    d->reloading = true;
    const auto done = qScopeGuard([this] { d->reloading = false; });
    // A copy, because reading a dataset again can run handlers that register or unregister others.
    const QList<Dataset *> datasets = d->datasets;
    // Each back on the row it showed, found by key once all are read: a master read again
    // takes its details to their first row, and a window stays on the record it showed.
    struct Shown
    {
        Dataset *dataset;
        quint64 serial;
        qint64 key;
    };
    std::vector<Shown> shown;
    for (Dataset *ds : datasets) {
        try {
            // A dataset being edited is left out here and below, so the user's unsaved input is
            // not lost. Each one has its own try, so that a failure does not keep the others from
            // being read again.
            if (ds->isActive() && !ds->isEditing()) {
                if (const Bookmark b = ds->bookmark(); b.isValid())
                    shown.push_back({ds, ds->serial(), b.key});
            }
        } catch (...) {
        }
    }
    for (Dataset *ds : datasets) {
        try {
            if (ds->isActive() && !ds->isEditing())
                ds->refresh();
        } catch (...) {
        }
    }
    // (a master moved back re-reads its details: they are moved back at the next turn)
    for (size_t turn = 0; turn < shown.size(); ++turn) {
        // A chain of a master, its detail and a detail of that may need one turn for each level.
        // The number of turns is bounded by the number of datasets, so two that keep moving each
        // other cannot go on without end.
        bool moved = false;
        for (const Shown &s : shown) {
            try {
                // The refreshes may have destroyed a dataset, so its pointer is used only after
                // alive() has confirmed it by the serial noted before. One that already stands on
                // its row is not moved, which lets the turns come to an end.
                if (!Dataset::alive(s.dataset, s.serial) || !s.dataset->isActive()
                    || s.dataset->isEditing() || s.dataset->bookmark().key == s.key)
                    continue;
                // The call stands first so that it is made even when an earlier dataset has moved
                // in this turn.
                moved = s.dataset->gotoBookmark(Bookmark{s.key, 0}) || moved;
            } catch (...) {
            }
        }
        if (!moved)
            break;
    }
}

void setWriteChecks(Database &database, WriteChecks checks)
{
    detail::WriteLock::setChecks(database, std::move(checks));
}

Transaction exclusiveTransaction(Database &database)
{
    // The Transaction constructor reads this flag while the return value is built, and the guard
    // clears it afterwards, also on a throw. Inside a transaction already open the flag has no
    // effect, as no new BEGIN is sent.
    detail::WriteLock::setExclusiveBegin(database, true);
    const auto reset = qScopeGuard([&database] {
        detail::WriteLock::setExclusiveBegin(database, false);
    });
    return Transaction(database);
}

// Statement

namespace detail {

void WriteLock::setChecks(Database &database, WriteChecks checks)
{
    database.d->writeChecks = std::move(checks);
}

void WriteLock::setExclusiveBegin(Database &database, bool exclusive)
{
    database.d->beginExclusive = exclusive;
}

void WriteLock::checkBeforeWrite(Database &database)
{
    // Called right after BEGIN, so the check looks at the database under the lock that the write
    // will use.
    const auto &check = database.d->writeChecks.beforeWrite;
    if (!check)
        return;
    try {
        check(database);
    } catch (...) {
        // refused before anything was written: the lock just taken is given back
        sqlite3_exec(database.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void WriteLock::runBeforeCommit(Database &database)
{
    // Runs while the transaction is still open, so what the hook writes through this connection is
    // committed or rolled back with the rest.
    const auto &hook = database.d->writeChecks.beforeCommit;
    if (!hook)
        return;
    try {
        hook(database);
    } catch (...) {
        // what it keeps is an afterthought of the write, never a reason to lose it
    }
}

WriteLock::WriteLock(Database &database)
    : m_database(database)
{
    sqlite3 *c = database.handle();
    // A transaction is running already, begun by a Transaction or by SQL text. This lock does not
    // own it and leaves its end to whoever began it.
    if (database.d->depth > 0 || !sqlite3_get_autocommit(c))
        return;
    // Goes through Statement::step, which would ask for a WriteLock in its turn;
    // writesOutsideTransaction returns false for BEGIN and so keeps the two from calling each
    // other without end.
    database.execSql(QStringLiteral("BEGIN IMMEDIATE"));
    checkBeforeWrite(database);
    m_own = true;
}

void lockForStatement(std::optional<WriteLock> &lock, Database &database)
{
    try {
        // When this throws, the optional stays empty. For a read-only file the statement then runs
        // without a lock, and the caller has nothing to commit.
        lock.emplace(database);
    } catch (const Error &e) {
        // A file that cannot be written refuses the statement too, and its own refusal names
        // what was not written; the write checks have nothing to guard there.
        if ((e.sqliteCode() & 0xff) != SQLITE_READONLY)
            throw;
    }
}

WriteLock::~WriteLock()
{
    // Still owned means that commit() was not reached or did not succeed. The connection is tested
    // because the database may have been closed meanwhile.
    if (m_own && m_database.d->connection)
        sqlite3_exec(m_database.d->connection, "ROLLBACK", nullptr, nullptr, nullptr);
}

void WriteLock::commit()
{
    if (!m_own)
        return;
    // The hook runs before COMMIT, as it does for a Transaction, so both kinds of write go through
    // the same steps.
    runBeforeCommit(m_database);
    m_database.execSql(QStringLiteral("COMMIT")); // on a failure the destructor rolls back
    m_own = false;
}

Statement::Statement(Database &database, const QString &sql)
    : m_database(database)
    , m_sql(sql)
{
    sqlite3 *c = database.handle();
    Database::Private &p = *database.d;
    auto it = p.cache.constFind(sql);
    if (it != p.cache.constEnd() && !p.busy.contains(it.value())) {
        // Borrowed only when free. If the same text is still being stepped through further up the
        // call chain, the other branch prepares a second statement, which stays out of the cache
        // and is finalized by its own destructor.
        m_statement = it.value();
        m_cached = true;
    } else {
        const QByteArray u = sql.toUtf8();
        // Compiles the first statement of the text and ignores the rest; execSql therefore uses
        // this class only for texts it found to hold a single one.
        if (sqlite3_prepare_v3(c, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT,
                               &m_statement, nullptr)
            != SQLITE_OK)
            fail(c, sql);
        if (it == p.cache.constEnd()) {
            p.cache.insert(sql, m_statement);
            m_cached = true;
        }
    }
    if (m_cached)
        p.busy.insert(m_statement);
}

Statement::~Statement()
{
    if (!m_statement)
        return;
    // Handed back only while the cache still holds this very statement as busy. The reset ends its
    // read, and clearing the bindings keeps old values from the next user. After finalizeAll() the
    // entry is gone or belongs to another statement, so this one is finalized.
    if (m_cached && m_database.d->cache.value(m_sql) == m_statement
        && m_database.d->busy.contains(m_statement)) {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        m_database.d->busy.remove(m_statement);
    } else {
        sqlite3_finalize(m_statement);
    }
}

void Statement::bind(int index, const QVariant &value)
{
    detail::bind(m_database.d->connection, m_statement, index, value);
}

void Statement::bindNamed(const QVariantMap &params)
{
    Database::Private &p = *m_database.d;
    // The names are remembered by statement address. They are kept only for a statement still in
    // the cache, because the address of a finalized one may come back for another text.
    const bool kept = m_cached && p.cache.value(m_sql) == m_statement;
    auto it = kept ? p.parameterNames.constFind(m_statement) : p.parameterNames.constEnd();
    QList<QString> names;
    if (it != p.parameterNames.constEnd()) {
        names = it.value();
    } else {
        // ":name" without its colon; empty for a "?"
        const int count = sqlite3_bind_parameter_count(m_statement);
        names.reserve(count);
        for (int i = 1; i <= count; ++i) {
            const char *n = sqlite3_bind_parameter_name(m_statement, i);
            names << (n ? QString::fromUtf8(n + 1) : QString());
        }
        if (kept)
            p.parameterNames.insert(m_statement, names);
    }
    // The list counts from 0 and SQLite's parameters from 1, hence i + 1 below. Unnamed ones are
    // skipped and keep what bind() gave them.
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        if (name.isEmpty())
            continue;
        QVariant v;
        // The map's keys are case-sensitive, so it is searched one by one. A name without a value
        // is bound with an invalid one, which replaces a value left from an earlier call.
        for (auto pit = params.begin(); pit != params.end(); ++pit) {
            if (pit.key().compare(name, Qt::CaseInsensitive) == 0) {
                v = pit.value();
                break;
            }
        }
        bind(i + 1, v);
    }
}

// Returns true when a row is ready and false at the end; any other result throws. If the statement
// had taken its own lock, the throw destroys it, and its destructor rolls back.
bool Statement::step()
{
    // A write outside a transaction is a transaction of its own: it takes the write lock, so
    // that the database's write checks run before it as before any other write.
    std::optional<WriteLock> lock;
    if (m_database.d->writeChecks.beforeWrite
        && writesOutsideTransaction(m_database.d->connection, m_statement))
        lockForStatement(lock, m_database);
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        if (rc == SQLITE_DONE)
            m_database.d->statementRan(m_statement);
        if (lock)
            lock->commit();
        return rc == SQLITE_ROW;
    }
    // The message is copied before the reset, which also works on the connection's last error. The
    // reset leaves the statement ready to be run again.
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_database.d->connection));
    sqlite3_reset(m_statement);
    throw sqliteError(rc, message, m_sql);
}

void Statement::run()
{
    while (step()) {
    }
}

void Statement::reset()
{
    // Bindings stay as they are, so the statement can be run again after changing only some of its
    // values.
    sqlite3_reset(m_statement);
}

} // namespace detail

} // namespace db
