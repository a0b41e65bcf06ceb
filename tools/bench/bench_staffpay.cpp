// The performance bonus and the overtime of every staff member of the demo school over a month.
#include "tools/bench/Bench.h"

#include "platform/db/Db.h"
#include "staff/BonusPoints.h"
#include "staff/OvertimeHours.h"
#include "tools/bench/DemoSchoolBench.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

// Runs step eleven times and returns the durations in milliseconds, sorted ascending. Callers rely
// on that order: front() is the best run and index size / 2, here 5, is the median with five runs
// on either side.
template<typename Step>
std::vector<double> timed(Step step)
{
    std::vector<double> times;
    for (int run = 0; run < 11; ++run) {
        QElapsedTimer timer;
        timer.start();
        step();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times;
}

} // namespace

BENCH(staffpay)
{
    const bench::DemoSchool demo(QStringLiteral("staffpay"));
    const demoschool::Summary &school = demo.summary();

    db::Database database(QStringLiteral("School"), demo.folder());
    database.open();
    // Every teacher has granted hours (the demo school leaves them to the service computation).
    database.execSql(QStringLiteral("update personns set Hplus=4 where Nature=1"));
    const int ann1 = database.scalar(QStringLiteral("select Ann1 from Societe")).toInt();
    const int ann2 = database.scalar(QStringLiteral("select Ann2 from Societe")).toInt();
    // Read once, before any timing, so the bonus figure covers computing and storing but not the
    // reading of this list.
    QList<staff::BonusMember> members;
    {
        db::Query rows(&database, QStringLiteral("select Mat, Nature, Profess from personns"));
        rows.open();
        for (rows.first(); !rows.eof(); rows.next()) {
            // The initialiser is positional, so the order Mat, Nature, Profess has to match the
            // fields of BonusMember.
            members.append({rows.field(QStringLiteral("Mat")).asInteger(),
                            int(rows.field(QStringLiteral("Nature")).asInteger()),
                            int(rows.field(QStringLiteral("Profess")).asInteger())});
        }
    }
    // Computing and storing are timed together. Runs after the first meet a database in which the
    // previous run has already stored its result.
    const auto bonus = timed([&] {
        staff::storeBonus(database, staff::computeBonus(database, members, ann1, ann2));
    });
    bench::report(QStringLiteral("bonus: every staff member's twelve months"), bonus.front(),
                  QStringLiteral("ms"),
                  QStringLiteral("best of %1, median %2 ms; %3 members, %4 staff absences, "
                                 "%5 lateness")
                      .arg(bonus.size())
                      .arg(bonus[bonus.size() / 2], 0, 'f', 2)
                      .arg(members.size())
                      .arg(school.staffAbsences)
                      .arg(school.lateness));
    // Set again by each run, so the report shows the count returned by the last one.
    int teachers = 0;
    // The 11 is an argument of prepareOvertime. It has nothing to do with the eleven runs, whose
    // number is fixed inside timed.
    const auto overtime = timed([&] { teachers = staff::prepareOvertime(database, 11); });
    bench::report(QStringLiteral("overtime: a month of every teacher"), overtime.front(),
                  QStringLiteral("ms"),
                  QStringLiteral("best of %1, median %2 ms; %3 teachers, %4 timetable rows")
                      .arg(overtime.size())
                      .arg(overtime[overtime.size() / 2], 0, 'f', 2)
                      .arg(teachers)
                      .arg(school.lessonSlots));
    database.close();
}
