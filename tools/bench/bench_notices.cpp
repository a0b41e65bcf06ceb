// The notices to parents at start-up on the demo school: recording the notices due for every
// unjustified absence, alone and with the notices window that lists today's.
#include "tools/bench/Bench.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/ui/Application.h"
#include "pupils/Avis1.h"
#include "pupils/Notices.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "tools/bench/DemoSchoolBench.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

// Times the recording of due notices, then the making of the notices window, on the same opened
// school data. timeRolledBack wraps each run in a transaction and undoes it, so the second
// measurement starts from the same records as the first. The global Data1 must be opened before
// either measurement and destroyed after both.
double elapsedMs(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Best and median of runs of work, each run's writes rolled back so that every run records the
// same notices.
std::pair<double, double> timeRolledBack(db::Database &school, const std::function<void()> &work,
                                         int runs)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        // The transaction is opened before the timer starts and rolled back after the time is
        // stored, so neither cost is counted.
        db::Transaction undo(school);
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(elapsedMs(timer));
        undo.rollback();
    }
    std::sort(times.begin(), times.end());
    // At least one run is needed, since front() has no value to give on an empty list. With nine
    // runs the median is index 4, the fifth time.
    return {times.front(), times[times.size() / 2]};
}

} // namespace

BENCH(notices)
{
    const bench::DemoSchool demo(QStringLiteral("notices"));
    ui::setUpApplication(*qApp);
    {
        TMain1 main;
        bench::openData(demo.folder());
        const QString year = Data1->Societe.field(QStringLiteral("annee")).asString();
        const QDate today = shell::today();
        constexpr int runs = 9;

        int made = 0;
        // The lambda writes the count of the last run into made; the rollback undoes the records
        // but not this variable.
        const auto [best, median] = timeRolledBack(Data1->Data, [&] {
            made = pupils::notices::generate(Data1->Data, today, year);
        }, runs);
        bench::report(QStringLiteral("notices: generate the due notices at start-up"), best,
                      QStringLiteral("ms"),
                      QStringLiteral("best of %1, median %2 ms; %3 absences, %4 notices recorded")
                          .arg(runs)
                          .arg(median, 0, 'f', 2)
                          .arg(demo.summary().absences)
                          .arg(made));

        int listed = 0;
        const auto [windowBest, windowMedian] = timeRolledBack(Data1->Data, [&] {
            // The window lives for one run only: its making, the count and its destruction are all
            // timed, and it is gone before the rollback.
            TAvis1 window(&main);
            listed = window.Query1.recordCount();
        }, runs);
        bench::report(QStringLiteral("notices: the notices window made (generation and list)"),
                      windowBest, QStringLiteral("ms"),
                      QStringLiteral("best of %1, median %2 ms; %3 listed")
                          .arg(runs)
                          .arg(windowMedian, 0, 'f', 2)
                          .arg(listed));
        // The data goes while the main window still exists, as main is released only at the end of
        // the block.
        destroyData1();
    }
}
