// Grades on the demo school: storing one grade line with the results sheet it rewrites,
// rewriting every pupil's results sheet in one transaction, as a class council run does, and
// reading what the term report cards print, each beside its floor: the same reads (and, for the
// rewrite, the same writes) done straight on SQLite. BENCH_SIZE=n runs on a school n times the
// demo school. BENCH_GRADES_COPY=<folder> leaves a copy of the database there at the end (to
// compare two builds' results row by row).
#include "tools/bench/Bench.h"

#include "data/Data1.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "tools/bench/DemoSchoolBench.h"

#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Best and median of `runs` timings of work(), in ms.
struct Timing
{
    double best = 0;
    double median = 0;
};

Timing timeRuns(const std::function<void()> &work, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

void reportTiming(const QString &name, const Timing &t, const QString &note = {})
{
    bench::report(name, t.median, QStringLiteral("ms"),
                  QStringLiteral("median of 5, best %1 ms").arg(t.best, 0, 'f', 1)
                      + (note.isEmpty() ? QString() : QStringLiteral("; ") + note));
}

// Every pupil in the order the windows walk them: division, class, pupil.
void forEachPupil(const std::function<void()> &work)
{
    for (Data1->Divs.first(); !Data1->Divs.eof(); Data1->Divs.next()) {
        for (Data1->classes.first(); !Data1->classes.eof(); Data1->classes.next()) {
            for (Data1->eleves.first(); !Data1->eleves.eof(); Data1->eleves.next())
                work();
        }
    }
}

// The fields of a dataset that a report binds, resolved once as a report does; names the
// dataset lacks are left out.
std::vector<db::Field *> bound(db::Dataset &dataset, const QStringList &names)
{
    std::vector<db::Field *> fields;
    for (const QString &name : names) {
        if (db::Field *field = dataset.findField(name))
            fields.push_back(field);
    }
    return fields;
}

QStringList terms(const QStringList &families)
{
    QStringList names;
    for (const QString &family : families) {
        for (int t = 1; t <= 3; ++t)
            names << family + QString::number(t);
    }
    return names;
}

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

// The floor of the card read: every pupil in class order with his results sheet and grade
// lines read straight from SQLite by prepared statements, every column of each row made text
// (numbers in the cards' picture). Gives the characters made.
qint64 floorRead(db::Database &database, int &cards)
{
    sqlite3 *c = database.handle();
    sqlite3_stmt *pupils = nullptr;
    sqlite3_stmt *sheet = nullptr;
    sqlite3_stmt *lines = nullptr;
    sqlite3_prepare_v2(c, "SELECT * FROM Eleves ORDER BY Niv, NumClass, Nom, Prenom", -1,
                       &pupils, nullptr);
    sqlite3_prepare_v2(c, "SELECT * FROM Notes WHERE Mat = ?", -1, &sheet, nullptr);
    sqlite3_prepare_v2(c, "SELECT * FROM Note_Lig WHERE Mat = ? ORDER BY Niv, NumClass, Matiere",
                       -1, &lines, nullptr);
    const QString picture = QStringLiteral("00.00");
    qint64 characters = 0;
    const auto print = [&](sqlite3_stmt *s) {
        const int n = sqlite3_column_count(s);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(s, i)) {
            case SQLITE_INTEGER:
                characters += QString::number(sqlite3_column_int64(s, i)).size();
                break;
            case SQLITE_FLOAT:
                characters += db::formatNumber(sqlite3_column_double(s, i), picture).size();
                break;
            case SQLITE_TEXT:
                characters += QString::fromUtf8(reinterpret_cast<const char *>(
                                                    sqlite3_column_text(s, i)),
                                                sqlite3_column_bytes(s, i))
                                  .size();
                break;
            default:
                break;
            }
        }
    };
    const int matColumn = [&] {
        for (int i = 0; i < sqlite3_column_count(pupils); ++i) {
            if (qstricmp(sqlite3_column_name(pupils, i), "Mat") == 0)
                return i;
        }
        return 0;
    }();
    cards = 0;
    while (sqlite3_step(pupils) == SQLITE_ROW) {
        ++cards;
        print(pupils);
        const void *mat = sqlite3_column_text(pupils, matColumn);
        const int bytes = sqlite3_column_bytes(pupils, matColumn);
        for (sqlite3_stmt *detail : {sheet, lines}) {
            sqlite3_bind_text(detail, 1, static_cast<const char *>(mat), bytes, SQLITE_TRANSIENT);
            while (sqlite3_step(detail) == SQLITE_ROW)
                print(detail);
            sqlite3_reset(detail);
        }
    }
    for (sqlite3_stmt *s : {pupils, sheet, lines})
        sqlite3_finalize(s);
    return characters;
}

} // namespace

