// The import of the ministry's pupil list into the demo school: a 1,200-row .xlsx (1,150 of the
// school's pupils, 50 new ones; 50 of the school's pupils are no longer listed), read, recorded
// in the work table and brought into the pupils table in one transaction, as the menu command
// does. Each run starts from the same school.
#include "tools/bench/Bench.h"

#include "platform/db/DataFolder.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/office/XlsxWriter.h"
#include "shell/PupilImport.h"
#include "tools/bench/DemoSchoolBench.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

// Prepares a pupil list that partly matches the demo school, then times its import nine times. The
// school's pupils first receive ministry numbers in the database, and the same numbers go into the
// .xlsx so that the two can be matched. A copy of the data folder is taken once those numbers are
// committed, and each run puts it back before opening the database. The time covers reading the
// file, writing the work table and the import itself, but not the restoring of the folder.
BENCH(pupilimport)
{
    const bench::DemoSchool demo(QStringLiteral("pupilimport"));
    const QString &work = demo.work();
    const QString &folder = demo.folder();
    const QString kept = QDir(work).filePath(QStringLiteral("DATA0"));

    const QString levels[] = {QStringLiteral("أولى"), QStringLiteral("ثانية"),
                              QStringLiteral("ثالثة"), QStringLiteral("رابعة")};
    office::ExportTable list;
    // Thirteen columns, A to M: each row added below must hold thirteen values in this order, with
    // {} for the cells left empty.
    list.header = QStringLiteral("A B C D E F G H I J K L M").split(QLatin1Char(' '));
    int pupils = 0;
    {
        db::Database database(QStringLiteral("School"), folder);
        db::Transaction transaction(database);
        db::Query rows(&database, QStringLiteral("SELECT rowid, Nom, Prenom, Sex, Dtness,"
                                                 " Lieuness, Niv, NumClass FROM Eleves"
                                                 " ORDER BY Niv, NumClass, Mat"));
        rows.open();
        for (rows.first(); !rows.eof(); rows.next()) {
            const qint64 key = rows.field(0).asInteger();
            const QString number = QString::number(1120300420000000LL + key);
            database.execSql(QStringLiteral("UPDATE Eleves SET n_secur = :n WHERE rowid = :r"),
                             {{QStringLiteral("n"), number}, {QStringLiteral("r"), key}});
            // Counted after the update and before the test, so the pupils left off the list have a
            // number in the database too.
            ++pupils;
            // The last 50 pupils are no longer on the list.
            if (pupils > 1150)
                continue;
            // The level is held between 1 and 4 before it picks a name, so a stored 0 gives the
            // first name and a 6 the fourth instead of reading outside the array.
            list.rows << QVariantList{number.toDouble(), rows.field(1).asString(),
                                      rows.field(2).asString(), rows.field(3).asString(),
                                      rows.field(4).asDate(), {}, {}, {}, {},
                                      rows.field(5).asString(),
                                      levels[qBound(1, int(rows.field(6).asInteger()), 4) - 1],
                                      rows.field(7).asInteger(), QStringLiteral("خارجي")};
        }
        rows.close();
        // New pupils fill the list up to 1,200 rows: 50 of them after 1,150 listed ones, more if
        // the school has fewer.
        for (int i = 1; list.rows.size() < 1200; ++i) {
            // These numbers are text because 9900000000000001 is above 2^53 and a double would
            // round it. The leading 99 keeps them apart from the numbers given above. Months run
            // from 1 to 12 and days from 1 to 28, so each date is valid: i = 12 gives 13 January.
            list.rows << QVariantList{QStringLiteral("99%1").arg(i, 14, 10, QLatin1Char('0')),
                                      QStringLiteral("جديد"), QStringLiteral("تلميذ %1").arg(i),
                                      QStringLiteral("أنثى"), QDate(2013, 1 + i % 12, 1 + i % 28),
                                      {}, {}, {}, {}, QStringLiteral("سطيف"), levels[0], 1 + i % 10,
                                      QStringLiteral("نصف داخلي")};
        }
        transaction.commit();
    }
    const QString file = QDir(work).filePath(QStringLiteral("ELEVE.xlsx"));
    office::XlsxOptions options;
    options.footer.clear();
    office::writeXlsx(file, list, options);
    // The copy must come after the commit and the end of the block, so that it holds the new
    // numbers and this database object is gone.
    db::copyDataFolder(folder, kept);

    std::vector<double> times;
    shell::pupilimport::Outcome outcome;
    for (int run = 0; run < 9; ++run) {
        db::copyDataFolder(kept, folder);
        db::Database database(QStringLiteral("School"), folder);
        database.open();
        db::Table divs(&database, QStringLiteral("Divs"));
        QElapsedTimer timer;
        timer.start();
        const shell::pupilimport::PupilList read = shell::pupilimport::readPupilList(file);
        shell::pupilimport::writeWorkTable(db::Database::forFolder(work, QStringLiteral("install.db")),
                                           read);
        // unlistedPupils is an argument, so it looks at the school before the import changes it,
        // and its time is counted.
        outcome = shell::pupilimport::importPupils(
            database, read, 2025, divs, shell::pupilimport::unlistedPupils(database, read));
        times.push_back(timer.nsecsElapsed() / 1e6);
        divs.close();
        database.close();
    }
    std::sort(times.begin(), times.end());
    bench::report(QStringLiteral("pupil-list import: 1,200-row .xlsx"), times.front(),
                  QStringLiteral("ms"),
                  QStringLiteral("best of %1, median %2 ms; %3 updated, %4 added, %5 removed, "
                                 "%6 refused (goal: under 1 s)")
                      .arg(times.size())
                      .arg(times[times.size() / 2], 0, 'f', 2)
                      .arg(outcome.updated)
                      .arg(outcome.added)
                      .arg(outcome.removed)
                      .arg(outcome.refused));
    // The work database is closed once after the last run, whereas the school's is closed in each
    // run because its folder is then replaced.
    db::Database::forFolder(work, QStringLiteral("install.db")).close();
}
