// Writes seed inputs for the Paradox and photo fuzz targets into a folder.
#include "platform/office/Paradox.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QImage>

#include <cstdio>

// Produces two tables, one with the guidance fields and one small, and three photos: a colour
// JPEG, a BMP and a grey JPEG. Each table writer has its own block, so it is destroyed before the
// next step starts.
int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_seeds folder\n");
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder + "/paradox");
    QDir().mkpath(folder + "/photo");
    {
        office::ParadoxWriter writer(folder + "/paradox/ELEVE.DB", office::guidanceTableFields());
        writer.append({{"Code_E", "12345670001"}, {"NOM", "محمد"}, {"Date_nais", "15/03/2010"},
                       {"N1", "12.5"}, {"Class", 2}, {"Nbf_m", 1}});
    }
    {
        office::ParadoxWriter writer(folder + "/paradox/SMALL.DB",
                                     {{"Name", office::ParadoxType::Alpha, 8},
                                      {"S", office::ParadoxType::Short, 0}},
                                     {1256, "secret"});
        // The texts run from "row 0" to "row 39", at most 6 characters, within the 8 of the Name
        // field.
        for (int i = 0; i < 40; ++i)
            writer.appendRow({QStringLiteral("row %1").arg(i), i});
    }
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (const char *format : {"JPG", "BMP"}) {
        image.save(folder + "/photo/seed." + QString::fromLatin1(format).toLower(), format);
    }
    // A greyscale image is saved as a JPEG with one component, a different decoding path from the
    // colour seed.
    image.convertToFormat(QImage::Format_Grayscale8).save(folder + "/photo/grey.jpg", "JPG");
    return 0;
}
