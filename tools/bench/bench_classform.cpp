// The class formation of the new year on the demo school: the four levels re-formed one after
// the other, as the year-end window's buttons do (4, 3, 2, then 1 with its incoming
// first-years), each level in its own transaction.
#include "tools/bench/Bench.h"

#include "platform/db/Database.h"
#include "shell/ClassFormation.h"
#include "tools/bench/DemoSchoolBench.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

BENCH(classform)
{
    const bench::DemoSchool demo(QStringLiteral("classform"));
    const demoschool::Summary &school = demo.summary();

    db::Database database(QStringLiteral("School"), demo.folder());
    database.open();
    // The demo school has no preliminary registrations: a level 1's worth of them.
    const int incoming = 300;
    {
        db::Transaction transaction(database);
        for (int i = 1; i <= incoming; ++i) {
            database.execSql(
                QStringLiteral("INSERT INTO Eleves7 (Mat, Nom, Sex, Madm7) VALUES (:m, :n, :s, :a)"),
                {{QStringLiteral("m"), QStringLiteral("P%1").arg(i)},
                 {QStringLiteral("n"), QStringLiteral("تلميذ %1").arg(i)},
                 {QStringLiteral("s"), i % 2 ? QStringLiteral("ذكر") : QStringLiteral("أنثى")},
                 {QStringLiteral("a"), 10.0 + (i * 37 % 100) / 10.0}});
        }
        transaction.commit();
    }

    std::vector<double> times;
    int pupils = 0;
    int unplaced = 0;
    int firstYears = 0;
    for (int run = 0; run < 9; ++run) {
        // Every pupil and his records moved to another class first (not timed), so that each
        // run deals every pupil into a class other than his own, as the year end does.
        if (run > 0) {
            db::Transaction transaction(database);
            for (const char *table : {"Eleves", "Notes", "Note_Lig"}) {
                database.execSql(QStringLiteral("UPDATE %1 SET NumClass = NumClass % 10 + 1")
                                     .arg(QString::fromLatin1(table)));
            }
            transaction.commit();
        }
        pupils = unplaced = firstYears = 0;
        QElapsedTimer timer;
        timer.start();
        for (int level : {4, 3, 2, 1}) {
            const shell::formation::Outcome outcome = shell::formation::formLevel(database, level);
            pupils += outcome.pupils;
            unplaced += outcome.unplaced;
            firstYears += outcome.firstYears;
        }
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    bench::report(QStringLiteral("class formation: the four levels"), times.front(),
                  QStringLiteral("ms"),
                  QStringLiteral("best of %1, median %2 ms; %3 pupils in %4 classes dealt "
                                 "(%5 left without a ranked subject), %6 first-years placed")
                      .arg(times.size())
                      .arg(times[times.size() / 2], 0, 'f', 2)
                      .arg(pupils)
                      .arg(school.classes)
                      .arg(unplaced)
                      .arg(firstYears));
    database.close();
}
