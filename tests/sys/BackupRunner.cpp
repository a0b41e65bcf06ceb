#include "platform/sys/Archive.h"
#include "platform/sys/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

// Usage: vk_sys_backup_runner <archive> <folder>. Archives a copy of the folder; once the copy
// is made it prints "copied" and waits for its standard input to close before archiving it, so
// that a test can kill a backup half-way.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    try {
        sys::updateArchiveFromCopy(
            QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
            [](const QString &folder, const QString &copy) {
                for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files))
                    QFile::copy(file.absoluteFilePath(), copy + "/" + file.fileName());
                std::puts("copied");
                std::fflush(stdout);
                while (std::getchar() != EOF) {
                }
            });
    } catch (const sys::Error &) {
        return 1;
    }
    return 0;
}
