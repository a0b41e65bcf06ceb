/*
 * Names archives and deletes dated ones, either by a range of ages or by a number of days to keep.
 * A file that cannot be removed is just left out of the returned count.
 */
#include "platform/sys/Archive.h"

#include "platform/sys/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sys {

QString archiveFileName(const QString &archive)
{
    const QString path = resolvePath(archive);
    // "backup" becomes "backup.zip", resolved again so that an existing "Backup.ZIP" is found.
    return QFileInfo(path).suffix().isEmpty() ? resolvePath(path + ".zip") : path;
}

QString dateStamp(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

int pruneArchives(const QString &folder, const QDate &today, int fromDays, int toDays)
{
    const QString root = resolvePath(folder);
    int deleted = 0;
    // Both ends count, in either order: from 10 March, 3 and 1 cover 9, 8 and 7 March.
    for (int days = qMin(fromDays, toDays); days <= qMax(fromDays, toDays); ++days) {
        const QString archive = resolvePath(root + '/' + dateStamp(today.addDays(-days)) + ".zip");
        if (QFileInfo(archive).isFile() && QFile::remove(archive))
            ++deleted;
    }
    return deleted;
}

} // namespace sys

namespace sys {

int pruneArchivesBefore(const QString &folder, const QDate &today, int keepDays)
{
    const QDir root(resolvePath(folder));
    // Today counts as kept: on 10 March, 7 days keep 4 March onwards.
    const QDate oldestKept = today.addDays(-(keepDays - 1));
    int deleted = 0;
    const QFileInfoList files = root.entryInfoList({QStringLiteral("*.zip")}, QDir::Files);
    for (const QFileInfo &file : files) {
        // Only the day's own name: "2025-03-07.zip", in any case of its extension.
        const QDate day = QDate::fromString(file.completeBaseName(), QStringLiteral("yyyy-MM-dd"));
        if (!day.isValid() || dateStamp(day) != file.completeBaseName() || day >= oldestKept)
            continue;
        if (QFile::remove(file.absoluteFilePath()))
            ++deleted;
    }
    return deleted;
}

} // namespace sys
