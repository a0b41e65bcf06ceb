// The dataset layer against the raw SQLite C API on the same table, in the same run.
#include "tools/bench/Bench.h"

#include "platform/db/Db.h"

#include <QDir>

#include <sqlite3.h>

#include <algorithm>

namespace {

// The column numbers further down are derived from these counts. Six fixed columns come first, so
// the texts start at column 6 and the numbers at 6 + 18 = 24.
constexpr int rowCount = 20000;
constexpr int postCount = 10000;
constexpr int extraText = 18;
constexpr int extraNumber = 18;

const QStringList arabicNames = {"أحمد", "إبراهيم", "آمنة", "فاطمة", "يوسف", "سليمة",
                                 "عمر", "خديجة", "مصطفى", "زينب", "ليلى", "مراد"};

// 40 fields: Mat, Nom, Prenom, Niv, NumClass, Moy, then texts T1.. and numbers N1..
db::TableDef tableDef()
{
    using db::FieldType;
    db::TableDef def;
    def.name = "Big";
    def.fields = {{"Mat", FieldType::Alpha, 10},  {"Nom", FieldType::Alpha, 30},
                  {"Prenom", FieldType::Alpha, 30}, {"Niv", FieldType::Short, 0},
                  {"NumClass", FieldType::Short, 0}, {"Moy", FieldType::Number, 0}};
    for (int i = 1; i <= extraText; ++i)
        def.fields << db::FieldDef{QString("T%1").arg(i), FieldType::Alpha, 20};
    for (int i = 1; i <= extraNumber; ++i)
        def.fields << db::FieldDef{QString("N%1").arg(i), FieldType::Number, 0};
    // Mat is the only index, so the order by Niv, NumClass and Nom has no index to lean on and has
    // to be sorted on each open.
    db::IndexDef pk;
    pk.primary = true;
    pk.fields = {"Mat"};
    def.indexes = {pk};
    return def;
}

// Loads Big through the raw handle with one prepared insert, inside the layer's own transaction.
// All values derive from the row number r, so every run of the bench works on the same data.
void fill(db::Database &database)
{
    sqlite3 *c = database.handle();
    db::Transaction t(database);
    QStringList marks;
    for (int i = 0; i < 6 + extraText + extraNumber; ++i)
        marks << "?";
    sqlite3_stmt *s = nullptr;
    // The insert names no columns, so the binds below must follow the field order of tableDef
    // exactly, with one mark for each field.
    const QByteArray sql = QString("INSERT INTO Big VALUES (%1)").arg(marks.join(',')).toUtf8();
    sqlite3_prepare_v2(c, sql.constData(), -1, &s, nullptr);
    for (int r = 0; r < rowCount; ++r) {
        int col = 1;
        // Zero padding gives every key the same width (row 42 is M000042). The keys of Ref are
        // built with the same format further down, and must be to match.
        const QByteArray mat = QString("M%1").arg(r, 6, 10, QChar('0')).toUtf8();
        // Twelve names and 97 suffixes give 1,164 different values over 20,000 rows, so Nom
        // repeats and the sort meets ties. Row 100 takes name 100 % 12 = 4 and suffix 100 % 97 =
        // 3.
        const QByteArray nom = (arabicNames.at(r % arabicNames.size()) + QString::number(r % 97))
                                   .toUtf8();
        const QByteArray prenom = arabicNames.at((r / 7) % arabicNames.size()).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once. The text columns bound in the loop
        // below need it, since each v is gone before the statement is stepped.
        sqlite3_bind_text(s, col++, mat.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, col++, nom.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, col++, prenom.constData(), -1, SQLITE_TRANSIENT);
        // Niv runs from 1 to 6 and NumClass from 1 to 8, and the pair repeats every 48 rows. Row
        // 100 gets Niv 1 + 4 = 5 and NumClass 1 + 16 % 8 = 1.
        sqlite3_bind_int(s, col++, 1 + r % 6);
        sqlite3_bind_int(s, col++, 1 + (r / 6) % 8);
        sqlite3_bind_double(s, col++, (r % 200) / 10.0);
        for (int i = 0; i < extraText; ++i) {
            const QByteArray v = QString("نص %1 %2").arg(i).arg(r % 50).toUtf8();
            sqlite3_bind_text(s, col++, v.constData(), -1, SQLITE_TRANSIENT);
        }
        for (int i = 0; i < extraNumber; ++i)
            sqlite3_bind_double(s, col++, (r * (i + 1)) % 1000 / 4.0);
        sqlite3_step(s);
        // A stepped statement must be reset before it takes new values. The old bindings survive
        // the reset, but each column is bound again for the next row.
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    t.commit();
}

// Above 1 the layer is the slower one: 30 ms against 20 ms raw reads "raw SQLite 20.0 ms, 1.50x".
QString ratio(double layer, double raw)
{
    return QString("raw SQLite %1 ms, %2x").arg(raw, 0, 'f', 1).arg(layer / raw, 0, 'f', 2);
}

} // namespace

// The reads are timed before any writes, so both sides walk the data as fill left it. The layer
// and the raw statements share one connection.
BENCH(db)
{
    const QString folder = bench::scratchFolder() + "/db";
    QDir().mkpath(folder);
    db::Database database("Bench", folder);
    database.open();
    database.createTable(tableDef());
    fill(database);

    const char *readFields[] = {"Mat", "Nom", "Prenom", "Niv", "NumClass", "Moy", "T1", "T2",
                                "N1", "N2"};
    // Leaves out the rows with r % 6 = 4, which are 3,333 of the 20,000, so 16,667 remain.
    const QString filter = "Niv<>5";
    const QString order = "Niv;NumClass;Nom";

    // Layer: open with an order and a filter, then walk reading 10 fields.
    db::Table table(&database, "Big");
    table.setIndexFieldNames(order);
    table.setFilter(filter);
    table.setFiltered(true);
    // Closing first makes each run pay for a full open. The table stays open after the last run,
    // for the walk and the posts.
    const double layerOpen = bench::timeMs([&] {
        table.close();
        table.open();
    }, 3);
    // The fields are looked up by name once, outside the timing, so the walk measures reading
    // values and not finding fields.
    std::vector<db::Field *> fields;
    for (const char *f : readFields)
        fields.push_back(&table.field(f));
    // Both sides add what they read to this sum, and the test at the end uses it, so the reads
    // cannot be optimised away as unused.
    double checksum = 0;
    const double layerWalk = bench::timeMs([&] {
        for (table.first(); !table.eof(); table.next()) {
            for (size_t i = 0; i < fields.size(); ++i) {
                // Positions 0 to 2 and 6 to 7 of readFields are the texts (Mat, Nom, Prenom, T1,
                // T2), the rest are numbers. The raw loop repeats this test and must change with
                // it.
                if (i < 3 || (i >= 6 && i < 8))
                    checksum += fields[i]->asString().size();
                else
                    checksum += fields[i]->asFloat();
            }
        }
    }, 3);
    const int layerRows = table.recordCount();

    // Raw: the same query; its open is the prepare and the first step (SQLite sorts there),
    // its walk the other steps reading the same 10 columns.
    sqlite3 *c = database.handle();
    // cols maps each position of readFields to a column of the result, so one loop serves both
    // queries. A statement is walked once and finalized, hence a new prepare for each run. The
    // best open and the best walk are kept separately and may come from different runs.
    auto raw = [&](const char *sql, const int *cols, double &openMs, double &walkMs) {
        openMs = walkMs = 1e300;
        for (int run = 0; run < 3; ++run) {
            sqlite3_stmt *s = nullptr;
            double walk = 0;
            const double open = bench::timeMs([&] {
                sqlite3_prepare_v2(c, sql, -1, &s, nullptr);
                sqlite3_step(s);
            });
            walk = bench::timeMs([&] {
                // The timed open has already stepped to the first row, so that row is read before
                // the next step. The query must therefore return at least one row.
                int rc = SQLITE_ROW;
                while (rc == SQLITE_ROW) {
                    for (int i = 0; i < 10; ++i) {
                        if (i < 3 || (i >= 6 && i < 8))
                            checksum += QString::fromUtf8(reinterpret_cast<const char *>(
                                                              sqlite3_column_text(s, cols[i])),
                                                          sqlite3_column_bytes(s, cols[i]))
                                            .size();
                        else
                            checksum += sqlite3_column_double(s, cols[i]);
                    }
                    rc = sqlite3_step(s);
                }
            });
            sqlite3_finalize(s);
            openMs = std::min(openMs, open);
            walkMs = std::min(walkMs, walk);
        }
    };
    const int tenColumns[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // In SELECT * the first eight columns keep their places, while N1 and N2 follow the 18 texts
    // at 24 and 25.
    const int allColumns[] = {0, 1, 2, 3, 4, 5, 6, 7, 24, 25};
    double rawOpen = 0;
    double rawWalk = 0;
    double rawAllOpen = 0;
    double rawAllWalk = 0;
    // ARABIC is not one of SQLite's built-in collations and has to be registered on the
    // connection, so this query needs the layer's handle. Mat comes last to settle ties between
    // equal names.
    raw("SELECT Mat, Nom, Prenom, Niv, NumClass, Moy, T1, T2, N1, N2 FROM Big WHERE Niv <> 5 "
        "ORDER BY Niv, NumClass, Nom COLLATE ARABIC, Mat",
        tenColumns, rawOpen, rawWalk);
    raw("SELECT * FROM Big WHERE Niv <> 5 ORDER BY Niv, NumClass, Nom COLLATE ARABIC, Mat",
        allColumns, rawAllOpen, rawAllWalk);

    bench::report("db open (order + filter)", layerOpen, "ms",
                  QString("%1 of %2 rows x 40 fields; ").arg(layerRows).arg(rowCount)
                      + ratio(layerOpen, rawAllOpen) + " with SELECT *");
    bench::report("db walk (10 fields)", layerWalk, "ms",
                  ratio(layerWalk, rawAllWalk) + " with SELECT *");
    bench::report("db open + walk", layerOpen + layerWalk, "ms",
                  ratio(layerOpen + layerWalk, rawAllOpen + rawAllWalk) + " with SELECT *; "
                      + ratio(layerOpen + layerWalk, rawOpen + rawWalk)
                      + " selecting the 10 fields only");

    // Posts: 10,000 edits of two fields in one transaction.
    db::Field &n1 = table.field("N1");
    db::Field &t1 = table.field("T1");
    // Neither N1 nor T1 takes part in the order or the filter, so a posted row keeps its place and
    // next() goes on to the following one.
    const double layerPosts = bench::timeMs([&] {
        db::Transaction t(database);
        table.first();
        for (int i = 0; i < postCount && !table.eof(); ++i) {
            table.edit();
            n1.setAsFloat(i / 3.0);
            t1.setAsString(QString("تعديل %1").arg(i));
            table.post();
            table.next();
        }
        t.commit();
    });
    // Niv 1 to 3 hold 3,334 + 3,334 + 3,333 = 10,001 rows, so the first 10,000 stop short of Niv 5
    // and the query can do without the filter.
    std::vector<qint64> keys;
    {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(c, "SELECT rowid FROM Big ORDER BY Niv, NumClass, Nom COLLATE ARABIC",
                           -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW && keys.size() < size_t(postCount))
            keys.push_back(sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
    }
    const double rawPosts = bench::timeMs([&] {
        // The layer's transaction has to be finished by now, because SQLite does not nest BEGIN.
        sqlite3_exec(c, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(c, "UPDATE Big SET N1 = ?, T1 = ? WHERE rowid = ?", -1, &s, nullptr);
        for (size_t i = 0; i < keys.size(); ++i) {
            sqlite3_bind_double(s, 1, i / 7.0);
            const QByteArray text = QString("تعديل خام %1").arg(i).toUtf8();
            sqlite3_bind_text(s, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(s, 3, keys[i]);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_exec(c, "COMMIT", nullptr, nullptr, nullptr);
    });
    bench::report("db 10000 posts (one transaction)", layerPosts, "ms",
                  ratio(layerPosts, rawPosts));
    // Statements run by text again and again, with named values, in one transaction.
    const double layerExec = bench::timeMs([&] {
        db::Transaction t(database);
        for (size_t i = 0; i < keys.size(); ++i)
            database.execSql("UPDATE Big SET N2 = :value WHERE rowid = :key",
                             {{"value", i / 5.0}, {"key", keys[i]}});
        t.commit();
    });
    const double rawExec = bench::timeMs([&] {
        sqlite3_exec(c, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(c, "UPDATE Big SET N2 = ? WHERE rowid = ?", -1, &s, nullptr);
        for (size_t i = 0; i < keys.size(); ++i) {
            sqlite3_bind_double(s, 1, i / 9.0);
            sqlite3_bind_int64(s, 2, keys[i]);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_exec(c, "COMMIT", nullptr, nullptr, nullptr);
    });
    bench::report(QString("db %1 execSql (one transaction)").arg(keys.size()), layerExec, "ms",
                  ratio(layerExec, rawExec) + " prepared once");

    // A lookup field into 1,200 rows, read on every row of the walk (one row in 16 found).
    database.execSql("CREATE TABLE Ref (Mat ALPHA CHAR(10) COLLATE ARABIC PRIMARY KEY,"
                     " Label ALPHA CHAR(20) COLLATE ARABIC)");
    {
        db::Transaction t(database);
        // The keys go up to 1199 * 16 = 19184, below 20,000, so each of them matches a row of Big.
        for (int r = 0; r < 1200; ++r)
            database.execSql("INSERT INTO Ref VALUES (:mat, :label)",
                             {{"mat", QString("M%1").arg(r * 16, 6, 10, QChar('0'))},
                              {"label", arabicNames.at(r % arabicNames.size())}});
        t.commit();
    }
    // Declared before walker, so that it is destroyed after the table whose lookup field points to
    // it.
    db::Table ref(&database, "Ref");
    ref.open();
    db::Table walker(&database, "Big");
    db::Field &label = walker.addLookupField("RefLabel", db::FieldType::Alpha, 20, &ref, "Mat",
                                             "Mat", "Label");
    walker.open();
    int found = 0;
    const double layerLookups = bench::timeMs([&] {
        // Reset in each run, so that the count reported is that of one walk and not of three.
        found = 0;
        for (walker.first(); !walker.eof(); walker.next())
            found += label.isNull() ? 0 : 1;
    }, 3);
    bench::report("db walk with a lookup field", layerLookups, "ms",
                  QString("%1 rows, each looked up in %2 rows, %3 found")
                      .arg(walker.recordCount())
                      .arg(ref.recordCount())
                      .arg(found));
    // Text lengths and the numbers read are never negative, so this does not print. It is here to
    // keep checksum in use.
    if (checksum < 0)
        bench::report("db checksum", checksum, "");
}
