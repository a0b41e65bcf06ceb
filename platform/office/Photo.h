#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace office {

// Pupil and staff photos: JPEG through libjpeg, BMP through Qt, chosen by the file's
// content. A missing, unreadable, corrupt or truncated file gives a null QImage; nothing
// here throws.
QImage loadPhoto(const QString &fileName);
QImage decodePhoto(const QByteArray &data);
QImage decodeJpeg(const QByteArray &data);

// Largest photo file and picture accepted.
constexpr qint64 maxPhotoFileSize = 32 * 1024 * 1024;
constexpr qint64 maxPhotoPixels = 40 * 1000 * 1000;

} // namespace office
