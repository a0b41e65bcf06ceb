/*
 * Runs the registered benchmarks one after another in registry order, each under a heading with
 * its name.
 */
#include "tools/bench/Bench.h"

#include <QApplication>

#include <cstdio>
#include <utility>
#include <vector>

namespace bench {
std::vector<std::pair<QString, Function>> &registry();
}

// Usage: bench [filter]  runs every registered benchmark whose name contains filter.
int main(int argc, char **argv)
{
    // Must come before QApplication, which reads the variable when constructed. A platform already
    // set in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString filter = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    int ran = 0;
    for (const auto &[name, fn] : bench::registry()) {
        if (!filter.isEmpty() && !name.contains(filter))
            continue;
        std::printf("== %s\n", name.toUtf8().constData());
        fn();
        ++ran;
    }
    // A filter without a match still ends with exit code 0.
    if (ran == 0)
        std::printf("no benchmark matched\n");
    return 0;
}
