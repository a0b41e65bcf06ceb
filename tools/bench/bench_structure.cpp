// The teachers' service on the demo school: every subject row and every teacher computed and
// written in one transaction.
#include "tools/bench/Bench.h"

#include "platform/db/Database.h"
#include "structure/ServiceComputation.h"
#include "tools/bench/DemoSchoolBench.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

BENCH(structure)
{
    const bench::DemoSchool demo(QStringLiteral("structure"));
    const demoschool::Summary &school = demo.summary();

    db::Database database(QStringLiteral("School"), demo.folder());
    database.open();
    // Overwritten by each run. The staff and subject rows reported at the end are those of the
    // last run.
    structure::ServiceSummary summary;
    std::vector<double> times;
    for (int run = 0; run < 11; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Each run computes and writes on the same open database, so from the second run on it
        // works over rows already written by the one before.
        summary = structure::computeService(database);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    // Two sources meet in this line: rows written and subject rows come from the computation,
    // while assignments and teachers are the demo school's own totals. The median is index 5 of
    // the eleven sorted times.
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
}
