// A change of position, filter, order or master link saves the open row first; refused, the
// save leaves everything as it was.
#include "tests/db/Fixture.h"

#include "platform/db/UpdateRefusal.h"

#include <QObject>

#include <functional>

namespace dbtest {
namespace {

// Puts a pupil's row in edit with a value whose save is refused, tries to move, filter, reorder or
// relink, and checks that neither the settings nor the typed value nor the stored one changed.
// SetUp seeds the classes and pupils both tests share, and refuseSaves installs a refusal on the
// pupils' table or on its source. The first test makes the changes on the pupils themselves and
// relies on the failed saves to leave the seeded mark for the next round. The second makes them on
// the master, which must ask its detail to save before it leaves its row.
class RefusedSaveTest : public DbTest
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
        for (auto [niv, nc] : {std::pair{1, 1}, {1, 2}, {2, 1}})
            school->execSql("INSERT INTO Classes VALUES (:n, :c, :l)",
                            {{"n", niv}, {"c", nc}, {"l", QString("%1.%2").arg(niv).arg(nc)}});
        // Class 1.1 holds E1, E2 and E3, the first two boys: under that class the boys' filter
        // leaves E1 and E2, and the link alone leaves E1 to E3. E4 is alone in 1.2, so a master
        // that moves there shows at once.
        addEleve("E1", "أحمد", 1, 1, "ذكر", 10);
        addEleve("E2", "بشير", 1, 1, "ذكر", 11);
        addEleve("E3", "سعاد", 1, 1, "أنثى", 12);
        addEleve("E4", "دنيا", 1, 2, "أنثى", 13);
        addEleve("E5", "عمر", 2, 1, "ذكر", 14);
    }

    // The pupils of the row set, read without moving the cursor.
    static QStringList mats(db::Dataset &ds)
    {
        // Walking with first() and next() would ask for the very save under test, so the rows are
        // read by number, counted from 0, while the edited row stays current.
        QStringList list;
        for (int r = 0; r < ds.recordCount(); ++r)
            list << ds.rowValue(r, ds.fieldIndex("Mat")).toString();
        return list;
    }

    // How a save is refused: by the row's own rule (an error, or silently), or by a control
    // that holds a text its field refused.
    enum class Refusal { Error, Abort, Control };
    static void refuseSaves(db::Table &eleves, db::DataSource &source, Refusal how,
                            QObject &context)
    {
        // Error and Abort refuse in beforePost, Control when the source asks its controls for
        // their data. That last connection lasts only as long as `context`, and its lambda holds
        // `source` by reference, so the source must still exist when the signal comes.
        switch (how) {
        case Refusal::Error:
            eleves.beforePost = [](db::Dataset &) { throw db::Error("المعدل غير مقبول"); };
            break;
        case Refusal::Abort:
            eleves.beforePost = [](db::Dataset &) { throw db::Abort(); };
            break;
        case Refusal::Control:
            QObject::connect(&source, &db::DataSource::updateData, &context,
                             [&source] { db::refuseUpdate(source); });
            break;
        }
    }
};

