/*
 * Copies a folder file by file, checks databases for damage and words paths for messages.
 * copyDataFolder resolves both folders, then looks at each file's header to choose between
 * SQLite's backup interface and a plain copy through QSaveFile. The local helpers throw on
 * failure, which ends the whole run. The path shower is one process-wide function, so installing
 * it affects the messages built afterwards.
 */
#include "platform/db/DataFolder.h"

#include "platform/db/Database.h"
#include "platform/db/Sqlite.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sqlite3.h>

namespace db {

namespace {

// How long one SQLite call waits for a lock before it gives up with SQLITE_BUSY.
constexpr int busyTimeoutMs = 5000;
// A workstation in the middle of a long write is waited for this long in all.
constexpr int copyPatienceMs = 30000;

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// These files belong to the live database beside them; next to a fresh copy they could be taken
// for its own journal and replayed into it.
bool isJournal(const QString &name)
{
    const QString lower = name.toLower();
    return lower.endsWith(QLatin1String("-journal")) || lower.endsWith(QLatin1String("-wal"))
           || lower.endsWith(QLatin1String("-shm"));
}

// Closes its handle on every way out of a scope, also when openConnection throws after SQLite has
// allocated one. Closing a null handle does nothing.
struct Connection
{
    sqlite3 *handle = nullptr;
    ~Connection() { sqlite3_close_v2(handle); }
};

void openConnection(Connection &c, const QString &file, int flags)
{
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &c.handle, flags, nullptr)
        != SQLITE_OK) {
        // A failed open still leaves a handle holding the error, unless SQLite could not allocate
        // one.
        const int code = c.handle ? sqlite3_extended_errcode(c.handle) : SQLITE_NOMEM;
        const QString message =
            QString::fromUtf8(c.handle ? sqlite3_errmsg(c.handle) : "out of memory");
        throw detail::sqliteError(code, message);
    }
    sqlite3_busy_timeout(c.handle, busyTimeoutMs);
    sqlite3_extended_result_codes(c.handle, 1);
}

// The source read in one read transaction (a consistent state), written into the target in one
// write transaction of the target's own journal.
void copyDatabase(const QString &from, const QString &to)
{
    // Named by what is copied: the copy may be a temporary file the user never sees.
    detail::Operation doing("نسخ قاعدة البيانات", shownPath(QFileInfo(from).absolutePath()));
    Connection source;
    // Read-write, so that a journal left by a workstation that died is rolled back first.
    openConnection(source, from, SQLITE_OPEN_READWRITE);
    Connection target;
    openConnection(target, to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // SQLite records backup errors on the target's handle, which is why detail::fail is given that
    // one.
    sqlite3_backup *backup = sqlite3_backup_init(target.handle, "main", source.handle, "main");
    if (!backup)
        detail::fail(target.handle);
    const QDeadlineTimer patience(copyPatienceMs);
    int rc;
    do {
        // With -1 all pages go in a single step, so no writer can change the source between two
        // steps. A locked database is tried again every 50 ms until the deadline has passed.
        rc = sqlite3_backup_step(backup, -1);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && !patience.hasExpired())
            sqlite3_sleep(50);
        else if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            break;
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    // Finish must run however the loop ended: it frees the backup and rolls back an incomplete
    // target. The codes are looked at only afterwards.
    const int finish = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw detail::sqliteError(rc, QString::fromUtf8(sqlite3_errstr(rc)));
    if (finish != SQLITE_OK)
        detail::fail(target.handle);
}

// Reads in chunks of 256 KiB, so a large file is not held in memory whole. Each call of failed()
// throws, and a QSaveFile destroyed without commit() drops its temporary file, leaving the old
// target in place.
void copyPlainFile(const QString &from, const QString &to)
{
    QFile source(from);
    QSaveFile target(to);
    const auto failed = [&](const QString &why) {
        throw Error(s("تعذر نسخ الملف %1: %2").arg(QFileInfo(from).fileName(), why));
    };
    if (!source.open(QIODevice::ReadOnly))
        failed(source.errorString());
    if (!target.open(QIODevice::WriteOnly))
        failed(target.errorString());
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(256 * 1024);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            failed(source.errorString());
        if (target.write(chunk) != chunk.size())
            failed(target.errorString());
    }
    if (!target.commit())
        failed(target.errorString());
}

} // namespace

namespace {

std::function<QString(const QString &)> &pathShower()
{
    static std::function<QString(const QString &)> shower;
    return shower;
}

} // namespace

void setPathShower(std::function<QString(const QString &)> shower)
{
    pathShower() = std::move(shower);
}

QString shownPath(const QString &localPath)
{
    if (pathShower())
        return pathShower()(localPath);
    // U+2066 and U+2069 isolate the path from the right-to-left sentence around it, so its parts
    // keep their order.
    return QChar(0x2066) + QDir::toNativeSeparators(localPath) + QChar(0x2069);
}

bool isDatabaseFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The explicit length keeps the header's closing zero byte in the comparison. A file shorter
    // than 16 bytes, an empty one included, compares unequal.
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

QStringList copyDataFolder(const QString &from, const QString &to)
{
    const QString source = Database::resolvePath(from);
    const QString target = Database::resolvePath(to);
    const QDir sourceDir(source);
    if (!QFileInfo(source).isDir())
        throw Error(s("المجلد %1 غير موجود").arg(shownPath(source)));
    if (!QDir().mkpath(target))
        throw Error(s("تعذر إنشاء المجلد %1").arg(shownPath(target)));
    // Canonical paths see through links and relative parts. The comparison comes after mkpath
    // because a folder that does not exist has an empty canonical path.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        throw Error(s("لا يمكن نسخ المجلد %1 في نفسه").arg(shownPath(source)));
    QStringList copied;
    const QFileInfoList files =
        sourceDir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &file : files) {
        const QString name = file.fileName();
        if (isJournal(name))
            continue;
        const QString into = QDir(target).filePath(name);
        if (isDatabaseFile(file.absoluteFilePath()))
            copyDatabase(file.absoluteFilePath(), into);
        else
            copyPlainFile(file.absoluteFilePath(), into);
        copied << name;
    }
    return copied;
}

QString integrityCheck(const QString &databaseFile)
{
    Connection c;
    // Without the create flag a missing file is an error here instead of becoming a new, empty
    // database.
    openConnection(c, Database::resolvePath(databaseFile), SQLITE_OPEN_READWRITE);
    // The indexes on text are ordered by it.
    detail::registerCollation(c.handle);
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(c.handle, "PRAGMA integrity_check", -1, &statement, nullptr)
        != SQLITE_OK) {
        detail::fail(c.handle);
    }
    QStringList lines;
    while (sqlite3_step(statement) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return lines.join('\n');
}

QString quickCheck(Database &database)
{
    try {
        const QString first = database.scalar(QStringLiteral("PRAGMA quick_check(1)")).toString();
        return first == QLatin1String("ok") ? QString() : first;
    } catch (const Error &e) {
        // A file too damaged for the check to run is damaged all the same.
        const int primary = e.sqliteCode() & 0xff;
        // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX, 779, gives
        // 11, which is SQLITE_CORRUPT. Other errors, such as a busy database, go on to the caller.
        if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
            return e.sqliteMessage().isEmpty() ? e.message() : e.sqliteMessage();
        throw;
    }
}

} // namespace db
