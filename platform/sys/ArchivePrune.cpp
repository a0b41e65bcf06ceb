#include "platform/sys/Archive.h"

#include "platform/sys/Paths.h"

#include <QFile>
#include <QFileInfo>

namespace sys {

QString archiveFileName(const QString &archive)
{
    const QString path = resolvePath(archive);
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
    for (int days = qMin(fromDays, toDays); days <= qMax(fromDays, toDays); ++days) {
        const QString archive = resolvePath(root + '/' + dateStamp(today.addDays(-days)) + ".zip");
        if (QFileInfo(archive).isFile() && QFile::remove(archive))
            ++deleted;
    }
    return deleted;
}

} // namespace sys
