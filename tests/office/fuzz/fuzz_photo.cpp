// libFuzzer target: photo decoding (JPEG through libjpeg, BMP through Qt).
#include "platform/office/Photo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QImage image = office::decodePhoto(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!image.isNull())
        (void)image.pixel(image.width() - 1, image.height() - 1);
    return 0;
}