// The five changes a window makes to a dataset whose row is in edit.
TEST_F(RefusedSaveTest, ARefusedSaveLeavesPositionFilterOrderAndMasterAsTheyWere)
{
    struct Change
    {
        const char *name;
        std::function<void(db::Table &eleves, db::DataSource &otherMaster)> apply;
    };
    // Position and filter would show in the rows if they went through: next() would reach E2 and
    // the girls' filter would leave E3 alone. Linking on Niv only would still list E1 and E2, so
    // there the check of masterFields() is what tells.
    const Change changes[] = {
        {"position", [](db::Table &e, db::DataSource &) { e.next(); }},
        {"filter", [](db::Table &e, db::DataSource &) { e.setFilter("Sex='أنثى'"); }},
        {"order", [](db::Table &e, db::DataSource &) { e.setIndexFieldNames("Niv;NumClass;Moy"); }},
        {"master fields", [](db::Table &e, db::DataSource &) { e.setMasterFields("Niv"); }},
        {"master source", [](db::Table &e, db::DataSource &levels) {
             e.setMasterSource(&levels, "Niv");
         }},
    };
    for (const Refusal how : {Refusal::Error, Refusal::Abort, Refusal::Control}) {
        for (const Change &change : changes) {
            SCOPED_TRACE(std::string(change.name) + " refused by "
                         + std::to_string(int(how)));
            db::Table classes(school.get(), "Classes");
            db::DataSource sClasses(&classes);
            db::Query levels(school.get(), "SELECT DISTINCT Niv FROM Classes ORDER BY Niv");
            db::DataSource sLevels(&levels);
            db::Table eleves(school.get(), "Eleves");
            db::DataSource sEleves(&eleves);
            QObject context;
            eleves.setIndexFieldNames("Niv;NumClass;Nom");
            eleves.setMasterSource(&sClasses, "Niv;NumClass");
            eleves.setFilter("Sex='ذكر'");
            eleves.setFiltered(true);
            classes.open();
            levels.open();
            eleves.open();
            ASSERT_EQ(column(eleves, "Mat"), QStringList({"E1", "E2"}));
            eleves.first();
            eleves.edit();
            eleves.field("Moy").setAsFloat(25);
            refuseSaves(eleves, sEleves, how, context);

            // The refusals raise different exceptions, db::Error and db::Abort among them, so any
            // type is accepted here and the checks below carry the proof.
            EXPECT_ANY_THROW(change.apply(eleves, sLevels));

            EXPECT_EQ(eleves.filter(), "Sex='ذكر'");
            EXPECT_TRUE(eleves.isFiltered());
            EXPECT_EQ(eleves.indexFieldNames(), "Niv;NumClass;Nom");
            EXPECT_EQ(eleves.masterSource(), &sClasses);
            EXPECT_EQ(eleves.masterFields(), "Niv;NumClass");
            EXPECT_EQ(eleves.state(), db::State::Edit);
            EXPECT_EQ(eleves.recNo(), 1);
            EXPECT_EQ(eleves.field("Mat").asString(), "E1");
            EXPECT_EQ(eleves.field("Moy").asFloat(), 25);
            EXPECT_EQ(eleves.recordCount(), 2);
            EXPECT_EQ(school->scalar("SELECT Moy FROM Eleves WHERE Mat = 'E1'").toDouble(), 10);
        }
    }
}

// The master asks its details (and theirs) to save before it moves.
TEST_F(RefusedSaveTest, AMasterStaysOnItsRowWhileADetailRefusesToSave)
{
    db::Table classes(school.get(), "Classes");
    db::DataSource sClasses(&classes);
    db::Table eleves(school.get(), "Eleves");
    db::DataSource sEleves(&eleves);
    eleves.setIndexFieldNames("Niv;NumClass;Nom");
    eleves.setMasterSource(&sClasses, "Niv;NumClass");
    classes.open();
    eleves.open();
    eleves.locate("Mat", "E2");
    eleves.edit();
    eleves.field("Moy").setAsFloat(25);
    bool refuse = true;
    // The handler reads the flag at each post, so the same one refuses the moves below and later
    // lets the row through.
    eleves.beforePost = [&refuse](db::Dataset &) {
        if (refuse)
            throw db::Error("المعدل غير مقبول");
    };
    int scrolls = 0;
    classes.afterScroll = [&scrolls](db::Dataset &) { ++scrolls; };

    const std::function<void()> moves[] = {
        [&] { classes.next(); },
        [&] { classes.last(); },
        [&] { classes.setRecNo(3); },
        [&] { classes.locate("Niv;NumClass", {1, 2}); },
        [&] { classes.setFilter("Niv=2"); classes.setFiltered(true); },
        [&] { classes.setIndexFieldNames("Label"); },
    };
    for (size_t i = 0; i < std::size(moves); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(moves[i](), db::Error);
        EXPECT_EQ(classes.field("Label").asString(), "1.1");
        EXPECT_FALSE(classes.isFiltered());
        EXPECT_EQ(classes.indexFieldNames(), "");
        EXPECT_EQ(scrolls, 0);
        EXPECT_EQ(eleves.state(), db::State::Edit);
        EXPECT_EQ(eleves.field("Mat").asString(), "E2");
        EXPECT_EQ(eleves.field("Moy").asFloat(), 25);
        EXPECT_EQ(mats(eleves), QStringList({"E1", "E2", "E3"}));
    }

    // mended, the row is stored on its own pupil and the master moves with its detail
    eleves.field("Moy").setAsFloat(9);
    // The handler looks at the flag, not at the mark, so this is what lets the save pass; next()
    // then stores 9 on E2 before the classes reach 1.2, whose one pupil is E4.
    refuse = false;
    classes.next();
    EXPECT_EQ(classes.field("Label").asString(), "1.2");
    EXPECT_EQ(column(eleves, "Mat"), QStringList({"E4"}));
    EXPECT_EQ(school->scalar("SELECT Moy FROM Eleves WHERE Mat = 'E2'").toDouble(), 9);
}

} // namespace
} // namespace dbtest
