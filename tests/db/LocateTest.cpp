#include "tests/db/Fixture.h"

namespace dbtest {
namespace {

class LocateTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        addEleve("ab10", "أحمد", 1, 1, "ذكر");
        addEleve("ab12", "أحلام", 1, 2, "أنثى");
        addEleve("cd20", "بشير", 2, 1, "ذكر");
        addEleve("cd21", "سعاد", 3, 1, "أنثى");
        addEleve("ef30", "سعيد", 3, 2, "ذكر");
        table = std::make_unique<db::Table>(school.get(), "Eleves");
        table->open();
    }
    void TearDown() override
    {
        table.reset();
        DbTest::TearDown();
    }
    QString mat() { return table->field("Mat").asString(); }

    std::unique_ptr<db::Table> table;
};

TEST_F(LocateTest, LocateFindsTheFirstMatchingRow)
{
    using db::LocateOption;
    struct Case
    {
        const char *fields;
        QVariantList values;
        db::LocateOptions options;
        const char *expected; // nullptr: not found
    };
    const Case cases[] = {
        {"Mat", {"cd20"}, {}, "cd20"},
        {"Niv;NumClass", {3, 2}, {}, "ef30"},
        {"niv;numclass;sex", {1, 2, "أنثى"}, {}, "ab12"},
        {"Niv", {3.0}, {}, "cd21"},          // a float key against a short field
        {"Niv", {"2"}, {}, "cd20"},          // a text key against a short field
        {"Mat", {"AB12"}, {}, nullptr},      // case-sensitive by default
        {"Mat", {"AB12"}, LocateOption::CaseInsensitive, "ab12"},
        {"Mat", {"cd"}, {}, nullptr},
        {"Mat", {"cd"}, LocateOption::PartialKey, "cd20"},
        {"Nom", {"سع"}, LocateOption::PartialKey, "cd21"},
        {"Mat", {"CD2"}, LocateOption::PartialKey | LocateOption::CaseInsensitive, "cd20"},
        {"Niv;NumClass", {4, 1}, {}, nullptr},
    };
    for (const Case &c : cases) {
        table->locate("Mat", "ab10");
        const bool found = table->locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.expected != nullptr) << c.fields;
        EXPECT_EQ(mat(), c.expected ? c.expected : "ab10") << c.fields;
    }
    EXPECT_THROW(table->locate("Nope", QVariant(1)), db::Error);
}

TEST_F(LocateTest, FindKeyAndFindNearestUseTheCurrentOrder)
{
    table->setIndexFieldNames("Niv;NumClass;Nom");
    EXPECT_TRUE(table->findKey({3, 1}));
    EXPECT_EQ(mat(), "cd21");
    EXPECT_FALSE(table->findKey({2, 2}));
    EXPECT_EQ(mat(), "cd21");

    struct Case
    {
        QVariantList values;
        const char *expected;
    };
    const Case cases[] = {
        {{2}, "cd20"},
        {{2, 5}, "cd21"},          // the next key after (2,5)
        {{1, 1, "أ"}, "ab10"},      // a text prefix as last part
        {{3, 1, "سعا"}, "cd21"},
        {{3, 2, "ي"}, "ef30"},     // past the end: the last row
        {{0}, "ab10"},
    };
    for (const Case &c : cases) {
        table->findNearest(c.values);
        EXPECT_EQ(mat(), c.expected) << c.values.size();
    }
    table->setIndexFieldNames("Nom");
    table->findNearest({"س"});
    EXPECT_EQ(mat(), "cd21");
}

TEST_F(LocateTest, LookupReadsWithoutMoving)
{
    table->locate("Mat", "cd20");
    EXPECT_EQ(table->lookup("Niv;NumClass", {3, 2}, "Nom").toString(), "سعيد");
    EXPECT_EQ(table->lookup("Niv;NumClass", {3, 2}, "Nom;Sex").toList(),
              QVariantList({"سعيد", "ذكر"}));
    EXPECT_TRUE(table->lookup("Niv", {9}, "Nom").isNull());
    EXPECT_EQ(mat(), "cd20");
}

TEST_F(LocateTest, BookmarksReturnToTheRow)
{
    table->locate("Mat", "cd21");
    const db::Bookmark mark = table->bookmark();
    table->first();
    EXPECT_TRUE(table->gotoBookmark(mark));
    EXPECT_EQ(mat(), "cd21");
    // still found after the order changed
    table->setIndexFieldNames("Nom");
    table->first();
    EXPECT_TRUE(table->gotoBookmark(mark));
    EXPECT_EQ(mat(), "cd21");
    table->remove();
    EXPECT_FALSE(table->gotoBookmark(mark));
}

} // namespace
} // namespace dbtest
