/*
 * Checks datasets linked through a DataSource, where a move of the master narrows the detail to
 * the matching rows or gives a query its parameters. Link fields pair with the detail's order
 * fields by position, query parameters with source fields by name. The tests use a Classes table
 * as master and the pupils as detail, then go on to relinking, new rows, two databases, failures,
 * rollbacks and closing with an edit pending. A link takes effect through the datasets' own moves,
 * so the tests move the master and then simply read the detail.
 */
#include "tests/db/Fixture.h"

#include "platform/db/UpdateRefusal.h"

#include <QFileInfo>

namespace dbtest {
namespace {

// Four classes over six pupils: 1.1 has E1 to E3, 1.2 has E4, 2.1 has E5 and E6, and 3.1 has none,
// which gives the empty detail case.
class MasterDetailTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db::TableDef classes;
        classes.name = "Classes";
        classes.fields = {{"Niv", db::FieldType::Short, 0},
                          {"NumClass", db::FieldType::Short, 0},
                          {"Label", db::FieldType::Alpha, 10}};
        db::IndexDef pk;
        pk.primary = true;
        pk.fields = {"Niv", "NumClass"};
        classes.indexes = {pk};
        school->createTable(classes);
        // Only the first pair names its type; the list takes its element type from it and the
        // other braces convert. The label joins both numbers, so (1,2) becomes "1.2".
        for (auto [niv, nc] : {std::pair{1, 1}, {1, 2}, {2, 1}, {3, 1}})
            school->execSql("INSERT INTO Classes VALUES (:n, :c, :l)",
                            {{"n", niv}, {"c", nc}, {"l", QString("%1.%2").arg(niv).arg(nc)}});
        addEleve("E1", "أحمد", 1, 1, "ذكر");
        addEleve("E2", "بشير", 1, 1, "ذكر");
        addEleve("E3", "سعاد", 1, 1, "أنثى");
        addEleve("E4", "دنيا", 1, 2, "أنثى");
        addEleve("E5", "عمر", 2, 1, "ذكر");
        // E6 has no Sex, so the boys' filter leaves it out and class 2.1 counts 1 of its 2 pupils.
        addEleve("E6", "ليلى", 2, 1, {});
    }
};

TEST_F(MasterDetailTest, DetailFollowsTheMasterRowAndCountsWithItsFilter)
{
    // Master, source and detail are declared in this order so that they are destroyed in reverse,
    // the detail before what it is linked to.
    db::Table classes(school.get(), "Classes");
    db::DataSource sClasses(&classes);
    db::Table eleves(school.get(), "Eleves");
    // The order has to begin with the fields that the master's values are matched to; Nom after
    // them only sorts the pupils within a class.
    eleves.setIndexFieldNames("Niv;NumClass;Nom");
    eleves.setMasterSource(&sClasses, "Niv;NumClass");
    classes.open();
    eleves.open();

    struct Case
    {
        const char *label;
        int all;
        QStringList mats;
        int boys; // with the filter "Sex='ذكر'"
    };
    // The cases stand in the key order of Classes, because the loop pairs them with the rows by
    // position.
    const Case cases[] = {{"1.1", 3, {"E1", "E2", "E3"}, 2},
                          {"1.2", 1, {"E4"}, 0},
                          {"2.1", 2, {"E5", "E6"}, 1},
                          {"3.1", 0, {}, 0}};
    int i = 0;
    for (classes.first(); !classes.eof(); classes.next(), ++i) {
        const Case &c = cases[i];
        ASSERT_EQ(classes.field("Label").asString(), c.label);
        // The previous round left the filter on, and the full count needs it off.
        eleves.setFiltered(false);
        EXPECT_EQ(eleves.recordCount(), c.all) << c.label;
        EXPECT_EQ(column(eleves, "Mat"), c.mats) << c.label;
        eleves.setFilter("Sex='ذكر'");
        eleves.setFiltered(true);
        // Both limits apply together: class 1.1 has three pupils, of which two are boys.
        EXPECT_EQ(eleves.recordCount(), c.boys) << c.label;
    }
    // Without this check a master with too few rows would pass with some cases never tried.
    EXPECT_EQ(i, 4);
}

