/*
 * Runs SQL through db::Query datasets and through the database's own execSql, and checks what
 * comes back and what reaches the tables. A query is given its text and parameters first, and
 * opening it then produces rows that can be walked, filtered, sorted or linked to a master.
 * Writing goes either through execSql or, for a live query, through edit, post and remove on its
 * rows. Each test starts from the same three pupils, and its expected values are worked out from
 * them.
 */
#include "tests/db/Fixture.h"

#include <QDir>

#include <functional>

namespace dbtest {
namespace {

class QueryTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Two pupils share Niv 1 with different averages and one is alone in Niv 2, so grouping,
        // filtering and sorting each give a distinct result.
        addEleve("E1", "أحمد", 1, 1, "ذكر", 12.5);
        addEleve("E2", "بشير", 1, 2, "أنثى", 9);
        addEleve("E3", "سليم", 2, 1, "ذكر", 15);
    }
};

TEST_F(QueryTest, NamedParametersIgnoreCase)
{
    db::Query q(school.get(), "SELECT Nom FROM \"eleves.db\" WHERE Mat = :Mat OR Mat = :mat2 "
                              "OR (Niv = :NIV AND :niv IS NOT NULL)");
    // Names differing only in case are one parameter, listed once under its first spelling: :NIV
    // and :niv give NIV.
    EXPECT_EQ(q.paramNames(), QStringList({"Mat", "mat2", "NIV"}));
    q.setParam("mat", "E1");
    q.setParam(":MAT2", "E3");
    // niv has no value yet and counts as null, so the last condition matches nobody and only E1
    // and E3 come back.
    q.open();
    EXPECT_EQ(column(q, "Nom"), QStringList({"أحمد", "سليم"}));
    q.close();
    // The values of mat and mat2 outlive the close. Niv 1 now adds E2 to E1 and E3, which makes
    // three rows.
    q.setParam("niv", 1);
    q.open();
    EXPECT_EQ(q.recordCount(), 3);
    // a new text drops the old values
    q.setSql("SELECT count(*) AS N FROM Eleves WHERE Mat = :mat");
    // With its old value E1 gone, :mat is null and equals no Mat, so the count is 0 rather than 1.
    q.open();
    EXPECT_EQ(q.field("N").asInteger(), 0);
}

TEST_F(QueryTest, ExecSqlRunsStatementsWithBoundValues)
{
    db::Query del(school.get(), "DELETE FROM \"Eleves.DB\" WHERE Niv = :niv AND Nom = :nom");
    del.setParam("niv", 1);
    del.setParam("nom", "أحمد' OR '1'='1"); // a value, never SQL
    // Pasted into the text, the value would close the quote and make the condition true for every
    // row. Bound, it is a name nobody has, and execSql returns 0 rows changed.
    EXPECT_EQ(del.execSql(), 0);
    del.setParam("nom", "بشير");
    EXPECT_EQ(del.execSql(), 1);
    EXPECT_EQ(school->scalar("SELECT count(*) FROM Eleves").toInt(), 2);
}

