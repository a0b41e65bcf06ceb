// The teachers' service on the demo school: every subject row and every teacher computed and
// written in one transaction.
#include "tools/bench/Bench.h"

#include "platform/db/Database.h"
#include "structure/ServiceComputation.h"
#include "tools/demo-school/DemoSchool.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

BENCH(structure)
{
    const QString previous = QDir::currentPath();
    const QString work = QDir(bench::scratchFolder()).filePath(QStringLiteral("structure"));
    QDir().mkpath(work);
    QDir::setCurrent(work);
    const QString folder = QDir(work).filePath(QStringLiteral("DATA"));
    const demoschool::Summary school = demoschool::generate(folder);

    db::Database database(QStringLiteral("School"), folder);
    database.open();
    structure::ServiceSummary summary;
    std::vector<double> times;
    for (int run = 0; run < 11; ++run) {
        QElapsedTimer timer;
        timer.start();
        summary = structure::computeService(database);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    bench::report(QStringLiteral("service: every teacher of every subject"), times.front(),
                  QStringLiteral("ms"),
                  QStringLiteral("best of %1, median %2 ms; %3 staff rows written over %4 "
                                 "subject rows, %5 assignments, %6 teachers in the school")
                      .arg(times.size())
                      .arg(times[times.size() / 2], 0, 'f', 2)
                      .arg(summary.teachers)
                      .arg(summary.subjects)
                      .arg(school.assignments)
                      .arg(school.teachers));
    database.close();
    QDir::setCurrent(previous);
}
