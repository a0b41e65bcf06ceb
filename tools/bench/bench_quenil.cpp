// The daily report on the demo school: the day's figures computed for its busiest day of
// absences (goal 200 ms), the whole view of that day in the main window, and the program's
// launch until its main window is painted (QUENIL_START_PROBE; goal 500 ms), beside an empty Qt
// window's start. BENCH_SIZE=n runs on a school n times the demo school.
#include "tools/bench/Bench.h"

#include "daily_report/Commands.h"
#include "daily_report/DailyFigures.h"
#include "daily_report/Main1.h"
#include "daily_report/Program.h"
#include "platform/db/Db.h"
#include "platform/ui/Application.h"
#include "tools/demo-school/DemoSchool.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

BENCH(quenil)
{
    const QString previous = QDir::currentPath();
    const QString work = QDir(bench::scratchFolder()).filePath(QStringLiteral("quenil"));
    QDir().mkpath(work);
    demoschool::Options options;
    options.size = qMax(1, qEnvironmentVariableIntValue("BENCH_SIZE"));
    const QString data = QDir(work).filePath(QStringLiteral("DATA"));
    demoschool::generate(data, options);

    QDate day;
    int absent = 0;
    {
        db::Database school(QStringLiteral("Bench"), data);
        school.open();
        // The day most absences begin on.
        day = QDate::fromString(
            school.scalar(QStringLiteral("SELECT substr(DateAbs, 1, 10) FROM Abs"
                                         " GROUP BY 1 ORDER BY count(*) DESC, 1 LIMIT 1"))
                .toString(),
            Qt::ISODate);
        daily_report::DailyFigures figures;
        const bench::Timing t = bench::timeRuns(
            [&] { figures = daily_report::computeDay(school, day); }, 5);
        absent = int(figures.absentPupils.size());
        bench::reportTiming(
            QStringLiteral("quenil: the day's figures"), t,
            QStringLiteral("%1, %2 pupils absent of %3, %4 teacher lines; goal 200 ms")
                .arg(day.toString(Qt::ISODate))
                .arg(absent)
                .arg(figures.enrolled())
                .arg(figures.teachers.size()));
    }

    // The whole view in the main window: figures, daily record, work tables, cells.
    ui::setUpApplication(*qApp);
    QDir::setCurrent(work);
    daily_report::registerCommands();
    const QString error = daily_report::start(work);
    if (!error.isEmpty()) {
        bench::report(QStringLiteral("quenil: the start failed: ") + error, 0, QString());
        QDir::setCurrent(previous);
        return;
    }
    daily_report::Main1->setReportDate(day);
    const bench::Timing view =
        bench::timeRuns([] { daily_report::Main1->VoirClick(); }, 5);
    bench::reportTiming(QStringLiteral("quenil: the view of that day in the main window"), view,
                        QStringLiteral("%1 pupils absent").arg(absent));
    daily_report::closeDown();
    QDir::setCurrent(previous);

    const QString bin = QCoreApplication::applicationDirPath();
    const QString quenil = QDir(bin).filePath(QStringLiteral("quenil"));
    const QString empty = QDir(bin).filePath(QStringLiteral("bench-empty-window"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcessEnvironment probed = environment;
    probed.insert(QStringLiteral("QUENIL_START_PROBE"), QStringLiteral("1"));
    // One start that is not counted: the files are read from the disk once.
    bench::milestones(quenil, work, probed, {QStringLiteral("main")});
    std::vector<double> references;
    std::vector<double> starts;
    for (int run = 0; run < 5; ++run) {
        const std::vector<double> reference =
            bench::milestones(empty, work, environment, {QStringLiteral("shown")});
        const std::vector<double> start =
            bench::milestones(quenil, work, probed, {QStringLiteral("main")});
        if (reference.empty() || start.empty()) {
            bench::report(QStringLiteral("quenil: a start did not reach its window"), 0,
                          QString());
            return;
        }
        references.push_back(reference[0]);
        starts.push_back(start[0]);
    }
    const bench::Timing reference = bench::timing(references);
    bench::reportTiming(QStringLiteral("quenil: an empty Qt window, launch to painted"),
                        reference, QStringLiteral("reference"));
    bench::reportTiming(QStringLiteral("quenil: launch to the main window painted"),
                        bench::timing(starts),
                        QStringLiteral("empty window median %1 ms; goal 500 ms")
                            .arg(reference.median, 0, 'f', 1));
}
