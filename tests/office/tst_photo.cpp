/*
 * Encodes a small test picture with Qt and decodes it again through decodeJpeg, decodePhoto and
 * loadPhoto, comparing size and colours. The format has to be found from the bytes and not from
 * the file name. Missing, damaged or oversized input must give a null QImage, which is how these
 * functions report failure.
 */
#include "platform/office/Photo.h"

#include "tests/support/WorkDir.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace office;

namespace {

// Four quadrants of clear colours, so that decoding errors show in the pixels.
QImage quadrants()
{
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool right = x >= 32;
            const bool bottom = y >= 24;
            image.setPixel(x, y, !right && !bottom ? qRgb(220, 20, 20)
                                 : right && !bottom ? qRgb(20, 200, 20)
                                 : !right           ? qRgb(20, 20, 220)
                                                    : qRgb(250, 250, 250));
        }
    }
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // An ASSERT cannot be used in a function that returns a value, so a failed save is recorded
    // and the data returned as it is.
    EXPECT_TRUE(image.save(&buffer, format, 95));
    return data;
}

void expectNear(QRgb actual, QRgb expected)
{
    // JPEG is lossy, so each channel may differ by 12: an expected 220 accepts 208 to 232.
    EXPECT_NEAR(qRed(actual), qRed(expected), 12);
    EXPECT_NEAR(qGreen(actual), qGreen(expected), 12);
    EXPECT_NEAR(qBlue(actual), qBlue(expected), 12);
}

TEST(Photo, JpegDecodesWithItsColours)
{
    const QImage image = decodeJpeg(encoded(quadrants(), "JPG"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(64, 48));
    // The points lie at least 16 pixels from the borders at x = 32 and y = 24, away from the edges
    // where JPEG compression mixes neighbouring colours.
    expectNear(image.pixel(8, 8), qRgb(220, 20, 20));
    expectNear(image.pixel(56, 8), qRgb(20, 200, 20));
    expectNear(image.pixel(8, 40), qRgb(20, 20, 220));
    expectNear(image.pixel(56, 40), qRgb(250, 250, 250));

    // A grey JPEG has one component instead of three and must still come out with equal red, green
    // and blue.
    const QImage grey = decodeJpeg(
        encoded(quadrants().convertToFormat(QImage::Format_Grayscale8), "JPG"));
    ASSERT_FALSE(grey.isNull());
    expectNear(grey.pixel(56, 40), qRgb(250, 250, 250));
}

TEST(Photo, FilesByContent)
{
    testsupport::WorkDir dir;
    dir.writeFile("PHOTOS/ELEVES/250001.Jpg", encoded(quadrants(), "JPG"));
    dir.writeFile("PHOTOS/ELEVES/250002.bmp", encoded(quadrants(), "BMP"));
    dir.writeFile("PHOTOS/ELEVES/250003.jpg", encoded(quadrants(), "BMP")); // misnamed

    for (const char *name : {"250001.Jpg", "250002.bmp", "250003.jpg"}) {
        const QImage image = loadPhoto(dir.filePath(QString("PHOTOS/ELEVES/") + name));
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_EQ(image.size(), QSize(64, 48)) << name;
        expectNear(image.pixel(56, 8), qRgb(20, 200, 20));
    }
}

TEST(Photo, MissingOrCorruptGivesAnEmptyPicture)
{
    testsupport::WorkDir dir;
    const QByteArray jpeg = encoded(quadrants(), "JPG");
    const QByteArray bmp = encoded(quadrants(), "BMP");
    QByteArray scrambled = jpeg;
    // Starting at 2 keeps the FF D8 start marker, so the data is still taken for a JPEG and fails
    // later, in its tables.
    for (qsizetype i = 2; i < 200 && i < scrambled.size(); ++i)
        scrambled[i] = char(0xFF - i);
    QByteArray hugeBmp = bmp;
    // A bitmap header holds the width at byte 18 and the height at byte 22, four little-endian
    // bytes each.
    hugeBmp.replace(18, 8, QByteArray("\xff\xff\x00\x00\xff\xff\x00\x00", 8)); // 65535 x 65535

    const struct
    {
        const char *what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"start marker only", QByteArray("\xFF\xD8")},
        {"header only", jpeg.left(120)},
        {"cut in the scan", jpeg.left(jpeg.size() * 2 / 3)},
        {"scrambled tables", scrambled},
        {"text", QByteArray("not a picture at all")},
        {"cut bitmap", bmp.left(40)},
        {"huge bitmap", hugeBmp},
    };
    for (const auto &c : cases) {
        // Both ways in are tried with the same bytes, from memory and from a file.
        EXPECT_TRUE(decodePhoto(c.data).isNull()) << c.what;
        dir.writeFile("p.jpg", c.data);
        EXPECT_TRUE(loadPhoto(dir.filePath("p.jpg")).isNull()) << c.what;
    }
    EXPECT_TRUE(loadPhoto(dir.filePath("missing.Jpg")).isNull());
    EXPECT_TRUE(loadPhoto(dir.path()).isNull()); // a folder
}

// The frame header's height and width, set to other values.
QByteArray withSize(QByteArray jpeg, int width, int height)
{
    // FF C0 opens the baseline frame header. Two bytes of length and one of precision follow the
    // marker, so the height starts at +5 and the width at +7, high byte first: 6000 is 0x1770,
    // stored as 17 70.
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(frame, 0);
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height & 0xFF);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width & 0xFF);
    return jpeg;
}

TEST(Photo, PicturesLargerThanTheirDataAreRefused)
{
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(qRgb(200, 30, 30));
    const QByteArray jpeg = encoded(small, "JPG");
    ASSERT_LT(jpeg.size(), 1500);
    // The unchanged picture decodes, so the refusals below come from the altered size alone.
    ASSERT_FALSE(decodeJpeg(jpeg).isNull());

    // About 1 KB claiming 6000 x 6000: the picture data stops at the end marker long before
    // the picture does (it decoded to 144 MB, grey below the first rows).
    EXPECT_TRUE(decodeJpeg(withSize(jpeg, 6000, 6000)).isNull());
    // Even a modest size is refused when the data covers only 16 x 16 of it.
    EXPECT_TRUE(decodeJpeg(withSize(jpeg, 64, 64)).isNull());
    // Beyond 40 megapixels: refused from the header.
    EXPECT_TRUE(decodeJpeg(withSize(jpeg, 8000, 5001)).isNull());
    // The largest size the two 16-bit fields can hold.
    EXPECT_TRUE(decodeJpeg(withSize(jpeg, 65535, 65535)).isNull());
}

} // namespace
