#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace bench {

// A benchmark registers itself with BENCH(name) { ... } and prints its figures through report().
using Function = std::function<void()>;

struct Registration
{
    Registration(const char *name, Function function);
};

// Prints one line: "<name>: <value> <unit>[  (<note>)]".
void report(const QString &name, double value, const QString &unit, const QString &note = {});

// Milliseconds taken by work(), best of `repeat` runs.
double timeMs(const std::function<void()> &work, int repeat = 1);

// A scratch folder for the benchmark's data, removed at the end of the run.
QString scratchFolder();

struct Timing
{
    double best = 0;
    double median = 0;
};

// Best and median of the times (milliseconds); zeros when there are none.
Timing timing(std::vector<double> times);
// work() timed `runs` times, prepare() run untimed before each.
Timing timeRuns(const std::function<void()> &work, int runs,
                const std::function<void()> &prepare = {});
// "<name>: <median> ms  (median of 5, best <best> ms; <note>)".
void reportTiming(const QString &name, const Timing &t, const QString &note);

// The process's resident memory in MB: now, and at its peak since the last resetPeakMemory()
// (Linux's high-water mark; 0 where it cannot be read).
double residentMb();
double peakResidentMb();
void resetPeakMemory();

// Runs program in folder and gives the time from its launch to each line of its error output
// among expected, in order; empty when one is missing.
std::vector<double> milestones(const QString &program, const QString &folder,
                               const QProcessEnvironment &environment,
                               const QStringList &expected);

} // namespace bench

#define BENCH_CONCAT2(a, b) a##b
#define BENCH_CONCAT(a, b) BENCH_CONCAT2(a, b)
#define BENCH(name)                                                                     \
    static void BENCH_CONCAT(bench_fn_, name)();                                        \
    static ::bench::Registration BENCH_CONCAT(bench_reg_, name)(#name,                  \
                                                                BENCH_CONCAT(bench_fn_, name)); \
    static void BENCH_CONCAT(bench_fn_, name)()
