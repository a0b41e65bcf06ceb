// The class-council jobs of one level of the demo school (10 classes of 30 pupils): the
// subject preparation of each class, the ranks of the classes, their subjects and the level,
// and the council preparation of the level.
#include "tools/bench/Bench.h"

#include "data/Data1.h"
#include "grades/CouncilPreparation.h"
#include "grades/Ranks.h"
#include "grades/SubjectPreparation.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "tools/bench/DemoSchoolBench.h"

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

struct Timing
{
    double best = 0;
    double median = 0;
};

// prepare runs before each timing, untimed.
Timing timeRuns(const std::function<void()> &work, int runs,
                const std::function<void()> &prepare = {})
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

void reportTiming(const QString &name, const Timing &t, const QString &note)
{
    bench::report(name, t.median, QStringLiteral("ms"),
                  QStringLiteral("median of 5, best %1 ms; %2").arg(t.best, 0, 'f', 1).arg(note));
}

} // namespace

BENCH(council)
{
    const bench::DemoSchool demo(QStringLiteral("council"));

    TData1 &d = bench::openData(demo.folder());
    const int level = 2;
    d.Divs.locate(QStringLiteral("Niv"), level);
    QList<int> classes;
    for (d.classes.first(); !d.classes.eof(); d.classes.next())
        classes << int(d.classes.field(QStringLiteral("Numclass")).asInteger());
    const int pupils = d.Data
                           .scalar(QStringLiteral("select count(*) from Eleves where Niv = :n"),
                                   {{"n", level}})
                           .toInt();
    const int lines = d.Data
                          .scalar(QStringLiteral("select count(*) from Note_Lig where Niv = :n"),
                                  {{"n", level}})
                          .toInt();
    const QString year = d.Societe.field(QStringLiteral("annee")).asString();
    const QString what = QStringLiteral("level %1: %2 classes, %3 pupils, %4 grade lines")
                             .arg(level)
                             .arg(classes.size())
                             .arg(pupils)
                             .arg(lines);

    // The subject preparation of every class of the level, one class at a time.
    reportTiming(QStringLiteral("council: subject preparation of a level, class by class"),
                 timeRuns(
                     [&] {
                         for (const int c : classes) {
                             grades::SubjectScope scope;
                             scope.kind = grades::SubjectScope::Kind::Class;
                             scope.level = level;
                             scope.classNumber = c;
                             grades::prepareSubjects(d.Data, scope, year);
                         }
                     },
                     5),
                 what);

    // What the ranks and the council write, emptied before each timing so that every run
    // writes as much as the first one of a term does.
    const auto forget = [&] {
        d.Data.execSql(QStringLiteral(
                           "update Notes set PosT3 = NULL, PosT = NULL, PosA3 = NULL, "
                           "PosA = NULL, Pos = NULL, M_Pass = NULL, N_Ijaza3 = 0, "
                           "N_ObsConsProf3 = 0, N_DesConsProf = 0 where Niv = :n"),
                       {{"n", level}});
        d.Data.execSql(QStringLiteral("update Note_Lig set P = NULL, M1 = NULL, M2 = NULL, "
                                      "M3 = NULL, MA = NULL, N_Obs3 = 0 where Niv = :n"),
                       {{"n", level}});
        d.Notes.refresh();
    };

    // The ranks of the level: each class, each class's subjects, then the level.
    db::Table sheets(&d.Data, QStringLiteral("Notes"));
    reportTiming(QStringLiteral("council: ranks of a level (classes, subjects, level)"),
                 timeRuns(
                     [&] {
                         db::Transaction transaction = d.Data.transaction();
                         for (d.classes.first(); !d.classes.eof(); d.classes.next()) {
                             grades::classRanks(sheets, d.S_classes, 3);
                             sheets.close();
                             grades::subjectRanks(
                                 d.Data, level,
                                 int(d.classes.field(QStringLiteral("Numclass")).asInteger()),
                                 3);
                         }
                         grades::levelRanks(sheets, d.S_Divs, 3);
                         sheets.close();
                         transaction.commit();
                     },
                     5, forget),
                 what);

    // The whole council preparation of the level, term 3, every option.
    grades::CouncilOptions options;
    options.term = 3;
    options.subjectRemarks = true;
    options.councilRemarks = true;
    options.distinctions = true;
    options.preliminaryOrientation = true;
    options.decision = true;
    options.finalOrientation = true;
    reportTiming(QStringLiteral("council: class-council preparation of a level, every option"),
                 timeRuns(
                     [&] {
                         grades::CouncilPreparation council(d);
                         council.run(options);
                     },
                     5, forget),
                 what);

    destroyData1();
}
