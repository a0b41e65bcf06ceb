// A detail walking its master reads the next masters' rows with the current one's, in one read
// of the file, and shows each of them as the database holds it when the master gets there.
#include "tests/db/Fixture.h"

#include <sqlite3.h>

#include <functional>
#include <optional>

namespace dbtest {
namespace {

using db::FieldType;

class ReadAheadTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        for (const char *mat : {"E1", "E2", "E3", "E4", "E5"})
            addEleve(mat, mat, 1, 1, "ذكر");
        db::TableDef def;
        def.name = "Lines";
        def.fields = {{"Mat", FieldType::Alpha, 10},
                      {"Matiere", FieldType::Short, 0},
                      {"Mark", FieldType::Number, 0}};
        db::IndexDef pk;
        pk.primary = true;
        pk.fields = {"Mat", "Matiere"};
        def.indexes = {pk};
        school->createTable(def);
        resetLines();
        sqlite3_trace_v2(school->handle(), SQLITE_TRACE_STMT, &ReadAheadTest::traced, this);
    }
    void TearDown() override
    {
        sqlite3_trace_v2(school->handle(), 0, nullptr, nullptr);
        DbTest::TearDown();
    }

    void resetLines()
    {
        school->execSql("DELETE FROM Lines");
        const struct
        {
            const char *mat;
            int subject;
            double mark;
        } lines[] = {{"E1", 1, 10}, {"E1", 2, 11}, {"E2", 1, 12}, {"E2", 2, 9},
                     {"E3", 1, 15}, {"E3", 2, 11}, {"E4", 1, 8},  {"E5", 2, 17}};
        for (const auto &l : lines)
            school->execSql("INSERT INTO Lines VALUES (:m, :s, :k)",
                            {{"m", l.mat}, {"s", l.subject}, {"k", l.mark}});
    }

    // The detail's reads of the file: statements reading Lines for one pupil, and read
    // transactions begun by the layer.
    static int traced(unsigned, void *self, void *statement, void *text)
    {
        const QString sql = QString::fromUtf8(static_cast<const char *>(text));
        auto *test = static_cast<ReadAheadTest *>(self);
        if (sql.startsWith("SELECT rowid") && sql.contains("\"Lines\" WHERE"))
            ++test->lineReads;
        if (sql.startsWith("SELECT rowid") && sql.contains("\"Marks\" WHERE")) {
            // the value read, after the read transaction it is part of
            char *expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
            test->markReads << QStringLiteral("%1 %2").arg(test->begins).arg(
                QString::fromUtf8(expanded).section(" IS ", 1, 1).section(' ', 0, 0));
            sqlite3_free(expanded);
        }
        if (sql == "BEGIN")
            ++test->begins;
        return 0;
    }

    // The current detail rows: "subject:mark|…".
    static QString shown(db::Dataset &lines)
    {
        QStringList rows;
        for (lines.first(); !lines.eof(); lines.next())
            rows << lines.field("Matiere").asString() + ":" + lines.field("Mark").asString();
        return rows.join('|');
    }

    int lineReads = 0;
    QStringList markReads; // "transaction value"
    int begins = 0;
};

// The pupils in code order, and their lines following on Mat.
struct Walk
{
    explicit Walk(db::Database *database)
        : eleves(database, "Eleves")
        , source(&eleves)
        , lines(database, "Lines")
    {
        eleves.setIndexFieldNames("Mat");
        lines.setIndexFieldNames("Mat;Matiere");
        lines.setMasterSource(&source, "Mat");
        eleves.open();
        lines.open();
    }
    db::Table eleves;
    db::DataSource source;
    db::Table lines;
};

