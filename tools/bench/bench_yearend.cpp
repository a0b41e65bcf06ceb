// The year-end transition on the demo school: the year folder, the year's archive, the safety
// copy, the promotion by council decision, the new school year and the data module read again.
#include "tools/bench/Bench.h"

#include "data/Data1.h"
#include "platform/db/DataFolder.h"
#include "platform/db/Database.h"
#include "shell/DataCopies.h"
#include "shell/Main1.h"
#include "shell/YearEnd.h"
#include "tools/bench/DemoSchoolBench.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>

BENCH(yearend)
{
    const bench::DemoSchool demo(QStringLiteral("yearend"));
    const QString &work = demo.work();
    const QString &data = demo.folder();
    const QString pristine = QDir(work).filePath(QStringLiteral("pristine"));
    // Taken before the first run, because each transition changes the data folder and the next run
    // needs the school as it was.
    db::copyDataFolder(data, pristine);

    constexpr int runs = 5;
    QList<double> times;
    yearend::Promotion promotion;
    for (int run = 0; run < runs; ++run) {
        // The same school every time, as it stands at the end of its year.
        db::copyDataFolder(pristine, data);
        {
            // The main form and the data module are created anew for each run, before the timer
            // starts, so no cursor or cached row from the previous transition carries over.
            TMain1 main;
            bench::openData(data);
            const QString base = main.Memo1;
            const QString ann1 = QString::number(yearend::schoolYear(Data1->Data));
            // The second year of the pair is the first plus one: 2024 gives 2025.
            const QString ann2 = QString::number(ann1.toInt() + 1);

            QElapsedTimer timer;
            timer.start();
            // One moment is taken for both the archive and the stamp of the safety copy, so the
            // two agree even if the archive takes long.
            const QDateTime now = QDateTime::currentDateTime();
            const QString yearFolder = shell::yearFolder(base, ann1, ann2);
            // This copy and the safety copy below both come before the promotion, so they hold the
            // closing year's data.
            db::copyDataFolder(base + QStringLiteral("\\DATA"), yearFolder);
            yearend::archiveYear(Data1->Data, base, yearFolder, now);
            db::copyDataFolder(base + QStringLiteral("\\DATA"),
                               base + QStringLiteral("\\SAVE") + yearend::safetyStamp(now));
            // These three are closed for the promotion and opened again after the refresh, in the
            // reverse order.
            for (db::Dataset *dataset : {&Data1->eleves, &Data1->Notes, &Data1->Note_Lig})
                dataset->close();
            promotion = yearend::promote(*Data1, main);
            yearend::openNewYear(Data1->Data);
            // Only datasets that are active and belong to the main database are read again. An
            // inactive one is passed over.
            for (db::Dataset *dataset : Data1->datasets()) {
                if (dataset->isActive() && dataset->database() == &Data1->Data)
                    dataset->refresh();
            }
            for (db::Dataset *dataset : {&Data1->Note_Lig, &Data1->Notes, &Data1->eleves})
                dataset->open();
            // The measure ends once the datasets are open again. Tearing down the data module and
            // removing the folders are not counted.
            times << timer.nsecsElapsed() / 1e6;
            destroyData1();
        }
        // The next run makes its folders again.
        for (const char *folder : {"Cloture"})
            QDir(QDir(work).filePath(QString::fromLatin1(folder))).removeRecursively();
        // A pattern is needed because the folder name ends in a stamp that changes from run to
        // run.
        for (const QString &save : QDir(work).entryList({QStringLiteral("SAVE*")}, QDir::Dirs))
            QDir(QDir(work).filePath(save)).removeRecursively();
    }
    // With five runs the median is at index 5 / 2 = 2.
    std::sort(times.begin(), times.end());
    bench::report(QStringLiteral("year end: whole transition with its archive"), times.first(),
                  QStringLiteral("ms"),
                  QStringLiteral("best of %1, median %2 ms; %3 pupils: %4 promoted, %5 repeating, "
                                 "%6 leaving")
                      .arg(runs)
                      .arg(times[runs / 2], 0, 'f', 0)
                      .arg(demo.summary().pupils)
                      .arg(promotion.promoted)
                      .arg(promotion.repeating)
                      .arg(promotion.leaving));
}