TEST_F(MasterDetailTest, MasterFieldsMapOntoTheLeadingOrderFieldsByPosition)
{
    // a master whose field has another name than the detail's
    db::Query levels(school.get(), "SELECT DISTINCT Niv AS Code FROM Classes ORDER BY Niv");
    db::DataSource sLevels(&levels);
    db::Table eleves(school.get(), "Eleves");
    eleves.setIndexFieldNames("Niv;Nom");
    eleves.setMasterSource(&sLevels, "Code");
    levels.open();
    eleves.open();
    // Code is 1 here, so all four pupils of Niv 1 appear sorted by Nom, with E4 of class 1.2
    // between E2 and E3.
    EXPECT_EQ(column(eleves, "Mat"), QStringList({"E1", "E2", "E4", "E3"}));
    levels.next();
    EXPECT_EQ(column(eleves, "Mat"), QStringList({"E5", "E6"}));
    // another order: the same master field now reads another detail field
    eleves.setIndexFieldNames("NumClass;Nom");
    levels.first();
    // Code 1 is now compared with NumClass, so E5 and E6 of Niv 2 come in and E4 drops out.
    EXPECT_EQ(column(eleves, "Mat"), QStringList({"E1", "E2", "E3", "E5", "E6"}));
}

TEST_F(MasterDetailTest, RepointingAndUnlinkingAtRunTime)
{
    db::Table classes(school.get(), "Classes");
    db::DataSource sClasses(&classes);
    db::Query levels(school.get(), "SELECT DISTINCT Niv FROM Classes ORDER BY Niv");
    db::DataSource sLevels(&levels);
    db::Table eleves(school.get(), "Eleves");
    eleves.setIndexFieldNames("Niv;NumClass;Nom");
    classes.open();
    levels.open();
    eleves.setMasterSource(&sClasses, "Niv;NumClass");
    eleves.open();
    // Class 1.2 has E4 alone.
    classes.locate("Niv;NumClass", {1, 2});
    EXPECT_EQ(eleves.recordCount(), 1);
    // The new master stands on Niv 1 and takes effect at once, with the detail open: 3 pupils of
    // class 1.1 and 1 of class 1.2.
    eleves.setMasterSource(&sLevels, "Niv");
    EXPECT_EQ(eleves.recordCount(), 4);
    // the old master no longer moves it
    classes.last();
    // The last class, 3.1, has no pupils, so a link still in force would have changed the count.
    EXPECT_EQ(eleves.recordCount(), 4);
    levels.next();
    EXPECT_EQ(eleves.recordCount(), 2);
    // Without a master the whole table shows again.
    eleves.setMasterSource(nullptr);
    EXPECT_EQ(eleves.recordCount(), 6);
}

TEST_F(MasterDetailTest, ANewDetailRowTakesTheMasterKey)
{
    db::Table classes(school.get(), "Classes");
    db::DataSource sClasses(&classes);
    db::Table eleves(school.get(), "Eleves");
    eleves.setIndexFieldNames("Niv;NumClass;Nom");
    eleves.setMasterSource(&sClasses, "Niv;NumClass");
    classes.open();
    eleves.open();
    // The empty class 3.1 leaves no detail row that the new one could take its key from, so the
    // values must come from the master.
    classes.locate("Niv;NumClass", {3, 1});
    ASSERT_EQ(eleves.recordCount(), 0);
    eleves.append();
    // The key is there right after append, before anything is posted.
    EXPECT_EQ(eleves.field("Niv").asInteger(), 3);
    EXPECT_EQ(eleves.field("NumClass").asInteger(), 1);
    eleves.field("Mat").setAsString("E9");
    eleves.post();
    EXPECT_EQ(eleves.recordCount(), 1);
    // Read through SQL to check the stored row: Niv 3 and NumClass 1 make 3 * 10 + 1 = 31.
    EXPECT_EQ(school->scalar("SELECT Niv * 10 + NumClass FROM Eleves WHERE Mat = 'E9'").toInt(),
              31);
    // moving the row to another class takes it out of this range
    eleves.edit();
    eleves.field("NumClass").setAsInteger(2);
    eleves.post();
    EXPECT_EQ(eleves.recordCount(), 0);
    EXPECT_TRUE(eleves.eof());
}

