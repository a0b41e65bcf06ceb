#include "platform/sys/Archive.h"

#include "platform/sys/ArchiveSupport.h"
#include "platform/sys/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <chrono>
#include <cstdio>

namespace sys {

using namespace detail;

namespace {

constexpr qint64 chunkSize = 256 * 1024;

// The folder's files and sub-folders by their name in the archive ("sub/" for a folder).
QMap<QString, QFileInfo> scanFolder(const QString &folder, const QStringList &skipped)
{
    QMap<QString, QFileInfo> found;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        if (skipped.contains(info.absoluteFilePath()))
            continue;
        const QString name = root.relativeFilePath(info.absoluteFilePath());
        found.insert(info.isDir() ? name + '/' : name, info);
    }
    return found;
}

Entry newEntry(const QString &name, bool isFolder, qint64 size, qint64 mtime)
{
    Entry entry(archive_entry_new());
    archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
    archive_entry_set_filetype(entry.get(), isFolder ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(entry.get(), isFolder ? 0755 : 0644);
    archive_entry_set_size(entry.get(), isFolder ? 0 : size);
    archive_entry_set_mtime(entry.get(), mtime, 0);
    return entry;
}

void writeHeader(archive *out, archive_entry *entry, const QString &name)
{
    if (archive_write_header(out, entry) != ARCHIVE_OK)
        fail(out, QStringLiteral("تعذرت إضافة %1 إلى الأرشيف").arg(shownPath(name)));
}

void writeData(archive *out, const char *data, qint64 size, const QString &name)
{
    if (size > 0 && archive_write_data(out, data, size_t(size)) != size)
        fail(out, QStringLiteral("تعذرت إضافة %1 إلى الأرشيف").arg(shownPath(name)));
}

void addFromFolder(archive *out, const QString &name, const QFileInfo &info)
{
    const qint64 mtime = info.lastModified().toSecsSinceEpoch();
    if (info.isDir()) {
        writeHeader(out, newEntry(name, true, 0, mtime).get(), name);
        return;
    }
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("archive: %s: %s", qUtf8Printable(file.fileName()),
                 qUtf8Printable(file.errorString()));
        // By its name in the archive: the folder may be a temporary copy.
        throw Error(QStringLiteral("تعذرت قراءة الملف %1").arg(shownPath(name)));
    }
    // The size is fixed in the header: take the file as it is now.
    const qint64 size = file.size();
    writeHeader(out, newEntry(name, false, size, mtime).get(), name);
    qint64 left = size;
    while (left > 0) {
        const QByteArray chunk = file.read(qMin(left, chunkSize));
        if (chunk.isEmpty())
            throw Error(QStringLiteral("%1 changed while it was archived").arg(file.fileName()));
        writeData(out, chunk.constData(), chunk.size(), name);
        left -= chunk.size();
    }
}

// Copies the current entry of in to out, under the same name and time.
void copyEntry(archive *in, archive_entry *old, archive *out, const QString &name)
{
    const bool isFolder = archive_entry_filetype(old) == AE_IFDIR;
    const qint64 mtime = archive_entry_mtime(old);
    if (isFolder) {
        writeHeader(out, newEntry(name, true, 0, mtime).get(), name);
        return;
    }
    // The central directory gives every size; read the data first only if it did not.
    QByteArray buffered;
    qint64 size = archive_entry_size(old);
    if (!archive_entry_size_is_set(old)) {
        char block[64 * 1024];
        la_ssize_t n;
        while ((n = archive_read_data(in, block, sizeof block)) > 0)
            buffered.append(block, n);
        if (n < 0)
            fail(in, QStringLiteral("تعذرت قراءة %1 من الأرشيف").arg(shownPath(name)));
        size = buffered.size();
    }
    writeHeader(out, newEntry(name, false, size, mtime).get(), name);
    if (!archive_entry_size_is_set(old)) {
        writeData(out, buffered.constData(), buffered.size(), name);
        return;
    }
    const void *block;
    size_t length;
    la_int64_t offset;
    int status;
    while ((status = archive_read_data_block(in, &block, &length, &offset)) == ARCHIVE_OK)
        writeData(out, static_cast<const char *>(block), qint64(length), name);
    if (status != ARCHIVE_EOF)
        fail(in, QStringLiteral("تعذرت قراءة %1 من الأرشيف").arg(shownPath(name)));
}

bool unchanged(archive_entry *old, const QFileInfo &info)
{
    if (info.isDir())
        return archive_entry_filetype(old) == AE_IFDIR;
    return archive_entry_filetype(old) == AE_IFREG && archive_entry_size_is_set(old)
           && archive_entry_size(old) == info.size()
           && archive_entry_mtime(old) == info.lastModified().toSecsSinceEpoch();
}

// replaceAll: every file of the folder replaces its stored copy (a fresh copy of the data has
// a new time, but two copies made within a second may not differ in size or time).
// The archive's file and the folder's real path; the archive's folder made when missing, as the
// archiver made it.
std::pair<QString, QString> prepare(const QString &archive, const QString &folder)
{
    const QString target = archiveFileName(archive);
    const QString source = resolvePath(folder);
    if (!QFileInfo(source).isDir())
        throw Error(QStringLiteral("المجلد %1 غير موجود").arg(shownPath(source)));
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        throw Error(QStringLiteral("تعذر إنشاء مجلد الأرشيف %1").arg(shownPath(target)));
    return {target, source};
}

// Held beside the archive for the whole of an update: the leftovers of a run that was killed
// (its temporary archive, its copy of the folder) are removed first, and only by the holder,
// so that another update running into the same folder keeps its own.
class ArchiveFolderLock
{
public:
    explicit ArchiveFolderLock(const QString &target)
        : m_lock(lockFile(target))
    {
        // a holder that died, however it died, leaves the lock to the next one; a live holder
        // keeps it however long its update takes
        m_lock.setStaleLockTime(std::chrono::milliseconds::zero());
        if (m_lock.tryLock(0))
            removeLeftovers(QFileInfo(target).absolutePath());
    }

