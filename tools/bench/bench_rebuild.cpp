// The rebuild of the main tables (F12 of the start dialog) on the demo school: the safety copy,
// the ten tables recreated and refilled, the broken rows removed, the safety copy removed.
#include "tools/bench/Bench.h"

#include "platform/db/Database.h"
#include "shell/Rebuild.h"
#include "tools/bench/DemoSchoolBench.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

BENCH(rebuild)
{
    const bench::DemoSchool demo(QStringLiteral("rebuild"));
    const QString &folder = demo.folder();
    int lines = 0;
    {
        db::Database database(QStringLiteral("School"), folder);
        lines = database.scalar(QStringLiteral("select count(*) from Note_Lig")).toInt();
    }

    std::vector<double> times;
    QDateTime when(QDate(2025, 3, 5), QTime(14, 7));
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        shell::rebuild::run(demo.work(), when);
        times.push_back(timer.nsecsElapsed() / 1e6);
        when = when.addSecs(60);
    }
    int after = 0;
    {
        db::Database database(QStringLiteral("School"), folder);
        after = database.scalar(QStringLiteral("select count(*) from Note_Lig")).toInt();
    }
    std::sort(times.begin(), times.end());
    bench::report(QStringLiteral("rebuild of the main tables"), times.front(),
                  QStringLiteral("ms"),
                  QStringLiteral("best of %1, median %2 ms; %3 pupils, %4 grade lines (%5 after)")
                      .arg(times.size())
                      .arg(times[times.size() / 2], 0, 'f', 2)
                      .arg(demo.summary().pupils)
                      .arg(lines)
                      .arg(after));
}
