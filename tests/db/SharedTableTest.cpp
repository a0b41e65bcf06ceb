// Several datasets over one table: what one stores, or a statement writes, the others read again
// when they are next shown (refreshIfStale), on the row they were on.
#include "tests/db/Fixture.h"

namespace dbtest {
namespace {

class SharedTableTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        addEleve("E1", "بلخير", 4, 1, "ذكر");
        addEleve("E2", "بوزيد", 4, 1, "ذكر");
        addEleve("E3", "سعاد", 4, 2, "أنثى");
        addEleve("E4", "دنيا", 4, 2, "أنثى");
        db::TableDef marks;
        marks.name = "Marks";
        marks.fields = {{"Mat", db::FieldType::Alpha, 10}, {"Note", db::FieldType::Number, 0}};
        db::IndexDef pk;
        pk.primary = true;
        pk.fields = {"Mat"};
        marks.indexes = {pk};
        school->createTable(marks);
        for (const char *mat : {"E1", "E2", "E3", "E4"})
            school->execSql("INSERT INTO Marks VALUES (:m, 12)", {{"m", QString(mat)}});
    }

    QString storedName(const QString &mat)
    {
        return school->scalar("SELECT Nom FROM Eleves WHERE Mat=:m", {{"m", mat}}).toString();
    }

    // The pupil file's view renames a pupil and stores it.
    void rename(db::Table &file, const QString &mat, const QString &name)
    {
        ASSERT_TRUE(file.locate("Mat", mat));
        file.edit();
        file.field("Nom").setAsString(name);
        file.post();
        ASSERT_EQ(storedName(mat), name);
    }
};

// The second view is told by nothing until it is shown again: then it reads the stored name,
// stays on the row it was on, and reads nothing more while nothing else is written.
TEST_F(SharedTableTest, ASecondViewReadsAnotherViewsStoredChangeOnItsOwnRow)
{
    db::Table file(school.get(), "Eleves");
    db::Table all(school.get(), "Eleves");
    all.setIndexFieldNames("Nom");
    file.open();
    all.open();
    ASSERT_TRUE(all.locate("Mat", "E3"));
    int scrolls = 0;
    all.afterScroll = [&scrolls](db::Dataset &) { ++scrolls; };

    rename(file, "E1", "بلخيري");
    EXPECT_EQ(all.lookup("Mat", {"E1"}, "Nom").toString(), "بلخير") << "read before the change";
    EXPECT_TRUE(all.tablesChanged());
    EXPECT_TRUE(all.refreshIfStale());
    EXPECT_EQ(all.lookup("Mat", {"E1"}, "Nom").toString(), "بلخيري");
    EXPECT_EQ(all.field("Mat").asString(), "E3");
    EXPECT_EQ(scrolls, 0) << "a re-read is no move";
    EXPECT_FALSE(all.tablesChanged());
    EXPECT_FALSE(all.refreshIfStale());

    // a row added and a row deleted by the other view show too
    file.append();
    file.field("Mat").setAsString("E5");
    file.field("Nom").setAsString("أمين");
    file.post();
    ASSERT_TRUE(file.locate("Mat", "E2"));
    file.remove();
    EXPECT_TRUE(all.refreshIfStale());
    EXPECT_EQ(column(all, "Mat"), QStringList({"E5", "E1", "E4", "E3"}));
}

// A dataset's own posts and deletes leave it up to date: nothing read again. Its own post after
// another's change leaves it behind still.
TEST_F(SharedTableTest, OwnPostsAndDeletesReadNothingAgain)
{
    db::Table file(school.get(), "Eleves");
    db::Table other(school.get(), "Eleves");
    file.open();
    other.open();
    rename(file, "E1", "بلخيري");
    ASSERT_TRUE(file.locate("Mat", "E4"));
    file.remove();
    file.append();
    file.field("Mat").setAsString("E9");
    file.post();
    EXPECT_FALSE(file.tablesChanged());
    EXPECT_FALSE(file.refreshIfStale());
    EXPECT_EQ(file.field("Mat").asString(), "E9");

    rename(other, "E2", "بوزيدي");
    EXPECT_TRUE(file.tablesChanged());
    rename(file, "E3", "سعادة");
    EXPECT_TRUE(file.tablesChanged()) << "its own post hides another's change";
    EXPECT_TRUE(file.refreshIfStale());
    EXPECT_EQ(file.lookup("Mat", {"E2"}, "Nom").toString(), "بوزيدي");
}