TEST_F(ReadAheadTest, AWalkReadsThePupilsLinesAtOnceAndAWalkThatWritesDoesNot)
{
    Walk walk(school.get());
    const QStringList expected = {"1:10|2:11", "1:12|2:9", "1:15|2:11", "1:8", "2:17"};
    // nothing having changed since the lines were read at open, the first move reads every
    // pupil's lines with its own in one read transaction; the next moves read nothing
    const int reads[] = {5, 0, 0, 0, 0};
    int i = 0;
    for (walk.eleves.first(); !walk.eleves.eof(); walk.eleves.next(), ++i) {
        lineReads = 0;
        EXPECT_EQ(shown(walk.lines), expected[i]) << i;
        EXPECT_EQ(lineReads, reads[i]) << i;
    }
    EXPECT_EQ(i, 5);
    EXPECT_EQ(begins, 1);

    // A walk that writes a line of each pupil as it goes reads each pupil alone once it wrote.
    i = 0;
    for (walk.eleves.first(); !walk.eleves.eof(); walk.eleves.next(), ++i) {
        lineReads = 0;
        EXPECT_EQ(shown(walk.lines), expected[i]) << "second walk " << i;
        if (i > 0) {
            EXPECT_EQ(lineReads, 1) << "second walk " << i;
        }
        if (i == 0)
            begins = 0;
        walk.lines.first();
        walk.lines.field("Mark").setValue(walk.lines.field("Mark").asFloat() + 1);
        walk.lines.post();
    }
    EXPECT_EQ(begins, 0);
}

