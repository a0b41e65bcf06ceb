/*
 * Reads a file whole or just its first bytes, and writes one through a temporary file. Failures to
 * open or write become an Error with the path, Qt's reason and a kind. The size limit is tested on
 * the reported size, then again on the bytes received.
 */
#include "platform/office/FileData.h"

#include "platform/office/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace office {

namespace {

[[noreturn]] void cannotOpen(const QString &fileName, const QFile &file)
{
    // A folder or a file without rights exists although it does not open, so it counts as
    // Unreadable, not Missing.
    throw Error(QStringLiteral("Cannot open \"%1\": %2").arg(fileName, file.errorString()),
                QFileInfo::exists(fileName) ? Error::Kind::Unreadable : Error::Kind::Missing);
}

} // namespace

QByteArray readWholeFile(const QString &fileName, qint64 maxSize)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        cannotOpen(fileName, file);
    if (file.size() > maxSize)
        throw Error(QStringLiteral("\"%1\" is too large (%2 bytes, at most %3)")
                        .arg(fileName).arg(file.size()).arg(maxSize),
                    Error::Kind::TooLarge);
    // Read in pieces rather than asking for maxSize at once: a read of n bytes allocates n
    // before it knows the file's length, and the limits run to gigabytes.
    QByteArray data;
    data.reserve(file.size());
    constexpr qint64 piece = 1 << 20;
    for (;;) {
        // Asks for up to one byte past maxSize, so a file that delivers more than it reported is
        // still caught. The count stays at least 1, since the loop throws once data passes
        // maxSize.
        const QByteArray chunk = file.read(std::min(piece, maxSize + 1 - data.size()));
        if (chunk.isEmpty())
            break;
        data.append(chunk);
        if (data.size() > maxSize)
            throw Error(QStringLiteral("\"%1\" is too large").arg(fileName),
                        Error::Kind::TooLarge);
    }
    // read returns nothing both at the end and on an error; error() tells them apart.
    if (file.error() != QFile::NoError)
        throw Error(QStringLiteral("Cannot read \"%1\": %2").arg(fileName, file.errorString()),
                    Error::Kind::Unreadable);
    return data;
}

QByteArray readFileHead(const QString &fileName, int count)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        cannotOpen(fileName, file);
    return file.read(count);
}

void writeWholeFile(const QString &fileName, const QByteArray &data)
{
    QSaveFile file(fileName);
    // commit puts the temporary file in place of the old one, and is not reached when the write
    // falls short.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw Error(QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString()),
                    Error::Kind::Unwritable);
}

} // namespace office
