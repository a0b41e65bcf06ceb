#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace office {

struct ZipLimits
{
    qint64 maxEntrySize = 64 * 1024 * 1024;
    qint64 maxTotalSize = 256 * 1024 * 1024;
    int maxEntries = 10000;
};

// The entries of a zip archive held in memory, by name, read only when wanted(name) says
// so. An entry larger than the limits (a zip bomb) or a damaged archive throws Error.
template<typename Wanted>
QHash<QString, QByteArray> readZip(const QByteArray &archive, Wanted wanted,
                                   const ZipLimits &limits = {});

QHash<QString, QByteArray> readZipEntries(const QByteArray &archive,
                                          bool (*wanted)(const QString &name, void *context),
                                          void *context, const ZipLimits &limits);

template<typename Wanted>
QHash<QString, QByteArray> readZip(const QByteArray &archive, Wanted wanted,
                                   const ZipLimits &limits)
{
    return readZipEntries(
        archive,
        [](const QString &name, void *context) {
            return (*static_cast<Wanted *>(context))(name);
        },
        &wanted, limits);
}

// A zip archive (deflated) of the given entries, in their order.
QByteArray writeZip(const QList<QPair<QString, QByteArray>> &entries);

} // namespace office