    static QString lockFile(const QString &target)
    {
        return QFileInfo(target).absolutePath() + QStringLiteral("/.veskan-archive.lock");
    }

private:
    static void removeLeftovers(const QString &folder)
    {
        static const QRegularExpression leftover(
            QStringLiteral("^\\.(archive|copy)-[A-Za-z0-9]{6}$"));
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                       | QDir::NoDotAndDotDot);
        for (const QFileInfo &entry : entries) {
            if (!leftover.match(entry.fileName()).hasMatch())
                continue;
            // a link is removed, never followed
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.absoluteFilePath()).removeRecursively();
            else
                QFile::remove(entry.absoluteFilePath());
        }
    }

    QLockFile m_lock;
};

QString update(const QString &archive, const QString &folder, bool replaceAll)
{
    const Utf8Names utf8;
    const auto [target, source] = prepare(archive, folder);
    QTemporaryFile temp(QFileInfo(target).absolutePath() + "/.archive-XXXXXX");
    if (!temp.open()) {
        qWarning("archive: %s: %s", qUtf8Printable(target), qUtf8Printable(temp.errorString()));
        throw Error(QStringLiteral("تعذرت الكتابة في مجلد الأرشيف %1").arg(shownPath(target)));
    }
    QMap<QString, QFileInfo> files = scanFolder(
        source, {QFileInfo(target).absoluteFilePath(), QFileInfo(temp.fileName()).absoluteFilePath(),
                 QFileInfo(ArchiveFolderLock::lockFile(target)).absoluteFilePath()});

    Writer out(archive_write_new());
    archive_write_set_format_zip(out.get());
    // Names in UTF-8 with the zip flag that says so, whatever the process locale.
    archive_write_set_options(out.get(), "hdrcharset=UTF-8");
    if (archive_write_open_fd(out.get(), temp.handle()) != ARCHIVE_OK)
        fail(out.get(), QStringLiteral("تعذرت كتابة الأرشيف %1").arg(shownPath(target)));

    if (QFileInfo(target).isFile()) {
        Reader in = openZip(target);
        archive_entry *old;
        while (nextEntry(in.get(), &old, target)) {
            const QString name = entryPath(old);
            const auto file = files.constFind(name);
            if (file == files.cend()) {
                const auto type = archive_entry_filetype(old);
                if (type == AE_IFREG || type == AE_IFDIR)
                    copyEntry(in.get(), old, out.get(), name);
            } else if (!replaceAll && unchanged(old, *file)) {
                copyEntry(in.get(), old, out.get(), name);
                files.erase(file);
            }
        }
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        addFromFolder(out.get(), it.key(), it.value());

    if (archive_write_close(out.get()) != ARCHIVE_OK)
        fail(out.get(), QStringLiteral("تعذرت كتابة الأرشيف %1").arg(shownPath(target)));
    // Readable like any file the user makes, not private as a temporary file is.
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                        | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                    QFile::encodeName(target).constData())
        != 0)
        throw Error(QStringLiteral("تعذر تعويض الأرشيف %1 بالجديد").arg(shownPath(target)));
    temp.setAutoRemove(false);
    return target;
}

} // namespace

QString updateArchive(const QString &archive, const QString &folder)
{
    const ArchiveFolderLock lock(prepare(archive, folder).first);
    return update(archive, folder, false);
}

} // namespace sys

namespace sys {

QString updateArchiveFromCopy(const QString &archive, const QString &folder,
                              const FolderCopy &copy)
{
    const auto [target, source] = prepare(archive, folder);
    const ArchiveFolderLock lock(target);
    // Beside the archive, so that nothing of it is left in the folder archived; removed with
    // its contents however this ends (but a kill: the next update removes it).
    QTemporaryDir snapshot(QFileInfo(target).absolutePath() + "/.copy-XXXXXX");
    if (!snapshot.isValid())
        throw Error(QStringLiteral("تعذرت الكتابة في مجلد الأرشيف %1").arg(shownPath(target)));
    copy(source, snapshot.path());
    return update(archive, snapshot.path(), true);
}

} // namespace sys