// The same texts run again and again from kept statements: each run binds its own values
// and sees the schema and the folder as they are now.
TEST_F(QueryTest, ExecSqlRunAgainSeesItsValuesAndTheSchemaOfNow)
{
    const QString insert = "INSERT INTO Eleves (Mat, Niv, Moy) VALUES (:Mat, :niv, :moy)";
    const QString count = "SELECT count(*) FROM Eleves WHERE Mat = :mat";
    struct Step
    {
        const char *what;
        std::function<void()> run;
        const char *check; // SQL giving the expected value
        QVariant expected;
    };
    // The steps share one database and build on each other, so their order matters: the failing
    // insert needs the F2 of the step before it, and the added column is filled on the F3 inserted
    // after that failure.
    const Step steps[] = {
        {"all values", [&] { school->execSql(insert, {{"mat", "F1"}, {"NIV", 4}, {"moy", 11}}); },
         "SELECT Niv || '/' || Moy FROM Eleves WHERE Mat = 'F1'", "4/11"},
        {"a value left out is empty, not the last one",
         [&] { school->execSql(insert, {{"mat", "F2"}}); },
         "SELECT count(*) FROM Eleves WHERE Mat = 'F2' AND Niv IS NULL AND Moy IS NULL", 1},
        {"a failure, then the same text again", [&] {
             EXPECT_THROW(school->execSql(insert, {{"mat", "F2"}}), db::Error); // key taken
             school->execSql(insert, {{"mat", "F3"}, {"niv", 5}});
         }, "SELECT Niv FROM Eleves WHERE Mat = 'F3'", 5},
        {"a column added", [&] {
             school->execSql("ALTER TABLE Eleves ADD Extra SHORT");
             school->execSql("UPDATE Eleves SET Extra = :v WHERE Mat = :mat",
                             {{"v", 7}, {"mat", "F3"}});
         }, "SELECT Extra FROM Eleves WHERE Mat = 'F3'", 7},
        {"the table made again", [&] {
             school->execSql("DROP TABLE Eleves");
             // The new table has other columns than the dropped one, yet the insert still fits
             // because it names the three it fills.
             school->execSql("CREATE TABLE Eleves (Mat TEXT, Niv INTEGER, Moy REAL, Note TEXT)");
             school->execSql(insert, {{"mat", "G1"}, {"niv", 1}});
         }, "SELECT count(*) || '/' || Niv FROM Eleves", "1/1"},
        {"several statements in one text", [&] {
             // :n and :N are one parameter across both statements. The second run must replace the
             // first run's 3 everywhere: Niv becomes 4 and Moy 4 * 2, shown as 8.0 because the
             // column is REAL.
             const QString two = "UPDATE Eleves SET Niv = :n; UPDATE Eleves SET Moy = :N * 2";
             school->execSql(two, {{"n", 3}});
             school->execSql(two, {{"n", 4}});
         }, "SELECT Niv || '/' || Moy FROM Eleves", "4/8.0"},
        {"another folder", [&] {
             QDir(work->path()).mkpath("2024");
             // The same insert text must now write to the new folder's table. G1 stays in the old
             // one, so H1 is the only row found.
             school->setFolder(work->filePath("2024"));
             school->execSql("CREATE TABLE Eleves (Mat TEXT, Niv INTEGER, Moy REAL)");
             school->execSql(insert, {{"mat", "H1"}});
         }, "SELECT group_concat(Mat) FROM Eleves", "H1"},
    };
    for (const Step &s : steps) {
        s.run();
        EXPECT_EQ(school->scalar(s.check).toString().toStdString(),
                  s.expected.toString().toStdString())
            << s.what;
    }
    EXPECT_EQ(school->scalar(count, {{"mat", "H1"}}).toInt(), 1);
}

TEST_F(QueryTest, TextEditedAtRunTimeAndFiltersOnResults)
{
    db::Query q(school.get());
    q.setSql("SELECT Mat, Niv, 2 AS Label, Moy FROM Eleves");
    // Neither piece has a space where they meet, so addSql must separate them or the table name
    // would run into ORDER.
    q.addSql("ORDER BY Moy DESC");
    q.open();
    EXPECT_EQ(column(q, "Mat"), QStringList({"E3", "E1", "E2"}));
    // Label exists only in the result, not in Eleves, so the filter has to work on the query's
    // rows. Of the averages 15, 12.5 and 9, the last is dropped.
    q.setFilter("Label=2 and Moy>=10");
    q.setFiltered(true);
    EXPECT_EQ(column(q, "Mat"), QStringList({"E3", "E1"}));
    q.setFilter("Label=4");
    EXPECT_EQ(q.recordCount(), 0);
    EXPECT_THROW(q.edit(), db::Error); // not live
    // aggregates and computed columns
    db::Query sums(school.get(), "SELECT Niv, count(*) AS N, sum(Moy) AS S, (Niv * -1) AS PNiv "
                                 "FROM Eleves GROUP BY Niv ORDER BY PNiv");
    sums.open();
    // PNiv is -2 for Niv 2 and -1 for Niv 1, so ascending order puts Niv 2 first. The last row is
    // then Niv 1, whose sum is 12.5 + 9 = 21.5.
    EXPECT_EQ(column(sums, "Niv"), QStringList({"2", "1"}));
    sums.last();
    EXPECT_EQ(sums.field("S").asFloat(), 21.5);
    sums.field("S").displayFormat = "00.00";
    EXPECT_EQ(sums.field("S").displayText(), "21.50");
}