TEST_F(MasterDetailTest, QueryParametersFollowTheirSourceByName)
{
    db::Table classes(school.get(), "Classes");
    db::DataSource sClasses(&classes);
    // The parameter names match Niv and NumClass without regard to case.
    db::Query count(school.get(),
                    "SELECT count(*) AS N FROM \"eleves.db\" WHERE Niv = :niv AND NumClass = :NUMCLASS");
    count.setParamSource(&sClasses);
    classes.open();
    count.open();
    QList<int> counts;
    // The query is not reopened in the loop; each move of classes makes it count again, down to 0
    // for class 3.1.
    for (classes.first(); !classes.eof(); classes.next())
        counts << int(count.field("N").asInteger());
    EXPECT_EQ(counts, QList<int>({3, 1, 2, 0}));
    // a value set explicitly wins over the source
    count.close();
    count.setParam("Niv", 1);
    count.setParam("NumClass", 2);
    count.open();
    // The loop ended with a count of 0, so 1 can only come from the values given here, class 1.2.
    EXPECT_EQ(count.field("N").asInteger(), 1);
}

TEST_F(MasterDetailTest, LinksAcrossDatabases)
{
    // a work table of the working folder drives a detail in the data folder
    db::Database &work = db::Database::work();
    db::TableDef sel;
    sel.name = "Sel";
    sel.fields = {{"Niv", db::FieldType::Short, 0}, {"Num", db::FieldType::Short, 0}};
    // The work database is not made by the fixture, so a Sel table could be there already and is
    // dropped first.
    work.deleteTable("Sel");
    work.createTable(sel);
    work.execSql("INSERT INTO Sel VALUES (2, 1)");
    db::Table selection(&work, "Sel");
    db::DataSource sSelection(&selection);
    db::Table eleves(school.get(), "Eleves");
    eleves.setIndexFieldNames("Niv;NumClass;Nom");
    // Num has no namesake in Eleves; it pairs with NumClass because both come second.
    eleves.setMasterSource(&sSelection, "Niv;Num");
    selection.open();
    eleves.open();
    EXPECT_EQ(column(eleves, "Mat"), QStringList({"E5", "E6"}));
    EXPECT_TRUE(QFileInfo::exists(this->work->filePath("work.db")));
    selection.close();
    // The test does not own this database, so it closes it here, before TearDown releases the
    // folder.
    work.close();
}

TEST_F(MasterDetailTest, ADetailFailureReachesTheCodeThatMovedTheMaster)
{
    db::Table classes(school.get(), "Classes");
    db::DataSource sClasses(&classes);
    db::Table eleves(school.get(), "Eleves");
    eleves.setIndexFieldNames("Niv;NumClass");
    classes.open();
    eleves.setMasterSource(&sClasses, "Niv;NumClass");
    eleves.open();
    // a bad link is refused and the old one kept
    EXPECT_THROW(eleves.setMasterFields("Niv;Nope"), db::Error);
    EXPECT_EQ(eleves.masterFields(), "Niv;NumClass");
    // The master is still on class 1.1, and its three pupils show that the refused link changed
    // nothing.
    EXPECT_EQ(eleves.recordCount(), 3);
    // the master's source moved to a dataset without NumClass: its move fails there
    db::Query levels(school.get(), "SELECT DISTINCT Niv FROM Classes");
    levels.open();
    EXPECT_THROW(sClasses.setDataset(&levels), db::Error);
}

TEST_F(MasterDetailTest, ARollbackLeavesAnEditedDetailPending)
{
    db::Table classes(school.get(), "Classes");
    db::DataSource sClasses(&classes);
    db::Table eleves(school.get(), "Eleves");
    eleves.setIndexFieldNames("Niv;NumClass;Nom");
    eleves.setMasterSource(&sClasses, "Niv;NumClass");
    classes.open();
    eleves.open();
    int posts = 0;
    // Counts the posts, so that a rollback saving the pending row on its own would be noticed.
    eleves.beforePost = [&](db::Dataset &) { ++posts; };

    eleves.edit();
    eleves.field("Nom").setValue(QStringLiteral("أحمد الأمين"));
    {
        db::Transaction t(*school);
        // The change is to the master's table only, while the detail has its edit open.
        school->execSql("UPDATE Classes SET Label = 'x' WHERE Niv = 1");
        t.rollback();
    }
    // the master re-read its rows; the detail's pending edit was neither posted nor lost
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(classes.field("Label").asString(), "1.1");
    ASSERT_TRUE(eleves.isEditing());
    EXPECT_EQ(eleves.field("Nom").asString(), QStringLiteral("أحمد الأمين"));
    // SQL reads the stored name, whereas the field above gives the text being edited.
    EXPECT_EQ(school->scalar("SELECT Nom FROM Eleves WHERE Mat='E1'").toString(),
              QStringLiteral("أحمد"));
    // Cancelling brings back the stored name, so the edit was still a pending one up to here.
    eleves.cancel();
    EXPECT_EQ(eleves.field("Nom").asString(), QStringLiteral("أحمد"));
}

