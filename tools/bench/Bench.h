#pragma once

#include <QString>

#include <functional>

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

} // namespace bench

#define BENCH_CONCAT2(a, b) a##b
#define BENCH_CONCAT(a, b) BENCH_CONCAT2(a, b)
#define BENCH(name)                                                                     \
    static void BENCH_CONCAT(bench_fn_, name)();                                        \
    static ::bench::Registration BENCH_CONCAT(bench_reg_, name)(#name,                  \
                                                                BENCH_CONCAT(bench_fn_, name)); \
    static void BENCH_CONCAT(bench_fn_, name)()
