// The orientation groups of the demo school's fourth level (300 pupils): the stream scores
// recomputed from the grade lines and the four positions stored, in one transaction, beside its
// floor: the same reads and writes done straight on SQLite. BENCH_SIZE=n runs on a school n
// times the demo school.
#include "tools/bench/Bench.h"

#include "orientation/GroupRanking.h"
#include "platform/db/Database.h"
#include "tools/bench/DemoSchoolBench.h"

#include <sqlite3.h>

namespace {

// Every column of the current row read as its type gives it; gives a sum of what was read.
qint64 readRow(sqlite3_stmt *s)
{
    qint64 sum = 0;
    const int n = sqlite3_column_count(s);
    for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(s, i)) {
        case SQLITE_INTEGER:
            sum += sqlite3_column_int64(s, i);
            break;
        case SQLITE_FLOAT:
            sum += qint64(sqlite3_column_double(s, i));
            break;
        case SQLITE_TEXT:
            sum += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i)),
                                     sqlite3_column_bytes(s, i))
                       .size();
            break;
        default:
            break;
        }
    }
    return sum;
}

// The floor of the ranking: the level's grade lines read whole by the ranking's own query (the
// columns a line is computed from), then each results record's scores and positions written
// again (their present values), in one transaction. Gives the lines read.
int floorRanking(db::Database &database, int &pupils)
{
    sqlite3 *c = database.handle();
    sqlite3_exec(c, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *lines = nullptr;
    sqlite3_stmt *sheets = nullptr;
    sqlite3_stmt *scores = nullptr;
    sqlite3_stmt *places = nullptr;
    sqlite3_prepare_v2(c,
                       "SELECT L.Mat, L.Niv, L.NumClass, L.Matiere, L.Coof1, L.Coof2, L.Coof3,"
                       " L.CoofR, L.A1, L.A2, L.A3, L.B1, L.B2, L.B3, L.D1, L.D2, L.D3, L.C1,"
                       " L.C2, L.C3, L.Abs1B, L.Abs1D, L.Abs1C, L.Abs2B, L.Abs2D, L.Abs2C,"
                       " L.Abs3B, L.Abs3D, L.Abs3C, L.N_Obs1, L.N_Obs2, L.N_Obs3, L.MR, L.MA,"
                       " L.M3am, L.Coof_L, L.Coof_S, E.Disponse AS Exempt FROM Note_Lig L"
                       " JOIN Notes N ON N.Mat = L.Mat AND N.Niv = L.Niv"
                       " AND N.NumClass = L.NumClass"
                       " LEFT JOIN Eleves E ON E.Mat = L.Mat"
                       " WHERE N.Niv = 4 ORDER BY L.Mat, L.Matiere",
                       -1, &lines, nullptr);
    sqlite3_prepare_v2(c,
                       "SELECT Mat, ML2, MS2, ML, MS, SCL, SCS, NumL2, NumS2, NumL, NumS"
                       " FROM Notes WHERE Niv = 4 ORDER BY Mat",
                       -1, &sheets, nullptr);
    sqlite3_prepare_v2(c,
                       "UPDATE Notes SET ML2 = ?, MS2 = ?, ML = ?, MS = ?, SCL = ?, SCS = ?"
                       " WHERE Mat = ?",
                       -1, &scores, nullptr);
    sqlite3_prepare_v2(c,
                       "UPDATE Notes SET NumL2 = ?, NumS2 = ?, NumL = ?, NumS = ? WHERE Mat = ?",
                       -1, &places, nullptr);
    int count = 0;
    qint64 sum = 0;
    while (sqlite3_step(lines) == SQLITE_ROW) {
        sum += readRow(lines);
        ++count;
    }
    pupils = 0;
    while (sqlite3_step(sheets) == SQLITE_ROW) {
        ++pupils;
        for (int i = 1; i <= 6; ++i)
            sqlite3_bind_value(scores, i, sqlite3_column_value(sheets, i));
        sqlite3_bind_value(scores, 7, sqlite3_column_value(sheets, 0));
        sqlite3_step(scores);
        sqlite3_reset(scores);
        for (int i = 1; i <= 4; ++i)
            sqlite3_bind_value(places, i, sqlite3_column_value(sheets, 6 + i));
        sqlite3_bind_value(places, 5, sqlite3_column_value(sheets, 0));
        sqlite3_step(places);
        sqlite3_reset(places);
    }
    for (sqlite3_stmt *s : {lines, sheets, scores, places})
        sqlite3_finalize(s);
    sqlite3_exec(c, "COMMIT", nullptr, nullptr, nullptr);
    Q_UNUSED(sum);
    return count;
}

} // namespace

BENCH(groups)
{
    const bench::DemoSchool demo(QStringLiteral("groups"), bench::DemoSchool::sized());
    {
        db::Database school(QStringLiteral("bench"), demo.folder());
        school.open();
        int pupils = 0;
        const bench::Timing ranking =
            bench::timeRuns([&] { pupils = orientation::groups::rank(school); }, 5);
        school.close();

        db::Database floorDatabase(QStringLiteral("floor"), demo.folder());
        floorDatabase.open();
        int lines = 0;
        int floorPupils = 0;
        const bench::Timing floor =
            bench::timeRuns([&] { lines = floorRanking(floorDatabase, floorPupils); }, 5);
        floorDatabase.close();

        bench::reportTiming(
            QStringLiteral("groups: level 4 ranked in the orientation groups"), ranking,
            QStringLiteral("%1 pupils, scores recomputed, four positions; %2 the floor's median, "
                           "best %3 the floor's best; goal < 300 ms")
                .arg(pupils)
                .arg(ranking.median / std::max(floor.median, 1e-3), 0, 'f', 2)
                .arg(ranking.best / std::max(floor.best, 1e-3), 0, 'f', 2));
        bench::reportTiming(
            QStringLiteral("groups: floor of the ranking (SQLite: the lines read, the records "
                           "written)"),
            floor,
            QStringLiteral("%1 grade lines, %2 results records; goal: the ranking grows no "
                           "faster than it")
                .arg(lines)
                .arg(floorPupils));
    }
}
