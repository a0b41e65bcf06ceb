#pragma once

#include <QByteArray>
#include <QString>

namespace office {

// The whole file, refused with Error when missing, unreadable or larger than maxSize.
QByteArray readWholeFile(const QString &fileName, qint64 maxSize);
// Up to count first bytes; Error when the file cannot be opened.
QByteArray readFileHead(const QString &fileName, int count);
// Writes through a temporary file, so that a failed write leaves the old file whole.
void writeWholeFile(const QString &fileName, const QByteArray &data);

} // namespace office