BENCH(grades)
{
    const bench::DemoSchool demo(QStringLiteral("grades"), bench::DemoSchool::sized());
    const QString &folder = demo.folder();
    const demoschool::Summary &school = demo.summary();

    bench::openData(folder);

    if (!firstPupilWithLines()) {
        bench::report(QStringLiteral("grades: no pupil with grade lines"), 0, QString());
        destroyData1();
        return;
    }

    // One grade line typed and stored: the line's rules, its write, then the pupil's totals
    // and results sheet.
    const int lines = Data1->Note_Lig.recordCount();
    std::vector<double> times;
    for (int run = 0; run < 41; ++run) {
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
                  QStringLiteral("median of %1: %2 ms, best %3 ms; the pupil has %4 lines")
                      .arg(times.size())
                      .arg(times[times.size() / 2], 0, 'f', 2)
                      .arg(times.front(), 0, 'f', 2)
                      .arg(lines));

    // The walk alone, for comparison: every pupil with his sheet and grade lines following.
    reportTiming(QStringLiteral("grades: walk every pupil, no rewrite (for comparison)"),
                 timeRuns([] { forEachPupil([] {}); }, 5));

    // Every pupil's results sheet, in one transaction.
    int sheets = 0;
    const Timing all = timeRuns(
        [&] {
            sheets = 0;
            db::Transaction transaction = Data1->Data.transaction();
            forEachPupil([&] {
                if (Data1->Notes.isEmpty())
                    return;
                Data1->rewriteResultsSheet();
                ++sheets;
            });
            transaction.commit();
        },
        5);
    reportTiming(QStringLiteral("grades: rewrite every pupil's results sheet, one transaction"),
                 all,
                 QStringLiteral("%1 sheets of %2 pupils, %3 grade lines, %4 ms a sheet")
                     .arg(sheets)
                     .arg(school.pupils)
                     .arg(school.gradeLines)
                     .arg(sheets ? all.median / sheets : 0, 0, 'f', 3));

    // What the term report cards print: the pupil, his results sheet and each grade line,
    // as display texts.
    const std::vector<db::Field *> pupil = bound(
        Data1->eleves, {QStringLiteral("Nom"), QStringLiteral("Prenom"), QStringLiteral("Class"),
                        QStringLiteral("Redoublant"), QStringLiteral("Ordre"),
                        QStringLiteral("DateNess"), QStringLiteral("Mat")});
    const std::vector<db::Field *> sheet = bound(
        Data1->Notes,
        QStringList{QStringLiteral("Niv"), QStringLiteral("MmA0"), QStringLiteral("MmA"),
                    QStringLiteral("N_DesConsProf"), QStringLiteral("DesConsProf"),
                    QStringLiteral("ChoixFinal"), QStringLiteral("Lyce"),
                    QStringLiteral("M_BEF"), QStringLiteral("M_Pass")}
            + terms({QStringLiteral("Mm"), QStringLiteral("SCoof"), QStringLiteral("Smcf"),
                     QStringLiteral("PosT"), QStringLiteral("PosA"), QStringLiteral("N_Ijaza"),
                     QStringLiteral("Ijaza"), QStringLiteral("ObsConsProf")}));
    const std::vector<db::Field *> line = bound(
        Data1->Note_Lig,
        QStringList{QStringLiteral("Matiere"), QStringLiteral("NomMatiere"),
                    QStringLiteral("NomProf"), QStringLiteral("DD1"), QStringLiteral("P"),
                    QStringLiteral("MmA0"), QStringLiteral("MR")}
            + terms({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                     QStringLiteral("BB"), QStringLiteral("CC"), QStringLiteral("cm"),
                     QStringLiteral("Mm"), QStringLiteral("Coof"), QStringLiteral("MCF"),
                     QStringLiteral("Obs"), QStringLiteral("N_Obs")}));
    const std::vector<db::Field *> absences = bound(
        Data1->Note_Lig, {QStringLiteral("Abs1B"), QStringLiteral("Abs2B"),
                          QStringLiteral("Abs3B"), QStringLiteral("Abs1C"),
                          QStringLiteral("Abs2C"), QStringLiteral("Abs3C")});
    int cards = 0;
    qint64 characters = 0;
    const Timing read = timeRuns(
        [&] {
            cards = 0;
            characters = 0;
            const auto print = [&](const std::vector<db::Field *> &fields) {
                for (db::Field *field : fields)
                    characters += field->displayText().size();
            };
            forEachPupil([&] {
                ++cards;
                print(pupil);
                print(sheet);
                for (Data1->Note_Lig.first(); !Data1->Note_Lig.eof(); Data1->Note_Lig.next()) {
                    print(line);
                    print(absences);
                }
            });
        },
        5);
    // The floor on a connection of its own (with the ARABIC collation the layouts declare).
    db::Database floorDatabase(QStringLiteral("floor"), folder);
    floorDatabase.open();
    int floorCards = 0;
    qint64 floorCharacters = 0;
    const Timing floor = timeRuns(
        [&] { floorCharacters = floorRead(floorDatabase, floorCards); }, 5);
    reportTiming(QStringLiteral("grades: read what the report cards of every pupil print"), read,
                 QStringLiteral("%1 cards, %2 fields, %3 characters; %4 the floor's median, "
                                "best %5 the floor's best")
                     .arg(cards)
                     .arg(pupil.size() + sheet.size() + line.size() + absences.size())
                     .arg(characters)
                     .arg(read.median / floor.median, 0, 'f', 2)
                     .arg(read.best / floor.best, 0, 'f', 2));
    reportTiming(QStringLiteral("grades: floor of the card read (SQLite, every column as text)"),
                 floor,
                 QStringLiteral("%1 cards, %2 characters; goal: the card read within 2x")
                     .arg(floorCards)
                     .arg(floorCharacters));

    const QString copy = qEnvironmentVariable("BENCH_GRADES_COPY");
    if (!copy.isEmpty()) {
        QDir().mkpath(copy);
        Data1->Data.copyTo(copy);
    }

    destroyData1();
}
