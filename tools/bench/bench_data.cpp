// The school database on the demo school: making it, the start-up's connection and datasets,
// and reading every pupil as the pupil screens do.
#include "tools/bench/Bench.h"

#include "data/Data1.h"
#include "tools/bench/DemoSchoolBench.h"

#include <QElapsedTimer>

#include <algorithm>
#include <limits>

namespace {

double elapsedMs(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Every field of the current row, calculated and lookup fields included.
int touchRow(db::Dataset &dataset)
{
    int filled = 0;
    for (db::Field *field : dataset.fields())
        filled += !field->value().isNull();
    return filled;
}

} // namespace

BENCH(data)
{
    const bench::DemoSchool demo(QStringLiteral("data"));
    const QString &folder = demo.folder();
    const demoschool::Summary &school = demo.summary();
    bench::report(QStringLiteral("demo school: generate"), demo.generationMs(),
                  QStringLiteral("ms"),
                  QStringLiteral("%1 pupils, %2 grade lines, %3 absences in one transaction, "
                                 "then the councils of %4 terms and last year's folder")
                      .arg(school.pupils)
                      .arg(school.gradeLines)
                      .arg(school.absences)
                      .arg(school.councils));

    // The start-up: a new data module, its connection, then every dataset it opens.
    constexpr int runs = 3;
    double connectBest = std::numeric_limits<double>::max();
    double openBest = std::numeric_limits<double>::max();
    int datasets = 0;
    for (int run = 0; run < runs; ++run) {
        createData1();
        QElapsedTimer timer;
        timer.start();
        Data1->Data.setFolder(folder);
        Data1->Data.open();
        connectBest = std::min(connectBest, elapsedMs(timer));
        datasets = 0;
        Data1->openStartupDatasets([&datasets] { ++datasets; });
        openBest = std::min(openBest, elapsedMs(timer));
        if (run + 1 < runs)
            destroyData1();
    }
    bench::report(QStringLiteral("start-up: connect"), connectBest, QStringLiteral("ms"),
                  QStringLiteral("with the after-connect statements"));
    bench::report(QStringLiteral("start-up: connect and open every dataset"), openBest,
                  QStringLiteral("ms"), QStringLiteral("%1 datasets").arg(datasets));

    // Every pupil through the pupil screens' chain: level, class, pupils of the class.
    int pupils = 0;
    const double chain = bench::timeMs(
        [&] {
            pupils = 0;
            for (Data1->Divs.first(); !Data1->Divs.eof(); Data1->Divs.next()) {
                for (Data1->classes.first(); !Data1->classes.eof(); Data1->classes.next()) {
                    for (Data1->eleves.first(); !Data1->eleves.eof(); Data1->eleves.next()) {
                        touchRow(Data1->eleves);
                        ++pupils;
                    }
                }
            }
        },
        runs);
    bench::report(QStringLiteral("pupils: every record of eleves with its calculated fields"),
                  chain, QStringLiteral("ms"),
                  QStringLiteral("%1 pupils through levels and classes, %2 us a pupil")
                      .arg(pupils)
                      .arg(pupils ? chain * 1000 / pupils : 0, 0, 'f', 1));

    // The same walk with the pupil's detail datasets (results sheet, grade lines, absences ...)
    // not following: what reading the pupils alone costs.
    const double alone = bench::timeMs(
        [&] {
            Data1->eleves.disableControls();
            for (Data1->Divs.first(); !Data1->Divs.eof(); Data1->Divs.next()) {
                for (Data1->classes.first(); !Data1->classes.eof(); Data1->classes.next()) {
                    for (Data1->eleves.first(); !Data1->eleves.eof(); Data1->eleves.next())
                        touchRow(Data1->eleves);
                }
            }
            Data1->eleves.enableControls();
        },
        runs);
    bench::report(QStringLiteral("pupils: the same, details of eleves not following"), alone,
                  QStringLiteral("ms"));

    int all = 0;
    const double everyone = bench::timeMs(
        [&] {
            all = 0;
            for (Data1->ElevesTous.first(); !Data1->ElevesTous.eof(); Data1->ElevesTous.next()) {
                touchRow(Data1->ElevesTous);
                ++all;
            }
        },
        runs);
    bench::report(QStringLiteral("pupils: every record of ElevesTous with its calculated fields"),
                  everyone, QStringLiteral("ms"), QStringLiteral("%1 pupils").arg(all));

    destroyData1();
}
