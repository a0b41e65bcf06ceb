#pragma once

#include "platform/db/TableDef.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

struct sqlite3;

namespace db {

class Dataset;
class Transaction;

// What the database file holds, as far as a reader can tell without reading it: it changes
// whenever this connection writes, rolls back or connects again, or another connection commits
// to the file (read from the file's change counter, which every commit moves).
struct ChangeStamp
{
    quint64 connection = 0;
    qint64 changes = -1;
    quint64 rollbacks = 0;
    quint32 fileCounter = 0;
    bool operator==(const ChangeStamp &) const = default;
};

namespace detail {
class Statement;
class WriteLock;
}

// A named connection over one folder: the folder's `school.db` (or another file name, such as
// `work.db` or `install.db`). Several may be open at once, also over the same folder.
class Database
{
public:
    explicit Database(const QString &name = {}, const QString &folder = {},
                      const QString &fileName = QStringLiteral("school.db"));
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString name() const;
    void setName(const QString &name);

    // Re-pointing an open database closes it (with its datasets) first.
    QString folder() const;
    void setFolder(const QString &folder);
    QString fileName() const;
    void setFileName(const QString &fileName);
    QString filePath() const; // folder + file name

    // Exclusive: the connection takes SQLite's exclusive locking mode.
    bool isExclusive() const;
    void setExclusive(bool exclusive);

    // Creates the file when it does not exist. Runs beforeConnect, then afterConnect.
    void open();
    // Runs beforeDisconnect, closes every dataset of the database, then the connection.
    void close();
    bool isOpen() const;

    std::function<void(Database &)> beforeConnect;
    std::function<void(Database &)> afterConnect;
    std::function<void(Database &)> beforeDisconnect;

    // Runs one statement (or several separated by ';') after translateSql(). Named parameters
    // ":name" are bound from params, case-insensitively. Returns the number of changed rows.
    int execSql(const QString &sql, const QVariantMap &params = {});
    // The first column of the first row of a query, null when there is none.
    QVariant scalar(const QString &sql, const QVariantMap &params = {});

    // Rewrites the quoted file names of the table layouts' SQL: "eleves.db", "NOTE_LIG.DB"
    // become table names; a table in another folder ("D:\VESKAN\2023\Notes.db") becomes a
    // table of an attached database. See README.md.
    QString translateSql(const QString &sql);
    // Attaches another folder's database file under alias (at most 10 at once).
    void attach(const QString &alias, const QString &folder,
                const QString &fileName = QStringLiteral("school.db"));
    void detach(const QString &alias);
    // The schema name under which a folder's database is attached, attached on first use as a
    // folder named in SQL is: SQL reads another folder's table as `<name>."Notes"` without the
    // folder's path in its text.
    QString folderSchema(const QString &folder);

    // A transaction of this connection; see Transaction.
    Transaction transaction();
    bool inTransaction() const;

    // Tables.
    QStringList tableNames();
    bool tableExists(const QString &table);
    TableDef tableDef(const QString &table); // read back from SQLite, with its indexes
    void createTable(const TableDef &def);   // fails when the table exists
    void emptyTable(const QString &table);
    void deleteTable(const QString &table);  // nothing when it does not exist
    void renameTable(const QString &from, const QString &to);
    void addIndex(const QString &table, const IndexDef &index);
    // Recreates the table with def and appends the old rows by field name.
    void restructure(const TableDef &def);

    // Copies the database file into folder (same file name) with SQLite's backup API, so the
    // copy is consistent while the database is open and in use.
    void copyTo(const QString &folder, const QString &fileName = {});

    // The connection, for the layer and the benchmark.
    sqlite3 *handle();

    // Resolves a folder written by the data code (Windows-style paths). Defaults to turning
    // '\' into '/'; the program start installs the path resolver of platform/sys.
    static void setPathResolver(std::function<QString(const QString &)> resolver);
    static QString resolvePath(const QString &path);

    // A database shared by every table over that folder path (the layouts' "database name is a
    // folder" case); opened on first use.
    static Database &forFolder(const QString &folder,
                               const QString &fileName = QStringLiteral("school.db"));
    // The working folder's `work.db`: the home of tables that have no database.
    static Database &work();

    // True while open datasets re-read their rows after a rollback.
    bool isReloading() const;

    // For the layer: see ChangeStamp. Cheap (no lock, no statement).
    ChangeStamp changeStamp();

    // For the layer: a count this connection moves on whenever it writes to the table (a row
    // stored or deleted by a dataset, a statement, a batch move, a trigger; the table emptied,
    // made again or altered), whatever dataset or statement did it; table empty: any table.
    // Only ever grows. Datasets compare it with the count they read their rows under.
    quint64 writeCount(const QString &table = {}) const;
    // Moves on with every write counted by any database of the program.
    static quint64 writesEverywhere();

    // For the layer: the datasets opened over this database.
    void registerDataset(Dataset *dataset);
    void unregisterDataset(Dataset *dataset);

private:
    QString tableNameFor(const QString &fileName);
    TableDef readTableDef(const QString &name);
    QString attachFolder(const QString &folder);
    void attachFile(const QString &alias, const QString &file);
    // After a rollback: datasets re-read what the database holds again.
    void refreshDatasets();

    friend class Transaction;
    friend class detail::Statement;
    friend class detail::WriteLock;
    struct Private;
    std::unique_ptr<Private> d;
};

// RAII transaction. A transaction begun while another is running on the same connection joins
// it: its commit does nothing, and its failure (destruction without commit, or rollback())
// makes the outer one roll back the whole. The outer commit() then throws db::Error.
class Transaction
{
public:
    explicit Transaction(Database &database);
    Transaction(Transaction &&other) noexcept;
    ~Transaction(); // rolls back unless committed
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    Transaction &operator=(Transaction &&) = delete;

    void commit();
    void rollback();
    bool isOuter() const;
    // For an outer transaction committed with others (StoreTogether): what can still refuse the
    // commit is done now, nothing committed (a part that failed, the checks before a commit,
    // the write lock that excludes readers); a failure is thrown, the transaction still open.
    void prepareCommit();

private:
    Database *m_database = nullptr;
    bool m_done = false;
    bool m_outer = false;
};

} // namespace db
