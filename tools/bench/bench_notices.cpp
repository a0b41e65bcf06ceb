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
#include "tools/demo-school/DemoSchool.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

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
        db::Transaction undo(school);
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(elapsedMs(timer));
        undo.rollback();
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

} // namespace

BENCH(notices)
{
    const QString previous = QDir::currentPath();
    const QString work = QDir(bench::scratchFolder()).filePath(QStringLiteral("notices"));
    QDir().mkpath(work);
    QDir::setCurrent(work);
    const QString folder = QDir(work).filePath(QStringLiteral("DATA"));
    const demoschool::Summary school = demoschool::generate(folder);
    ui::setUpApplication(*qApp);
    {
        TMain1 main;
        createData1();
        Data1->Data.setFolder(folder);
        Data1->Data.open();
        Data1->openStartupDatasets();
        const QString year = Data1->Societe.field(QStringLiteral("annee")).asString();
        const QDate today = shell::today();
        constexpr int runs = 9;

        int made = 0;
        const auto [best, median] = timeRolledBack(Data1->Data, [&] {
            made = pupils::notices::generate(Data1->Data, today, year);
        }, runs);
        bench::report(QStringLiteral("notices: generate the due notices at start-up"), best,
                      QStringLiteral("ms"),
                      QStringLiteral("best of %1, median %2 ms; %3 absences, %4 notices recorded")
                          .arg(runs)
                          .arg(median, 0, 'f', 2)
                          .arg(school.absences)
                          .arg(made));

        int listed = 0;
        const auto [windowBest, windowMedian] = timeRolledBack(Data1->Data, [&] {
            TAvis1 window(&main);
            listed = window.Query1.recordCount();
        }, runs);
        bench::report(QStringLiteral("notices: the notices window made (generation and list)"),
                      windowBest, QStringLiteral("ms"),
                      QStringLiteral("best of %1, median %2 ms; %3 listed")
                          .arg(runs)
                          .arg(windowMedian, 0, 'f', 2)
                          .arg(listed));
        destroyData1();
    }
    QDir::setCurrent(previous);
}
