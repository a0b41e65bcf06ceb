// The orientation groups of the demo school's fourth level (300 pupils): the stream scores
// recomputed from the grade lines and the four positions stored, in one transaction.
#include "tools/bench/Bench.h"

#include "orientation/GroupRanking.h"
#include "platform/db/Database.h"
#include "tools/bench/DemoSchoolBench.h"

BENCH(groups)
{
    const bench::DemoSchool demo(QStringLiteral("groups"));
    {
        db::Database school(QStringLiteral("bench"), demo.folder());
        school.open();
        int pupils = 0;
        const bench::Timing ranking =
            bench::timeRuns([&] { pupils = orientation::groups::rank(school); }, 5);
        bench::reportTiming(
            QStringLiteral("groups: level 4 ranked in the orientation groups"), ranking,
            QStringLiteral("%1 pupils, scores recomputed, four positions; goal < 300 ms")
                .arg(pupils));
        school.close();
    }
}
