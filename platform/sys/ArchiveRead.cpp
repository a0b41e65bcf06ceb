#include "platform/sys/Archive.h"

#include "platform/sys/ArchiveSupport.h"
#include "platform/sys/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sys {

using namespace detail;

namespace {

bool isFolder(archive_entry *entry)
{
    return archive_entry_filetype(entry) == AE_IFDIR;
}

// Why an entry may not be extracted, or an empty text when it may.
QString refusal(archive_entry *entry, const QString &name)
{
    const auto type = archive_entry_filetype(entry);
    if ((type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(entry)
        || archive_entry_symlink(entry))
        return QStringLiteral("is not a plain file or folder");
    QString path = name;
    path.replace('\\', '/');
    if (path.isEmpty() || path.startsWith('/') || (path.size() >= 2 && path[1] == u':'))
        return QStringLiteral("has an absolute path");
    if (path.split('/').contains(QStringLiteral("..")))
        return QStringLiteral("leaves the folder");
    return {};
}

void extractFile(archive *in, const QString &target, const QString &name)
{
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()));
    const void *block;
    size_t length;
    la_int64_t offset;
    int status;
    while ((status = archive_read_data_block(in, &block, &length, &offset)) == ARCHIVE_OK) {
        // Sparse blocks come with their offset; the gaps read as zeros.
        if (offset != file.pos() && !file.seek(offset))
            throw Error(QStringLiteral("Cannot write %1").arg(target));
        if (file.write(static_cast<const char *>(block), qint64(length)) != qint64(length))
            throw Error(QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()));
    }
    if (status != ARCHIVE_EOF)
        fail(in, QStringLiteral("Cannot read %1 from the archive").arg(name));
}

} // namespace

QList<ArchiveEntry> listArchive(const QString &archive)
{
    const Utf8Names utf8;
    const QString fileName = archiveFileName(archive);
    Reader in = openZip(fileName);
    QList<ArchiveEntry> entries;
    archive_entry *entry;
    while (nextEntry(in.get(), &entry, fileName)) {
        entries.append({entryPath(entry), archive_entry_size(entry),
                        QDateTime::fromSecsSinceEpoch(archive_entry_mtime(entry)),
                        isFolder(entry)});
    }
    return entries;
}

void extractArchive(const QString &archive, const QString &folder)
{
    const Utf8Names utf8;
    const QString fileName = archiveFileName(archive);
    const QString target = resolvePath(folder);

    // Look at every name before writing anything.
    {
        Reader in = openZip(fileName);
        archive_entry *entry;
        while (nextEntry(in.get(), &entry, fileName)) {
            const QString name = entryPath(entry);
            const QString why = refusal(entry, name);
            if (!why.isEmpty())
                throw Error(QStringLiteral("Archive %1 refused: entry \"%2\" %3")
                                .arg(fileName, name, why));
        }
    }

    const QDir root(target);
    if (!root.mkpath("."))
        throw Error(QStringLiteral("Cannot create %1").arg(target));
    Reader in = openZip(fileName);
    archive_entry *entry;
    while (nextEntry(in.get(), &entry, fileName)) {
        QString name = entryPath(entry);
        name.replace('\\', '/');
        const QString path = root.filePath(name);
        const QString parent = isFolder(entry) ? path : QFileInfo(path).absolutePath();
        if (!QDir().mkpath(parent))
            throw Error(QStringLiteral("Cannot create %1").arg(parent));
        if (isFolder(entry))
            continue;
        extractFile(in.get(), path, name);
        QFile file(path);
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(QDateTime::fromSecsSinceEpoch(archive_entry_mtime(entry)),
                             QFileDevice::FileModificationTime);
    }
}

} // namespace sys