// A row being typed in is never read again under the user, nor is a master whose detail row is
// being typed: shown later, once stored, the dataset catches up.
TEST_F(SharedTableTest, ADatasetBeingTypedInIsNeverReadAgain)
{
    db::Table file(school.get(), "Eleves");
    db::Table typing(school.get(), "Eleves");
    file.open();
    typing.open();
    ASSERT_TRUE(typing.locate("Mat", "E2"));
    typing.edit();
    typing.field("Nom").setAsString("بوزيد الصغير");

    rename(file, "E1", "بلخيري");
    EXPECT_FALSE(typing.refreshIfStale());
    EXPECT_EQ(typing.state(), db::State::Edit);
    EXPECT_EQ(typing.field("Nom").asString(), "بوزيد الصغير");
    EXPECT_EQ(typing.field("Mat").asString(), "E2");
    EXPECT_EQ(storedName("E2"), "بوزيد") << "nothing posted";
    typing.post();
    EXPECT_TRUE(typing.refreshIfStale());
    EXPECT_EQ(typing.lookup("Mat", {"E1"}, "Nom").toString(), "بلخيري");

    // a master whose detail is being typed in
    db::Table pupils(school.get(), "Eleves");
    db::DataSource source(&pupils);
    db::Table marks(school.get(), "Marks");
    marks.setIndexFieldNames("Mat");
    marks.setMasterSource(&source, "Mat");
    pupils.open();
    marks.open();
    ASSERT_TRUE(pupils.locate("Mat", "E3"));
    marks.edit();
    marks.field("Note").setAsFloat(15);
    rename(file, "E3", "سعادة");
    EXPECT_FALSE(pupils.refreshIfStale());
    EXPECT_EQ(marks.state(), db::State::Edit);
    EXPECT_EQ(pupils.field("Nom").asString(), "سعاد");
    EXPECT_EQ(school->scalar("SELECT Note FROM Marks WHERE Mat='E3'").toDouble(), 12);
    marks.post();
    EXPECT_TRUE(pupils.refreshIfStale());
    EXPECT_EQ(pupils.field("Nom").asString(), "سعادة");
}

// A master read again on its row keeps its detail's rows and place; one whose row another view
// deleted moves on, and its detail follows.
TEST_F(SharedTableTest, DetailsKeepTheirRowsWhenTheMasterStaysOnItsRow)
{
    db::Table classes(school.get(), "Eleves");
    classes.setIndexFieldNames("Mat");
    db::DataSource source(&classes);
    db::Table marks(school.get(), "Marks");
    marks.setIndexFieldNames("Mat");
    marks.setMasterSource(&source, "Mat");
    classes.open();
    marks.open();
    ASSERT_TRUE(classes.locate("Mat", "E3"));
    ASSERT_EQ(marks.recordCount(), 1);
    int detailScrolls = 0;
    marks.afterScroll = [&detailScrolls](db::Dataset &) { ++detailScrolls; };

    db::Table file(school.get(), "Eleves");
    file.open();
    rename(file, "E3", "سعادة");
    EXPECT_TRUE(classes.refreshIfStale());
    EXPECT_EQ(classes.field("Nom").asString(), "سعادة");
    EXPECT_EQ(detailScrolls, 0);
    EXPECT_EQ(marks.field("Mat").asString(), "E3");

    ASSERT_TRUE(file.locate("Mat", "E3"));
    file.remove();
    EXPECT_TRUE(classes.refreshIfStale());
    EXPECT_EQ(classes.field("Mat").asString(), "E4");
    EXPECT_EQ(marks.field("Mat").asString(), "E4");
    EXPECT_EQ(marks.recordCount(), 1);
}