// Each way the rows read ahead can stop being what the database holds. The walk reads E1,
// then E2 with E3 to E5 read ahead; `before` runs at E1, `after` at E2; then E3 must show
// `expected`.
TEST_F(ReadAheadTest, RowsReadAheadAreDroppedWhenTheyMayNoLongerHold)
{
    db::Database other("Other", work->filePath("DATA"));
    std::optional<db::Transaction> transaction;
    const auto edit = [](db::Table &t, const QString &mat, int subject, double mark) {
        ASSERT_TRUE(t.locate("Mat;Matiere", {mat, subject}));
        t.edit();
        t.field("Mark").setValue(mark);
        t.post();
    };
    struct Case
    {
        const char *label;
        std::function<void(Walk &)> before;
        std::function<void(Walk &)> after;
        QString expected;
        bool movesOn = false; // after moves the master to E3 itself
        int readsAtE2 = 4;    // E2 read with the pupils after it
    };
    const Case cases[] = {
        {"unchanged", {}, {}, "1:15|2:11"},
        {"another dataset of the connection posts a line", {},
         [&](Walk &) {
             db::Table t(school.get(), "Lines");
             t.open();
             edit(t, "E3", 1, 19);
         },
         "1:19|2:11"},
        {"another dataset inserts a line", {},
         [&](Walk &) {
             db::Table t(school.get(), "Lines");
             t.open();
             t.append();
             t.field("Mat").setValue("E3");
             t.field("Matiere").setValue(3);
             t.field("Mark").setValue(7);
             t.post();
         },
         "1:15|2:11|3:7"},
        {"another dataset deletes a line", {},
         [&](Walk &) {
             db::Table t(school.get(), "Lines");
             t.open();
             ASSERT_TRUE(t.locate("Mat;Matiere", {"E3", 2}));
             t.remove();
         },
         "1:15"},
        {"plain SQL updates a line", {},
         [&](Walk &) { school->execSql("UPDATE Lines SET Mark = 5 WHERE Mat = 'E3'"); },
         "1:5|2:5"},
        {"another workstation updates a line", {},
         [&](Walk &) {
             other.execSql("UPDATE Lines SET Mark = 6 WHERE Mat = 'E3' AND Matiere = 2");
         },
         "1:15|2:6"},
        {"the detail moves its own line to the next pupil", {},
         [&](Walk &w) {
             ASSERT_TRUE(w.lines.locate("Matiere", 2));
             w.lines.field("Mat").setValue("E3");
             w.lines.field("Matiere").setValue(4);
             w.lines.post();
         },
         "1:15|2:11|4:9"},
        {"a filter is set", {},
         [&](Walk &w) {
             w.lines.setFilter("Mark>12");
             w.lines.setFiltered(true);
         },
         "1:15"},
        {"a filter is set while the lines wait for their first use on E3", {},
         [&](Walk &w) {
             w.eleves.next();
             w.lines.setFilter("Mark>12");
             w.lines.setFiltered(true);
         },
         "1:15", true},
        // the filter set at E1 re-reads E1 with every pupil after it: E2 is not read again;
        // E3's rows were read without the one the wider filter shows
        {"a wider filter is given to the filtered lines waiting on E3",
         [&](Walk &w) {
             w.lines.setFilter("Mark<>11");
             w.lines.setFiltered(true);
         },
         [&](Walk &w) {
             w.eleves.next();
             w.lines.setFilter("Mark>0");
         },
         "1:15|2:11", true, 0},
        {"the order changes", {},
         [&](Walk &w) { w.lines.setIndexFieldNames("Mat;Mark"); }, "2:11|1:15"},
        {"another dataset posts a line inside the transaction the lines were read ahead in",
         [&](Walk &) { transaction.emplace(*school); },
         [&](Walk &) {
             db::Table t(school.get(), "Lines");
             t.open();
             edit(t, "E3", 2, 4);
         },
         "1:15|2:4"},
        // a rollback re-reads the open datasets, but not one being edited
        {"the lines were read ahead inside a transaction rolled back during an edit",
         [&](Walk &w) {
             transaction.emplace(*school);
             school->execSql("UPDATE Lines SET Mark = 1 WHERE Mat = 'E3'");
             // read again after the write, so that the next move reads ahead in the
             // transaction
             w.lines.refresh();
         },
         [&](Walk &w) {
             w.lines.first();
             w.lines.field("Mark").setValue(20);
             transaction->rollback();
             transaction.reset();
             w.lines.cancel();
         },
         "1:15|2:11"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        resetLines();
        // opened on E1, whose lines are read alone
        Walk walk(school.get());
        ASSERT_EQ(shown(walk.lines), "1:10|2:11");
        if (c.before)
            c.before(walk);
        lineReads = 0;
        walk.eleves.next();
        ASSERT_EQ(walk.eleves.field("Mat").asString(), "E2");
        EXPECT_EQ(shown(walk.lines), "1:12|2:9");
        EXPECT_EQ(lineReads, c.readsAtE2);
        if (c.after)
            c.after(walk);
        if (!c.movesOn)
            walk.eleves.next();
        ASSERT_EQ(walk.eleves.field("Mat").asString(), "E3");
        EXPECT_EQ(shown(walk.lines), c.expected);
        transaction.reset();
    }
}

// What the read ahead serves is what a read of that pupil alone gives: another connection's
// walk without it agrees, pupil by pupil, whatever the link value's form.
TEST_F(ReadAheadTest, TheRowsServedAreThoseOfTheMastersValue)
{
    // a pupil whose code reads as a number, and lines of a code no pupil has
    addEleve("007", "007", 1, 1, "ذكر");
    school->execSql("INSERT INTO Lines VALUES ('007', 1, 3), ('7', 1, 4), ('E9', 1, 5)");
    Walk walk(school.get());
    QStringList seen;
    for (walk.eleves.first(); !walk.eleves.eof(); walk.eleves.next())
        seen << walk.eleves.field("Mat").asString() + "=" + shown(walk.lines);
    EXPECT_EQ(seen, (QStringList{"007=1:3", "E1=1:10|2:11", "E2=1:12|2:9", "E3=1:15|2:11",
                                 "E4=1:8", "E5=2:17"}));
    EXPECT_EQ(begins, 1);
    // walking back serves nothing twice: each pupil is read again
    QStringList back;
    for (walk.eleves.last(); !walk.eleves.bof(); walk.eleves.prior())
        back.prepend(walk.eleves.field("Mat").asString() + "=" + shown(walk.lines));
    EXPECT_EQ(back, seen);
}

// Master values that repeat, are empty or are fractions: each master row shows the rows of its
// value, as a read of that value alone on another connection gives them, whether the walk
// serves them from a read ahead or reads them again.
TEST_F(ReadAheadTest, RepeatedEmptyAndFractionalMasterValuesEachShowTheirOwnRows)
{
    db::TableDef def;
    def.name = "Marks";
    def.fields = {{"Moy", FieldType::Number, 0}, {"Mark", FieldType::Short, 0}};
    school->createTable(def);
    const struct
    {
        const char *mat;
        QVariant moy;
    } pupils[] = {{"F1", 12.5}, {"F2", {}}, {"F3", 12.5}, {"F4", 10.0}, {"F5", {}},
                  {"F6", 15.25}, {"F7", 15.0}, {"F8", 12.5}};
    for (const auto &p : pupils)
        addEleve(p.mat, p.mat, 1, 1, "ذكر", p.moy);
    const struct
    {
        QVariant moy;
        int mark;
    } marks[] = {{12.5, 1}, {12.5, 2}, {{}, 3}, {10.0, 4}, {15.25, 5}, {15.0, 6},
                 {15.5, 7}, {{}, 8}, {0.0, 9}};
    for (const auto &m : marks)
        school->execSql("INSERT INTO Marks VALUES (:m, :k)", {{"m", m.moy}, {"k", m.mark}});

    db::Database other("Other", work->filePath("DATA"));
    db::Query alone(&other);
    alone.setSql("SELECT Mark FROM Marks WHERE Moy IS :m ORDER BY Mark");
    const auto expectedOf = [&](const QVariant &moy) {
        alone.close();
        alone.setParam("m", moy);
        alone.open();
        return column(alone, "Mark").join('|');
    };

    // A read ahead reads each value once, however often it repeats and wherever.
    {
        db::Table eleves(school.get(), "Eleves");
        db::DataSource source(&eleves);
        db::Table lines(school.get(), "Marks");
        eleves.setIndexFieldNames("Mat");
        lines.setIndexFieldNames("Moy;Mark");
        lines.setMasterSource(&source, "Moy");
        eleves.open();
        lines.open();
        markReads.clear();
        QStringList seen;
        for (eleves.first(); !eleves.eof(); eleves.next())
            seen << column(lines, "Mark").join('|');
        EXPECT_EQ(seen, (QStringList{"3|8", "3|8", "3|8", "3|8", "3|8", "1|2", "3|8", "1|2",
                                     "4", "3|8", "5", "6", "1|2"}));
        EXPECT_EQ(markReads.size(), QSet<QString>(markReads.begin(), markReads.end()).size())
            << markReads.join(", ").toStdString();
        // the walk did read its five values at once: the test had repeats to leave out
        QHash<QString, int> perRead;
        for (const QString &r : std::as_const(markReads))
            ++perRead[r.section(' ', 0, 0)];
        int most = 0;
        for (int n : std::as_const(perRead))
            most = std::max(most, n);
        EXPECT_EQ(most, 5) << markReads.join(", ").toStdString();
    }

    // the pupils ordered so that equal values follow each other, and apart from each other
    for (const char *order : {"Moy;Mat", "Mat"}) {
        SCOPED_TRACE(order);
        db::Table eleves(school.get(), "Eleves");
        db::DataSource source(&eleves);
        db::Table lines(school.get(), "Marks");
        eleves.setIndexFieldNames(order);
        lines.setIndexFieldNames("Moy;Mark");
        lines.setMasterSource(&source, "Moy");
        eleves.open();
        lines.open();
        for (int pass = 0; pass < 2; ++pass) {
            int seen = 0;
            for (eleves.first(); !eleves.eof(); eleves.next(), ++seen) {
                const QVariant moy = eleves.field("Moy").value();
                EXPECT_EQ(column(lines, "Mark").join('|'), expectedOf(moy))
                    << eleves.field("Mat").asString().toStdString() << " pass " << pass;
            }
            EXPECT_EQ(seen, 13); // the fixture's E1 to E5, without an average, and F1 to F8
        }
        // jumps after a read ahead: a value read ahead or not, found anywhere among the rows
        // read ahead, or next to an equal-looking one
        eleves.first();
        eleves.next();
        for (int recNo : {13, 12, 3, 11, 7, 1, 10, 9, 2, 8, 6, 4, 5, 13}) {
            eleves.setRecNo(recNo);
            const QVariant moy = eleves.field("Moy").value();
            EXPECT_EQ(column(lines, "Mark").join('|'), expectedOf(moy))
                << eleves.field("Mat").asString().toStdString() << " at " << recNo;
        }
    }
}

} // namespace
} // namespace dbtest
