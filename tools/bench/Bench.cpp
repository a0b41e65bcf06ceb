/*
 * Keeps the list of benchmarks, times work, reads the process's memory figures and prints results.
 * BENCH objects add themselves through registry() during static initialisation. Times come from a
 * monotonic timer in nanoseconds and are turned into milliseconds; timeRuns() collects them and
 * timing() reduces them to best and median. The memory functions read Linux's /proc, while
 * milestones() times another program by the lines it writes.
 */
#include "tools/bench/Bench.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

#include <cstdio>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace bench {

std::vector<std::pair<QString, Function>> &registry()
{
    // Built on the first call, so a Registration in another source file can add to it whatever the
    // order of static initialisation.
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
    // With repeat at 0 or below no run lowers this, and the largest double is returned.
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
    // Destroyed at normal exit, which removes the folder and its contents.
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

namespace {

double statusMb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The kernel gives kB after the key and some blanks: "VmRSS:   20480 kB" yields 20480 /
        // 1024 = 20 MB.
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

} // namespace

double residentMb()
{
    return statusMb("VmRSS:");
}

double peakResidentMb()
{
    return statusMb("VmHWM:");
}

void resetPeakMemory()
{
    // Writing 5 sets the high-water mark back to the current resident size; if the file can't be
    // opened the old peak stays.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

QString scratchFolder()
{
    if (!scratch())
        scratch() = std::make_unique<QTemporaryDir>();
    return scratch()->path();
}

Timing timing(std::vector<double> times)
{
    if (times.empty())
        return {};
    std::sort(times.begin(), times.end());
    // For an even count this is the upper middle: of 4 sorted times, the third.
    return {times.front(), times[times.size() / 2]};
}

Timing timeRuns(const std::function<void()> &work, int runs, const std::function<void()> &prepare)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return timing(std::move(times));
}

void reportTiming(const QString &name, const Timing &t, const QString &note)
{
    report(name, t.median, QStringLiteral("ms"),
           QStringLiteral("median of 5, best %1 ms; %2").arg(t.best, 0, 'f', 1).arg(note));
}

std::vector<double> milestones(const QString &program, const QString &folder,
                               const QProcessEnvironment &environment,
                               const QStringList &expected)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Makes waitForReadyRead() below wake on error output rather than standard output.
    process.setReadChannel(QProcess::StandardError);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    std::vector<double> times;
    QByteArray pending;
    while (times.size() < size_t(expected.size()) && timer.elapsed() < 60000) {
        // A wait that merely timed out goes on while the program still runs.
        if (!process.waitForReadyRead(1000) && process.state() == QProcess::NotRunning)
            break;
        pending += process.readAllStandardError();
        qsizetype end;
        // A read may end inside a line; the rest stays in pending until its newline comes.
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            // Only the next expected line counts: with A, B expected, the output B, A, B times A
            // and the second B.
            if (times.size() < size_t(expected.size())
                && line == expected.at(qsizetype(times.size()))) {
                times.push_back(timer.nsecsElapsed() / 1e6);
            }
        }
    }
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    if (times.size() != size_t(expected.size()))
        times.clear();
    return times;
}

} // namespace bench