// Every way of writing a table counts; a write to another table does not.
TEST_F(SharedTableTest, StatementsBatchMovesAndEmptyingCountAsChanges)
{
    db::Table view(school.get(), "Eleves");
    view.open();
    ASSERT_TRUE(view.locate("Mat", "E2"));
    struct Case
    {
        const char *label;
        std::function<void()> write;
        bool changes;
    };
    const QList<Case> cases = {
        {"another table", [&] { school->execSql("UPDATE Marks SET Note = 13"); }, false},
        {"a read", [&] { school->scalar("SELECT count(*) FROM Eleves"); }, false},
        {"an update by the database",
         [&] { school->execSql("UPDATE Eleves SET Moy = 11 WHERE Mat='E1'"); }, true},
        {"an insert by the database, file name",
         [&] { school->execSql("INSERT INTO \"eleves.db\" (Mat, Nom) VALUES ('E7', 'x')"); },
         true},
        {"a query's statement",
         [&] {
             db::Query q(school.get(), "DELETE FROM Eleves WHERE Mat=:m");
             q.setParam("m", "E7");
             q.execSql();
         },
         true},
        {"a batch move",
         [&] {
             db::Query source(school.get(), "SELECT 'E8' AS Mat, 'y' AS Nom");
             source.open();
             db::Table target(school.get(), "Eleves");
             db::batchMove(source, target, db::BatchMode::Append);
         },
         true},
        {"a live query", [&] {
             db::Query live(school.get(), "SELECT * FROM Eleves WHERE Mat='E8'");
             live.setLive(true);
             live.open();
             live.edit();
             live.field("Nom").setAsString("z");
             live.post();
         }, true},
        {"several statements",
         [&] { school->execSql("SELECT 1; UPDATE Eleves SET Moy = 12 WHERE Mat='E8'"); }, true},
        {"the whole table emptied", [&] { school->execSql("DELETE FROM \"Eleves\""); }, true},
        {"emptyTable",
         [&] {
             addEleve("E2", "بوزيد", 4, 1, "ذكر");
             view.refreshIfStale();
             school->emptyTable("Eleves");
         },
         true},
        {"a definition changed",
         [&] { school->execSql("ALTER TABLE Eleves ADD COLUMN Extra INTEGER"); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        view.refreshIfStale();
        ASSERT_FALSE(view.tablesChanged());
        c.write();
        EXPECT_EQ(view.tablesChanged(), c.changes);
        const int stored =
            school->scalar("SELECT count(*) FROM Eleves").toInt();
        EXPECT_EQ(view.refreshIfStale(), c.changes);
        EXPECT_EQ(view.recordCount(), stored);
    }
}

// A dataset showing names looked up in a second view of the pupils: shown again (window, report)
// or refreshed, it looks up what is stored now. A query reads again after any write.
TEST_F(SharedTableTest, LookupsReadTheirDatasetsAgain)
{
    db::Table file(school.get(), "Eleves");
    db::Table all(school.get(), "Eleves");
    db::Table marks(school.get(), "Marks");
    marks.addLookupField("Nom", db::FieldType::Alpha, 30, &all, "Mat", "Mat", "Nom");
    file.open();
    all.open();
    marks.open();
    ASSERT_TRUE(marks.locate("Mat", "E1"));
    ASSERT_EQ(marks.field("Nom").asString(), "بلخير");
    int shown = 0;
    db::DataSource source(&marks);
    QObject::connect(&source, &db::DataSource::dataChanged, [&shown](db::Field *) { ++shown; });

    rename(file, "E1", "بلخيري");
    EXPECT_FALSE(marks.tablesChanged()) << "its own table is unchanged";
    EXPECT_TRUE(marks.refreshIfStale());
    EXPECT_EQ(marks.field("Nom").asString(), "بلخيري");
    EXPECT_EQ(marks.rowValue(0, marks.fieldIndex("Nom")).toString(), "بلخيري");
    EXPECT_EQ(marks.field("Mat").asString(), "E1");
    EXPECT_EQ(shown, 1) << "its controls are told to show it again";

    rename(file, "E1", "بلخير");
    marks.refresh();
    EXPECT_EQ(marks.field("Nom").asString(), "بلخير");
    rename(file, "E1", "بلخيري");
    marks.close();
    marks.open();
    EXPECT_EQ(marks.lookup("Mat", {"E1"}, "Nom").toString(), "بلخيري");

    db::Query names(school.get(), "SELECT Mat, Nom FROM Eleves ORDER BY Mat");
    names.open();
    EXPECT_FALSE(names.refreshIfStale());
    rename(file, "E2", "بوزيدي");
    EXPECT_TRUE(names.refreshIfStale());
    EXPECT_EQ(names.lookup("Mat", {"E2"}, "Nom").toString(), "بوزيدي");
}

// Rows in memory only (cached updates) are never replaced by the table's.
TEST_F(SharedTableTest, CachedUpdatesAreNeverReadAgain)
{
    db::Table cached(school.get(), "Eleves");
    cached.setCachedUpdates(true);
    cached.open();
    ASSERT_TRUE(cached.locate("Mat", "E2"));
    cached.edit();
    cached.field("Nom").setAsString("في الذاكرة");
    cached.post();
    db::Table file(school.get(), "Eleves");
    file.open();
    rename(file, "E1", "بلخيري");
    EXPECT_FALSE(cached.refreshIfStale());
    EXPECT_EQ(cached.lookup("Mat", {"E2"}, "Nom").toString(), "في الذاكرة");
}

} // namespace
} // namespace dbtest
