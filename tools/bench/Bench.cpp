#include "tools/bench/Bench.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace bench {

std::vector<std::pair<QString, Function>> &registry()
{
    static std::vector<std::pair<QString, Function>> all;
    return all;
}

Registration::Registration(const char *name, Function function)
{
    registry().emplace_back(QString::fromUtf8(name), std::move(function));
}

void report(const QString &name, double value, const QString &unit, const QString &note)
{
    QString line = QString("%1: %2 %3").arg(name).arg(value, 0, 'f', 1).arg(unit);
    if (!note.isEmpty())
        line += "  (" + note + ")";
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

double timeMs(const std::function<void()> &work, int repeat)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

static std::unique_ptr<QTemporaryDir> &scratch()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

QString scratchFolder()
{
    if (!scratch())
        scratch() = std::make_unique<QTemporaryDir>();
    return scratch()->path();
}

} // namespace bench
