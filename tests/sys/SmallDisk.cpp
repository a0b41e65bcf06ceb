#include "platform/sys/Archive.h"
#include "platform/sys/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

// Usage: vk_sys_small_disk tmpfs|fsize <bytes> <folder> <archive>
// Extracts the archive over <folder>/DATA, which holds school.db ("old school"), on a disk
// that fills after <bytes>: "tmpfs" mounts a file system of that size on <folder> in a mount
// namespace of its own (the mount goes with the process); "fsize" sets the largest file this
// process may write instead. Prints the error, then every entry left under <folder>.
// Exit 0: the extraction failed; 1: it did not; 77: no such disk can be made here.

namespace {

bool writeMap(const char *file, const QByteArray &text)
{
    QFile f(QString::fromLatin1(file));
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// A mount namespace of our own: as root directly, otherwise inside a user namespace.
bool ownMountNamespace()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const QByteArray uid = QByteArray::number(getuid()), gid = QByteArray::number(getgid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        writeMap("/proc/self/setgroups", "deny");
        if (!writeMap("/proc/self/uid_map", "0 " + uid + " 1")
            || !writeMap("/proc/self/gid_map", "0 " + gid + " 1"))
            return false;
    }
    // Nothing mounted here may show in the namespace we came from.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 2;
    const QByteArray mode = argv[1];
    const QByteArray bytes = argv[2];
    const QString folder = QString::fromLocal8Bit(argv[3]);
    if (mode == "tmpfs") {
        if (!ownMountNamespace()) {
            std::printf("no mount namespace: %s\n", std::strerror(errno));
            return 77;
        }
        if (::mount("tmpfs", argv[3], "tmpfs", 0, ("size=" + bytes).constData()) != 0) {
            std::printf("no tmpfs: %s\n", std::strerror(errno));
            return 77;
        }
    }
    QDir(folder).mkpath("DATA");
    QFile old(folder + "/DATA/school.db");
    if (!old.open(QIODevice::WriteOnly) || old.write("old school") != 10)
        return 2;
    old.close();
    if (mode == "fsize") {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(bytes.toLongLong()), rlim_t(bytes.toLongLong())};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
    }
    int status = 1;
    try {
        sys::extractArchive(QString::fromLocal8Bit(argv[4]), folder + "/DATA");
    } catch (const sys::Error &e) {
        std::printf("error: %s\n", e.message().toUtf8().constData());
        status = 0;
    }
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        QFile file(entry.filePath());
        const QByteArray contents = entry.isFile() && file.open(QIODevice::ReadOnly)
                                        ? file.readAll().left(40)
                                        : QByteArray("<folder>");
        std::printf("left: %s = %s\n",
                    QDir(folder).relativeFilePath(entry.filePath()).toUtf8().constData(),
                    contents.constData());
    }
    std::fflush(stdout);
    return status;
}
