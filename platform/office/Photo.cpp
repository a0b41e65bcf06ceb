/*
 * Turns JPEG and BMP bytes into a QImage. A file is read whole, its leading bytes choose the
 * decoder, and JPEG data goes through a C-style routine around libjpeg. Errors inside libjpeg come
 * back by longjmp to the one setjmp point there, which frees everything and reports failure. Both
 * decoders check the picture size from the header before decoding any pixels, and a failure ends
 * as a null QImage.
 */
#include "platform/office/Photo.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <csetjmp>
#include <cstdio>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

namespace office {

namespace {

// The base must stay the first member: libjpeg hands the handlers only a pointer to it, which they
// cast back to the whole struct to reach the jump buffer.
struct ErrorManager
{
    jpeg_error_mgr base;
    jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr info)
{
    longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

// A file that ends early, or whose picture data stops before the picture does, is a corrupt
// photo, not a grey-bottomed one; other warnings (stray bytes between markers) are common in
// photos that show fine.
void onMessage(j_common_ptr info, int level)
{
    // Negative levels are warnings, the others trace messages. Returning normally lets decoding go
    // on.
    if (level < 0
        && (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER))
        longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

// Holds only C data, so that longjmp skips no destructor. Decodes into pixels, which the
// caller owns, allocated with the size read from the header.
bool decode(const unsigned char *data, unsigned long size, unsigned char **pixels,
            unsigned *width, unsigned *height)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    *pixels = nullptr;
    // Set before the decompressor is created, since that call can already report an error. If the
    // failure came before the allocation, the pointer is still null and free does nothing.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        free(*pixels);
        *pixels = nullptr;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    // The product is taken in 64 bits so that large sides cannot overflow it; 8000 x 5000 is
    // exactly the limit and still passes.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK
        || qint64(info.image_width) * info.image_height > maxPhotoPixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Four bytes per pixel, matching the stride below and the QImage format in decodeJpeg.
    info.out_color_space = JCS_EXT_RGBX;
    jpeg_start_decompress(&info);
    const size_t stride = size_t(info.output_width) * 4;
    *pixels = static_cast<unsigned char *>(malloc(stride * info.output_height));
    if (!*pixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = *pixels + size_t(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    *width = info.output_width;
    *height = info.output_height;
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QImage decodeJpeg(const QByteArray &data)
{
    if (data.size() < 4)
        return {};
    unsigned char *pixels = nullptr;
    unsigned width = 0;
    unsigned height = 0;
    if (!decode(reinterpret_cast<const unsigned char *>(data.constData()),
                static_cast<unsigned long>(data.size()), &pixels, &width, &height))
        return {};
    // The image uses the buffer without copying it and calls free on it when its last copy goes,
    // so the buffer must come from malloc.
    QImage image(pixels, int(width), int(height), int(width) * 4, QImage::Format_RGBX8888,
                 free, pixels);
    return image;
}

QImage decodePhoto(const QByteArray &data)
{
    if (data.startsWith("\xFF\xD8"))
        return decodeJpeg(data);
    if (data.startsWith("BM")) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "bmp");
        const QSize size = reader.size();
        if (!size.isValid() || qint64(size.width()) * size.height() > maxPhotoPixels)
            return {};
        return reader.read();
    }
    return {};
}

QImage loadPhoto(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxPhotoFileSize)
        return {};
    return decodePhoto(file.readAll());
}

} // namespace office
