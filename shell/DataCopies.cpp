/*
 * Joins the data layer's folder copy to the zip archive update, and builds a school year's folder
 * path once the year check has passed.
 */
#include "shell/DataCopies.h"

#include "platform/db/DataFolder.h"
#include "platform/sys/Archive.h"
#include "platform/sys/Error.h"
#include "shell/annee1.h"

namespace shell {

QString archiveDataFolder(const QString &archive, const QString &dataFolder)
{
    return sys::updateArchiveFromCopy(archive, dataFolder,
                                      [](const QString &folder, const QString &copy) {
                                          // Passed as a callback, so the archive code gets its
                                          // copy of the folder through the data layer.
                                          db::copyDataFolder(folder, copy);
                                      });
}

QString schoolYearError(const QString &ann1, const QString &ann2)
{
    return Tannee1::yearError(ann1, ann2);
}

QString yearFolder(const QString &base, const QString &ann1, const QString &ann2)
{
    const QString error = schoolYearError(ann1, ann2);
    if (!error.isEmpty())
        throw sys::Error(error);
    // The years are trimmed so that surrounding spaces never enter the name: 2020 and 2021 give
    // 2020-2021 under the base.
    return base + QStringLiteral("\\") + ann1.trimmed() + QStringLiteral("-") + ann2.trimmed();
}

} // namespace shell
