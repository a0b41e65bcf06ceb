/*
 * Lists a zip archive's entries from their headers, without unpacking any data.
 */
#include "platform/sys/Archive.h"

#include "platform/sys/ArchiveSupport.h"

namespace sys {

using namespace detail;

namespace {

bool isFolder(archive_entry *entry)
{
    return archive_entry_filetype(entry) == AE_IFDIR;
}

} // namespace

QList<ArchiveEntry> listArchive(const QString &archive)
{
    // Declared first so that it is destroyed last, after the reader, and the names are converted
    // under UTF-8.
    const Utf8Names utf8;
    const QString fileName = archiveFileName(archive);
    Reader in = openZip(fileName);
    QList<ArchiveEntry> entries;
    archive_entry *entry;
    while (nextEntry(in.get(), &entry, fileName)) {
        // Times are kept to the whole second.
        entries.append({entryPath(entry), archive_entry_size(entry),
                        QDateTime::fromSecsSinceEpoch(archive_entry_mtime(entry)),
                        isFolder(entry)});
    }
    return entries;
}

} // namespace sys
