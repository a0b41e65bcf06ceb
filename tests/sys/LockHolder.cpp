#include "platform/sys/SingleInstance.h"

#include <QCoreApplication>

#include <cstdio>

// Usage: vk_sys_lock_holder <name>. Prints "held" or "refused"; a holder keeps the lock
// until its standard input closes.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    sys::SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    if (!instance.isFirst()) {
        std::puts("refused");
        std::fflush(stdout);
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
