// The orientation groups of the demo school's fourth level (300 pupils): the stream scores
// recomputed from the grade lines and the four positions stored, in one transaction.
#include "tools/bench/Bench.h"

#include "orientation/GroupRanking.h"
#include "platform/db/Database.h"
#include "tools/demo-school/DemoSchool.h"

#include <QDir>

BENCH(groups)
{
    const QString previous = QDir::currentPath();
    const QString work = QDir(bench::scratchFolder()).filePath(QStringLiteral("groups"));
    QDir().mkpath(work);
    QDir::setCurrent(work);
    const QString folder = QDir(work).filePath(QStringLiteral("DATA"));
    demoschool::generate(folder);
    {
        db::Database school(QStringLiteral("bench"), folder);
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
    QDir::setCurrent(previous);
}
