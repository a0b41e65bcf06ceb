// Grades on the demo school: storing one grade line with the results sheet it rewrites, and
// rewriting every pupil's results sheet in one transaction, as a class council run does.
#include "tools/bench/Bench.h"

#include "data/Data1.h"
#include "platform/db/Database.h"
#include "tools/demo-school/DemoSchool.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

// Moves the pupil side of the module to the first pupil that has grade lines.
bool firstPupilWithLines()
{
    for (Data1->Divs.first(); !Data1->Divs.eof(); Data1->Divs.next()) {
        for (Data1->classes.first(); !Data1->classes.eof(); Data1->classes.next()) {
            for (Data1->eleves.first(); !Data1->eleves.eof(); Data1->eleves.next()) {
                if (!Data1->Notes.isEmpty() && !Data1->Note_Lig.isEmpty())
                    return true;
            }
        }
    }
    return false;
}

} // namespace

BENCH(grades)
{
    const QString previous = QDir::currentPath();
    const QString work = QDir(bench::scratchFolder()).filePath(QStringLiteral("grades"));
    QDir().mkpath(work);
    QDir::setCurrent(work);
    const QString folder = QDir(work).filePath(QStringLiteral("DATA"));
    const demoschool::Summary school = demoschool::generate(folder);

    createData1();
    Data1->Data.setFolder(folder);
    Data1->Data.open();
    Data1->openStartupDatasets();

    if (!firstPupilWithLines()) {
        bench::report(QStringLiteral("grades: no pupil with grade lines"), 0, QString());
        destroyData1();
        QDir::setCurrent(previous);
        return;
    }

    // One grade line typed and stored: the line's rules, its write, then the pupil's totals
    // and results sheet.
    const int lines = Data1->Note_Lig.recordCount();
    std::vector<double> times;
    for (int run = 0; run < 21; ++run) {
        Data1->Note_Lig.first();
        QElapsedTimer timer;
        timer.start();
        Data1->Note_Lig.field(QStringLiteral("C1")).setValue(run % 2 ? 12.5 : 13.0);
        Data1->Note_Lig.post();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    bench::report(QStringLiteral("grades: store one grade line and rewrite the results sheet"),
                  times[times.size() / 2], QStringLiteral("ms"),
                  QStringLiteral("median of %1, best %2 ms; the pupil has %3 lines")
                      .arg(times.size())
                      .arg(times.front(), 0, 'f', 2)
                      .arg(lines));

    // The walk alone, for comparison: every pupil with his sheet and grade lines following.
    const double walk = bench::timeMs(
        [&] {
            for (Data1->Divs.first(); !Data1->Divs.eof(); Data1->Divs.next()) {
                for (Data1->classes.first(); !Data1->classes.eof(); Data1->classes.next()) {
                    for (Data1->eleves.first(); !Data1->eleves.eof(); Data1->eleves.next()) {
                    }
                }
            }
        },
        3);
    bench::report(QStringLiteral("grades: walk every pupil, no rewrite (for comparison)"), walk,
                  QStringLiteral("ms"));

    // Every pupil's results sheet, in one transaction.
    int sheets = 0;
    const double all = bench::timeMs(
        [&] {
            sheets = 0;
            db::Transaction transaction = Data1->Data.transaction();
            for (Data1->Divs.first(); !Data1->Divs.eof(); Data1->Divs.next()) {
                for (Data1->classes.first(); !Data1->classes.eof(); Data1->classes.next()) {
                    for (Data1->eleves.first(); !Data1->eleves.eof(); Data1->eleves.next()) {
                        if (Data1->Notes.isEmpty())
                            continue;
                        Data1->rewriteResultsSheet();
                        ++sheets;
                    }
                }
            }
            transaction.commit();
        },
        3);
    bench::report(QStringLiteral("grades: rewrite every pupil's results sheet, one transaction"),
                  all, QStringLiteral("ms"),
                  QStringLiteral("%1 sheets of %2 pupils, %3 grade lines, %4 ms a sheet")
                      .arg(sheets)
                      .arg(school.pupils)
                      .arg(school.gradeLines)
                      .arg(sheets ? all / sheets : 0, 0, 'f', 2));

    destroyData1();
    QDir::setCurrent(previous);
}