// A rollback reads every dataset of the database again, masters before or after their details:
// each stays on the row it showed (a window on its record), none goes back to its first row.
TEST_F(MasterDetailTest, ARollbackLeavesEveryDatasetOnTheRowItShowed)
{
    // A second pupil in class 1.2 gives the detail a row that is not its first.
    addEleve("E7", "يوسف", 1, 2, "ذكر");
    db::Table eleves(school.get(), "Eleves"); // made first: read again before its masters
    db::Query levels(school.get(), "SELECT DISTINCT Niv FROM Classes ORDER BY Niv");
    db::DataSource sLevels(&levels);
    db::Table classes(school.get(), "Classes");
    // Classes is both detail of levels and master of eleves, which makes a chain of three.
    classes.setMasterSource(&sLevels, "Niv");
    db::DataSource sClasses(&classes);
    eleves.setIndexFieldNames("Niv;NumClass;Nom");
    eleves.setMasterSource(&sClasses, "Niv;NumClass");
    levels.open();
    classes.open();
    eleves.open();
    // Class 1.2 and E7 are both second in their ranges, so a dataset that fell back to its first
    // row would show 1.1 or E4.
    ASSERT_TRUE(classes.locate("NumClass", 2));
    ASSERT_TRUE(eleves.locate("Mat", "E7"));
    ASSERT_EQ(eleves.recNo(), 2);
    {
        db::Transaction t(*school);
        school->execSql("UPDATE Eleves SET Nom = 'x' WHERE Mat = 'E4'");
        t.rollback();
    }
    EXPECT_EQ(levels.field("Niv").asInteger(), 1);
    EXPECT_EQ(classes.field("Label").asString(), "1.2");
    EXPECT_EQ(eleves.field("Mat").asString(), "E7");
    // The names are those from before the transaction: the x written to E4 is gone from the detail
    // as well.
    EXPECT_EQ(column(eleves, "Nom"), (QStringList{"دنيا", "يوسف"}));
}

// A detail row whose text a control refused cannot be posted; a close cannot be refused. The
// master closed or destroyed, and the detail itself closed or destroyed, the row's edit is
// dropped, nothing throws and the stored value stays.
TEST_F(MasterDetailTest, AClosingWithARefusedDetailRowDropsTheRowAndThrowsNothing)
{
    enum class End { CloseMaster, DestroyMaster, CloseDetail, DestroyDetail };
    for (End end : {End::CloseMaster, End::DestroyMaster, End::CloseDetail, End::DestroyDetail}) {
        SCOPED_TRACE(int(end));
        // Held by pointer so that the switch can destroy either table while its source still
        // exists. Each round makes new ones.
        auto classes = std::make_unique<db::Table>(school.get(), "Classes");
        db::DataSource sClasses(classes.get());
        auto eleves = std::make_unique<db::Table>(school.get(), "Eleves");
        eleves->setIndexFieldNames("Niv;NumClass;Nom");
        eleves->setMasterSource(&sClasses, "Niv;NumClass");
        db::DataSource sEleves(eleves.get());
        // a control holding a text the field refused
        QObject::connect(&sEleves, &db::DataSource::updateData, &sEleves,
                         [&sEleves] { db::refuseUpdate(sEleves); });
        classes->open();
        eleves->open();
        ASSERT_EQ(eleves->field("Mat").asString(), "E1");
        eleves->edit();
        eleves->field("Nom").setValue(QStringLiteral("مؤقت"));
        // The failed post leaves the row in edit, which is the state each ending below has to cope
        // with.
        EXPECT_THROW(eleves->post(), db::Abort);
        ASSERT_TRUE(eleves->isEditing());
        switch (end) {
        case End::CloseMaster:
            EXPECT_NO_THROW(classes->close());
            // Closing the master ends the detail's edit but leaves the detail open.
            EXPECT_EQ(eleves->state(), db::State::Browse);
            break;
        case End::DestroyMaster:
            classes.reset();
            EXPECT_FALSE(eleves->isEditing());
            break;
        case End::CloseDetail:
            EXPECT_NO_THROW(eleves->close());
            break;
        case End::DestroyDetail:
            eleves.reset();
            break;
        }
        // Whichever way the round ended, the temporary name must not have reached the database.
        EXPECT_EQ(school->scalar("SELECT Nom FROM Eleves WHERE Mat='E1'").toString(),
                  QStringLiteral("أحمد"));
    }
}

} // namespace
} // namespace dbtest
