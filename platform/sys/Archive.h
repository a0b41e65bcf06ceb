#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace sys {

// Zip archives for the backups and the year-end archives. Every path given here goes
// through resolvePath first, so the Windows-style paths of the callers work as they are.
// Failures throw sys::Error.

struct ArchiveEntry
{
    QString path; // relative, '/'-separated, a folder's ending in '/'
    qint64 size = 0;
    QDateTime modified;
    bool isFolder = false;
};

// The archive's file: the name as given, with ".zip" added when it has no extension, as the
// archiver added its own.
QString archiveFileName(const QString &archive);

// Brings the archive up to date with the files of folder, stored relative to that folder:
// new files are added, files whose size or time differ from their stored copy replace it,
// and entries of files no longer in the folder stay. Creates the archive when missing; the
// old one is replaced only once the new one is complete. Returns the archive's file.
QString updateArchive(const QString &archive, const QString &folder);

// Makes a copy of folder into an empty folder (both real paths); see updateArchiveFromCopy.
using FolderCopy = std::function<void(const QString &folder, const QString &copy)>;

// updateArchive of a copy of folder instead of the folder itself: copy() fills a new folder
// beside the archive, which is archived under the folder's names and then removed, whatever
// happens. The live files are never read by the archiving (a database is copied consistently
// by whoever gives copy()).
QString updateArchiveFromCopy(const QString &archive, const QString &folder,
                              const FolderCopy &copy);

QList<ArchiveEntry> listArchive(const QString &archive);

// The most an extraction writes unless told otherwise: far above a school's data folder, far
// below what a small archive made to fill the disk would expand to.
constexpr qint64 defaultExtractLimit = qint64(4) << 30;

// Extracts the archive as the new contents of folder. An archive is outside data: one with an
// absolute path, a "..", a link, a device or a name that is both a file and a folder refuses
// as a whole before anything is written. The entries are written into a new folder beside
// folder, stopped once they pass maxBytes, and that folder takes folder's place only once
// every file is written: what folder held before goes as a whole (a restored database must
// not meet the journal of the one it replaces). On any failure folder stays exactly as it
// was and the Arabic message says why.
void extractArchive(const QString &archive, const QString &folder,
                    qint64 maxBytes = defaultExtractLimit);

// Archives named after a day: yyyy-MM-dd (2025-03-07).
QString dateStamp(const QDate &day);

// Deletes the dated archives (yyyy-MM-dd.zip) of folder for each day from today minus
// fromDays to today minus toDays, both included; archives of other days stay. A missing
// archive is not an error. Returns how many were deleted.
int pruneArchives(const QString &folder, const QDate &today, int fromDays, int toDays);

// Deletes every dated archive (yyyy-MM-dd.zip) of folder older than the last keepDays days
// (today included), however old; archives of other names, of later days and sub-folders stay.
// Returns how many were deleted.
int pruneArchivesBefore(const QString &folder, const QDate &today, int keepDays);

} // namespace sys
