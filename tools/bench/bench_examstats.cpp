// The demo school's fourth level (300 pupils): the five exam statistics counted, then counted
// and laid out as their pages.
#include "tools/bench/Bench.h"

#include "data/Data1.h"
#include "orientation/ExamStatistics.h"
#include "orientation/SC_Etat821.h"
#include "platform/db/Database.h"
#include "tools/bench/DemoSchoolBench.h"

BENCH(examstats)
{
    const bench::DemoSchool demo(QStringLiteral("examstats"));

    TData1 &d = bench::openData(demo.folder());

    namespace stats = orientation::examstats;
    // Counted outside the timings, and used only in the note of the first report.
    const int records = int(
        d.Data.scalar(QStringLiteral("select count(*) from Notes where Niv = 4 or Niv = 9"))
            .toInt());
    const bench::Timing counted = bench::timeRuns([&] {
        // The statistics are numbered from 1 to count inclusive. Their results are dropped, as
        // only the time matters here.
        for (int n = 1; n <= stats::count; ++n)
            stats::compute(d.Data, n);
    }, 5);
    bench::reportTiming(QStringLiteral("examstats: the five statistics counted"), counted,
                        QStringLiteral("%1 results records").arg(records));

    int pages = 0;
    const bench::Timing laidOut = bench::timeRuns([&] {
        // A new form for each run, so its construction is part of the time and no page is carried
        // over from the run before.
        TSC_Etat821 form;
        pages = 0;
        for (int n = 1; n <= stats::count; ++n) {
            // The form prepares statistic n first, then its page is laid out, and only then is the
            // page count read.
            form.prepare(n);
            form.page(n).prepare();
            pages += form.page(n).pageCount();
        }
    }, 5);
    bench::reportTiming(QStringLiteral("examstats: the five pages counted and laid out"), laidOut,
                        QStringLiteral("%1 pages with their pies").arg(pages));
    destroyData1();
}
