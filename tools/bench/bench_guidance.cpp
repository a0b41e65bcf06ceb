// The fourth level of the demo school (300 pupils) for the guidance centre: the follow-up
// card's preparation (work tables, coefficients, recomputed stream scores and positions, one
// transaction) and the export of the candidates to the guidance table.
#include "tools/bench/Bench.h"

#include "orientation/FollowUp.h"
#include "orientation/GuidanceExport.h"
#include "platform/db/Database.h"
#include "tools/bench/DemoSchoolBench.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Times two preparations of the follow-up card and two exports of candidates on one open school
// database. Each piece of work goes through fiveRuns, which gives its best and median, and the
// local report function prints them with a note. The runs follow one another without a rollback or
// a fresh copy, so each one starts from what the earlier ones left in the database and the work
// folder.
struct Timing
{
    double best = 0;
    double median = 0;
};

Timing fiveRuns(const std::function<void()> &work)
{
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        // The elapsed nanoseconds are turned into milliseconds, so 2,500,000 gives 2.5.
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // After the sort the first value is the best and index 5 / 2 = 2, the third of five, is the
    // median.
    return {times.front(), times[times.size() / 2]};
}

void report(const QString &name, const Timing &t, const QString &note)
{
    bench::report(name, t.median, QStringLiteral("ms"),
                  QStringLiteral("median of 5, best %1 ms; %2").arg(t.best, 0, 'f', 1).arg(note));
}

} // namespace

BENCH(guidance)
{
    const bench::DemoSchool demo(QStringLiteral("guidance"));
    {
        db::Database school(QStringLiteral("bench"), demo.folder());
        school.open();

        int pupils = 0;
        // The count is set through the reference capture, so the runs must end before the note is
        // built. Timing them inside the report call would leave that order to the compiler, and
        // the note could show 0 pupils.
        const Timing june = fiveRuns([&] {
            pupils = orientation::followup::prepare(school, QDate(2025, 6, 10)).pupils;
        });
        report(QStringLiteral("guidance: follow-up card prepared for level 4 (June)"), june,
               QStringLiteral("%1 pupils, six periods and four pairs each; goal < 1000 ms")
                   .arg(pupils));
        report(QStringLiteral("guidance: follow-up card prepared for level 4 (April)"),
               fiveRuns([&] { orientation::followup::prepare(school, QDate(2025, 4, 10)); }),
               QStringLiteral("the end-of-year periods left empty"));

        const QString table = QDir(demo.work()).filePath(QStringLiteral("ELEVE.DB"));
        int rows = 0;
        const Timing exported = fiveRuns([&] {
            rows = orientation::guidance::exportCandidates(school, table,
                                                           QStringLiteral("1901234"), 3,
                                                           QStringLiteral("bench"));
        });
        report(QStringLiteral("guidance: candidates exported to the guidance table"), exported,
               QStringLiteral("%1 rows of 108 fields, third term, protected; goal < 1000 ms")
                   .arg(rows));
        report(QStringLiteral("guidance: the same export, unprotected"),
               fiveRuns([&] {
                   // The path is that of the protected export; the last argument alone differs,
                   // empty instead of a password.
                   orientation::guidance::exportCandidates(school, table,
                                                           QStringLiteral("1901234"), 3, {});
               }),
               QStringLiteral("no table password"));
        school.close();
    }
}
