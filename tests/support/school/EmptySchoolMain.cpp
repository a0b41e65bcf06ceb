// empty-school <file>: writes a new, empty school database (every data table, the seeded rows)
// to file, for the test fixtures to copy instead of each making its own. The file appears whole
// or not at all, so that tests running meanwhile never read half of one.
#include "data/schema/Schema.h"
#include "platform/db/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: empty-school <file>\n");
        return 2;
    }
    const QFileInfo target(app.arguments().at(1));
    // Beside the target, so that the rename below stays on one file system.
    QTemporaryDir scratch(target.absolutePath() + QStringLiteral("/.empty-school-XXXXXX"));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "empty-school: cannot make a folder beside %s\n",
                     qPrintable(target.absoluteFilePath()));
        return 1;
    }
    try {
        schema::createEmptySchool(scratch.path());
    } catch (const db::Error &e) {
        std::fprintf(stderr, "empty-school: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    const QByteArray from = QDir(scratch.path()).filePath(QStringLiteral("school.db")).toLocal8Bit();
    const QByteArray to = target.absoluteFilePath().toLocal8Bit();
    if (std::rename(from.constData(), to.constData()) != 0) {
        std::perror("empty-school");
        return 1;
    }
    return 0;
}
