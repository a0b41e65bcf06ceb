// The fourth level of the demo school (300 pupils): the list by admission average laid out in
// the order of the averages it prints, and one receiving school given to a whole stream.
#include "tools/bench/Bench.h"

#include "data/Data1.h"
#include "orientation/SC_Diag661.h"
#include "orientation/SC_Etat161.h"
#include "platform/db/Database.h"
#include "tools/bench/DemoSchoolBench.h"

BENCH(orientation)
{
    const bench::DemoSchool demo(QStringLiteral("orientation"));

    TData1 &d = bench::openData(demo.folder());

    // As the menu command leaves the results sheets: the level, by the stored key.
    d.Table1.setMasterSource(nullptr);
    d.Table1.setFilter(QStringLiteral("Niv=4"));
    d.Table1.setFiltered(true);
    d.Table1.setIndexName(QStringLiteral("PSS"));
    int pages = 0;
    const bench::Timing list = bench::timeRuns([&] {
        TSC_Etat161 form;
        form.orderBy([](db::Dataset &pupils) {
            return pupils.field(QStringLiteral("M_Pass")).value();
        });
        form.QuickRep1.prepare();
        pages = form.QuickRep1.pageCount();
    }, 5);
    bench::reportTiming(
        QStringLiteral("orientation: list of level 4 by admission average, ordered and laid out"),
        list, QStringLiteral("%1 pupils, %2 pages").arg(d.Table1.recordCount()).arg(pages));

    const int school = int(d.Data.scalar(QStringLiteral("select max(Num) from Lycees")).toInt());
    const int sheets = int(
        d.Data.scalar(QStringLiteral("select count(*) from Notes where N_ChoixFinal = 12"))
            .toInt());
    const bench::Timing stream =
        bench::timeRuns([&] { orientation::giveSchoolToStream(12, school); }, 5);
    bench::reportTiming(QStringLiteral("orientation: one school given to a stream"), stream,
                        QStringLiteral("%1 results sheets in one transaction").arg(sheets));
    destroyData1();
}
