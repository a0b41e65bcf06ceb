#include "tests/db/Fixture.h"

namespace dbtest {
namespace {

class OrderTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Arabic names in an order that the code point order gets wrong
        addEleve("E1", "إبراهيم", 1, 2, "ذكر", 12);
        addEleve("E2", "ياسين", 1, 1, "ذكر", 15);
        addEleve("E3", "أمينة", 2, 1, "أنثى", {});
        addEleve("E4", "اسماء", 1, 1, "أنثى", 9);
        addEleve("E5", "فاطمة", 1, 1, "أنثى", 12);
        addEleve("E6", "فاطمه", 1, 2, "أنثى", 0);
        addEleve("E7", "آمال", 2, 2, "أنثى", 11);
    }
};

TEST_F(OrderTest, OrdersByFieldListsAndIndexes)
{
    struct Case
    {
        const char *fieldNames;
        const char *indexName;
        QStringList expected;
    };
    const Case cases[] = {
        // default: primary key
        {"", "", {"E1", "E2", "E3", "E4", "E5", "E6", "E7"}},
        // mixed-case field names; ties keep key order
        {"NIv;Numclass", "", {"E2", "E4", "E5", "E1", "E6", "E3", "E7"}},
        // alef forms sort as alef (code points would give آمال أمينة إبراهيم اسماء), teh
        // marbuta with heh, then by code point
        {"Nom", "", {"إبراهيم", "اسماء", "آمال", "أمينة", "فاطمة", "فاطمه", "ياسين"}},
        {"Niv;NumClass;Nom", "", {"E4", "E5", "E2", "E1", "E6", "E3", "E7"}},
        // descending: an empty score last
        {"", "MoyDesc", {"E2", "E1", "E5", "E7", "E4", "E6", "E3"}},
        {"", "nomidx", {"E1", "E4", "E7", "E3", "E5", "E6", "E2"}},
    };
    for (const Case &c : cases) {
        db::Table t(school.get(), "Eleves");
        t.setIndexFieldNames(QString::fromUtf8(c.fieldNames));
        if (*c.indexName)
            t.setIndexName(c.indexName);
        t.open();
        const QString field = QString::fromUtf8(c.fieldNames) == "Nom" ? "Nom" : "Mat";
        EXPECT_EQ(column(t, field), c.expected) << c.fieldNames << c.indexName;
    }
}

TEST_F(OrderTest, ChangingTheOrderOfAnOpenTableKeepsTheCurrentRow)
{
    db::Table t(school.get(), "Eleves");
    t.open();
    ASSERT_TRUE(t.locate("Mat", "E5"));
    t.setIndexFieldNames("Nom");
    EXPECT_EQ(t.field("Mat").asString(), "E5");
    EXPECT_EQ(t.recNo(), 5);
    t.setIndexName("MoyDesc");
    EXPECT_EQ(t.field("Mat").asString(), "E5");
    EXPECT_EQ(t.recNo(), 3);
    EXPECT_THROW(t.setIndexFieldNames("Nope"), db::Error);
    EXPECT_THROW(t.setIndexName("Nope"), db::Error);
    // an index created by SQL while the table is open
    school->execSql("CREATE INDEX DXT123 ON \"Eleves.db\" (NumClass, Mat)");
    t.setIndexName("DXT123");
    t.first();
    EXPECT_EQ(t.field("Mat").asString(), "E2");
    t.setIndexName("MoyDesc");
    // the refused order leaves the previous one
    EXPECT_EQ(t.indexName(), "MoyDesc");
    EXPECT_EQ(t.recordCount(), 7);
}

// One open dataset given order after order sorts by each (a query in memory), and a row posted
// under each goes where that order puts it.
TEST_F(OrderTest, AnOpenDatasetTakesEveryNewOrder)
{
    struct Case
    {
        const char *fieldNames;
        const char *indexName; // tables only
        QStringList expected;
        int postedAt; // recNo of a row E8 "بلال", Niv 1, NumClass 1, Moy 10
    };
    const Case cases[] = {
        {"Niv;NumClass", "", {"E2", "E4", "E5", "E1", "E6", "E3", "E7"}, 4},
        {"Nom", "", {"E1", "E4", "E7", "E3", "E5", "E6", "E2"}, 5},
        {"NumClass;Nom", "", {"E4", "E3", "E5", "E2", "E1", "E7", "E6"}, 3},
        {"", "MoyDesc", {"E2", "E1", "E5", "E7", "E4", "E6", "E3"}, 5},
        {"Niv;NumClass", "", {"E2", "E4", "E5", "E1", "E6", "E3", "E7"}, 4},
        {"", "", {"E1", "E2", "E3", "E4", "E5", "E6", "E7"}, 8},
    };
    db::Table table(school.get(), "Eleves");
    db::Query query(school.get());
    query.setSql("SELECT * FROM Eleves");
    for (db::Dataset *ds : {static_cast<db::Dataset *>(&table), static_cast<db::Dataset *>(&query)}) {
        const bool isTable = ds == &table;
        SCOPED_TRACE(isTable ? "table" : "query");
        ds->open();
        for (const Case &c : cases) {
            if (*c.indexName && !isTable)
                continue;
            SCOPED_TRACE(std::string(c.fieldNames) + c.indexName);
            if (*c.indexName)
                ds->setIndexName(c.indexName);
            else
                ds->setIndexFieldNames(QString::fromUtf8(c.fieldNames));
            EXPECT_EQ(column(*ds, "Mat"), c.expected);
            if (!isTable)
                continue;
            ds->append();
            ds->field("Mat").setAsString("E8");
            ds->field("Nom").setAsString("بلال");
            ds->field("Niv").setAsInteger(1);
            ds->field("NumClass").setAsInteger(1);
            ds->field("Moy").setAsFloat(10);
            ds->post();
            EXPECT_EQ(ds->field("Mat").asString(), "E8");
            EXPECT_EQ(ds->recNo(), c.postedAt);
            ds->remove();
        }
    }
}

TEST_F(OrderTest, APostedRowMovesToItsPlaceAndTheCursorFollows)
{
    db::Table t(school.get(), "Eleves");
    t.setIndexFieldNames("Nom");
    t.open();
    t.first();
    ASSERT_EQ(t.field("Mat").asString(), "E1");
    t.edit();
    t.field("Nom").setAsString("يوسف");
    t.post();
    EXPECT_EQ(t.field("Mat").asString(), "E1");
    EXPECT_EQ(t.recNo(), 7);
    t.append();
    t.field("Mat").setAsString("E8");
    t.field("Nom").setAsString("بلال");
    t.post();
    EXPECT_EQ(t.field("Mat").asString(), "E8");
    EXPECT_EQ(t.recNo(), 4);
}

TEST_F(OrderTest, SqlOrderByUsesTheArabicCollation)
{
    db::Query q(school.get(), "SELECT Nom FROM \"eleves.db\" ORDER BY Nom");
    q.open();
    EXPECT_EQ(column(q, "Nom"), QStringList({"إبراهيم", "اسماء", "آمال", "أمينة", "فاطمة",
                                             "فاطمه", "ياسين"}));
}

} // namespace
} // namespace dbtest