TEST_F(QueryTest, LiveQueriesWriteBackToTheirTable)
{
    db::TableDef classes;
    classes.name = "Classes";
    classes.fields = {{"Niv", db::FieldType::Short, 0}, {"Label", db::FieldType::Alpha, 10}};
    school->createTable(classes);
    school->execSql("INSERT INTO Classes VALUES (1, 'أولى'), (2, 'ثانية')");
    db::Query q(school.get(), "SELECT E.Mat, E.Moy, C.Label FROM \"eleves.db\" E, Classes C "
                              "WHERE C.Niv = E.Niv ORDER BY E.Mat");
    q.setLive(true);
    q.open();
    ASSERT_EQ(q.recordCount(), 3);
    db::Query distinct(school.get(), "SELECT DISTINCT Niv FROM Eleves ORDER BY Niv");
    // Asking for a live result is not refused here: the query opens and reads, and only edit
    // throws, since a DISTINCT row may stand for several pupils.
    distinct.setLive(true);
    distinct.open();
    EXPECT_EQ(column(distinct, "Niv"), QStringList({"1", "2"}));
    EXPECT_THROW(distinct.edit(), db::Error);
    q.locate("Mat", "E2");
    q.edit();
    q.field("Moy").setAsFloat(11);
    q.field("Label").setAsString("تغيير"); // from the other table: not written
    q.post();
    EXPECT_EQ(school->scalar("SELECT Moy FROM Eleves WHERE Mat='E2'").toDouble(), 11);
    EXPECT_EQ(school->scalar("SELECT count(*) FROM Classes WHERE Label='تغيير'").toInt(), 0);
    EXPECT_EQ(q.field("Mat").asString(), "E2");
    // Removing the joined row deletes the pupil from Eleves, leaving two.
    q.remove();
    EXPECT_EQ(school->scalar("SELECT count(*) FROM Eleves").toInt(), 2);

    // live texts that cannot write back still read
    db::Query both(school.get(), "SELECT Mat FROM Eleves UNION ALL SELECT Label FROM Classes");
    both.setLive(true);
    both.open();
    // Two pupils are left after the removal, and the two classes make four rows.
    EXPECT_EQ(both.recordCount(), 4);
    EXPECT_THROW(both.edit(), db::Error);
}

TEST_F(QueryTest, MalformedSqlIsAnError)
{
    db::Query q(school.get(), "SELEC * FROM Eleves");
    // The constructor accepts the malformed text; the error comes at open, which must leave the
    // query inactive.
    EXPECT_THROW(q.open(), db::Error);
    EXPECT_FALSE(q.isActive());
    q.setSql("SELECT * FROM Nowhere");
    try {
        q.open();
        // Reached only if open did not throw; FAIL records the failure and leaves the test.
        FAIL();
    } catch (const db::Error &e) {
        // SQLite's text is kept for the log; the user reads what could not be done
        EXPECT_TRUE(e.sqliteMessage().contains("no such table")) << e.sqliteMessage().toStdString();
        EXPECT_TRUE(e.message().startsWith("تعذر قراءة البيانات")) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains("Nowhere")) << e.message().toStdString();
    }
}

TEST_F(QueryTest, QueriesTakeAnOrderAndAMasterLinkInMemory)
{
    db::Query levels(school.get(), "SELECT 1 AS Niv UNION ALL SELECT 2");
    db::DataSource sLevels(&levels);
    db::Query q(school.get(), "SELECT Mat, Niv, Moy FROM Eleves");
    q.setIndexFieldNames("Niv;Moy");
    q.setMasterSource(&sLevels, "Niv");
    levels.open();
    q.open();
    // Only the Niv 1 pupils show, by rising Moy: 9 for E2, then 12.5 for E1.
    EXPECT_EQ(column(q, "Mat"), QStringList({"E2", "E1"}));
    // Moving the master is enough: q follows to Niv 2 without being reopened.
    levels.next();
    EXPECT_EQ(column(q, "Mat"), QStringList({"E3"}));
    q.setMasterSource(nullptr);
    // Without the link all pupils return, and the order set before opening still holds: Niv first,
    // then Moy.
    EXPECT_EQ(column(q, "Mat"), QStringList({"E2", "E1", "E3"}));
}

} // namespace
} // namespace dbtest
