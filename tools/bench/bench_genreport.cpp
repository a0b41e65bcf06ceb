// The whole general report of the demo school: every document's front on A4, laid out from
// the data module and written to one PDF.
#include "tools/bench/Bench.h"

#include "data/Data1.h"
#include "data/schema/Schema.h"
#include "platform/db/Database.h"
#include "platform/report/Output.h"
#include "structure/GeneralReport.h"
#include "tools/bench/DemoSchoolBench.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

BENCH(genreport)
{
    const bench::DemoSchool demo(QStringLiteral("genreport"));
    const QString &work = demo.work();
    const QString &folder = demo.folder();
    bench::openData(folder);
    // The print-date table the start dialog makes in the working folder.
    schema::createTables(db::Database::work(), schema::Home::Work);
    const QString pdf = QDir(work).filePath(QStringLiteral("general-report-A4.pdf"));
    std::vector<double> times;
    int pages = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QList<report::Page> report = genreport::wholeReport(false);
        report::writePdf(report, pdf);
        times.push_back(timer.nsecsElapsed() / 1e6);
        pages = int(report.size());
    }
    std::sort(times.begin(), times.end());
    bench::report(QStringLiteral("general report: every document, A4, to PDF"), times.front(),
                  QStringLiteral("ms"),
                  QStringLiteral("best of %1, median %2 ms; %3 pages (goal under 5 s)")
                      .arg(times.size())
                      .arg(times[times.size() / 2], 0, 'f', 1)
                      .arg(pages));
    destroyData1();
}
