// The pedagogical staffing table's counts over the demo school's teachers.
#include "tools/bench/Bench.h"

#include "platform/db/Db.h"
#include "staff/PR_Etat381.h"
#include "tools/bench/DemoSchoolBench.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

BENCH(staffsummary)
{
    const bench::DemoSchool demo(QStringLiteral("staffsummary"));

    db::Database database(QStringLiteral("School"), demo.folder());
    database.open();
    std::vector<double> times;
    int subjects = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Only the number of entries is kept. The result itself is a temporary, so its destruction
        // falls inside the measured time too.
        subjects = int(staff::staffingCounts(database).size());
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    // Sorting puts the best run first and the median of the five at index 2, which is how the
    // report reads them.
    std::sort(times.begin(), times.end());
    // Counted after the loop so that this query adds nothing to the measured times.
    const int teachers =
        database.scalar(QStringLiteral("select count(*) from personns where Nature=1")).toInt();
    bench::report(QStringLiteral("staffing table: the twelve counts of every subject"),
                  times.front(), QStringLiteral("ms"),
                  QStringLiteral("best of %1, median %2 ms; %3 teachers, %4 subjects taught")
                      .arg(times.size())
                      .arg(times[times.size() / 2], 0, 'f', 2)
                      .arg(teachers)
                      .arg(subjects));
    database.close();
}
