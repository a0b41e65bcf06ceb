/*
 * Checks how a table finds rows: locate and findKey move the cursor and report a hit, findNearest
 * settles on the closest row, lookup reads a value without moving, and bookmarks return to a row.
 * The tests share five pupils and one open table, made anew for each test. Expected rows depend on
 * the table's current order, by Mat until a test sets another, because the first match in that
 * order wins. Two tests repeat their searches to show that indexed answers agree with a scan and
 * follow changes of the rows.
 */
#include "tests/db/Fixture.h"

#include <QDate>

#include <functional>

namespace dbtest {
namespace {

// Five pupils whose Mat order is also the order they are added in. Niv 3 and NumClass 1 and 2
// occur more than once, so a search on them has to pick the first match.
class LocateTest : public DbTest
{
protected:
    void SetUp() override
    {
        // The base part makes the database that the rows and the table need.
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
        // The table holds a plain pointer to the database, so it goes before the base class
        // releases school.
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
    // Where several rows match, the Mat order decides: Niv 3 fits cd21 and ef30, so cd21 is
    // expected.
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
        // Starting from ab10 each time shows that a failed locate leaves the cursor where it was.
        table->locate("Mat", "ab10");
        const bool found = table->locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.expected != nullptr) << c.fields;
        EXPECT_EQ(mat(), c.expected ? c.expected : "ab10") << c.fields;
    }
    // An unknown field is an error, not a plain "not found".
    EXPECT_THROW(table->locate("Nope", QVariant(1)), db::Error);
}

TEST_F(LocateTest, FindKeyAndFindNearestUseTheCurrentOrder)
{
    // The order is now ab10 (1,1), ab12 (1,2), cd20 (2,1), cd21 (3,1), ef30 (3,2). A key may give
    // only the leading fields, as the searches below do.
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
    // The first row not below the key is expected. For (2,5), cd20 at (2,1) is below it, so the
    // answer is cd21 at (3,1); 0 is below every Niv and gives the first row.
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
    // The cursor is put on cd20, which none of the lookups below match, so a lookup that moved it
    // would show in the last check.
    table->locate("Mat", "cd20");
    // One result field gives a plain value, several give a list in the order asked, and no match
    // gives a null variant.
    EXPECT_EQ(table->lookup("Niv;NumClass", {3, 2}, "Nom").toString(), "سعيد");
    EXPECT_EQ(table->lookup("Niv;NumClass", {3, 2}, "Nom;Sex").toList(),
              QVariantList({"سعيد", "ذكر"}));
    EXPECT_TRUE(table->lookup("Niv", {9}, "Nom").isNull());
    EXPECT_EQ(mat(), "cd20");
}

// Searches after the first go through an index: each case is asked several times and must
// give what a scan gives, across types, empties and duplicates.
TEST_F(LocateTest, RepeatedSearchesFindWhatAScanFinds)
{
    addEleve("007", "رقم", 4, 1, {}, 0, "2023-09-15");
    addEleve("7", "رقم آخر", 4, 2, {}, 0);
    // The two rows were added through the database, so the open table has to read again to see
    // them. They sort before ab10, which makes 007 and 7 the first matches of many cases.
    table->refresh();
    struct Case
    {
        const char *fields;
        QVariantList values;
        const char *expected; // Mat of the first matching row, "" for none
    };
    const Case cases[] = {
        {"Mat", {"ab12"}, "ab12"},
        {"Mat", {"AB12"}, ""},
        {"Mat", {"007"}, "007"},
        {"Mat", {"7"}, "7"},
        {"Mat", {7}, "007"}, // a number against texts: "007" is 7 and comes first
        {"Mat", {7.0}, "007"},
        {"Mat", {8}, ""},
        {"Niv", {3}, "cd21"},
        {"Niv", {3.0}, "cd21"},
        {"Niv", {"3"}, "cd21"},
        {"Niv", {"x"}, ""},
        {"Niv", {2.5}, ""},
        {"NumClass", {2}, "7"},
        {"niv;NumClass", {3, 2}, "ef30"},
        {"Niv;NumClass", {3.0, "2"}, "ef30"},
        {"Niv;NumClass", {3, 3}, ""},
        {"Sex", {QVariant()}, "007"},
        {"Sex", {""}, "007"},
        {"Sex", {"أنثى"}, "ab12"},
        {"Moy", {0}, "007"},
        {"Moy", {-0.0}, "007"},
        {"Moy", {QVariant()}, "ab10"}, // empty is not 0
        {"Nom", {"أحمد"}, "ab10"},
        {"Nom", {"احمد"}, ""}, // equal in the collation's order only, not the same text
        {"DateEntree", {QDate(2023, 9, 15)}, "007"},
    };
    // The rounds repeat the whole list, so a key is asked again only after searches on other
    // fields and value types.
    for (int round = 0; round < 3; ++round) {
        for (const Case &c : cases) {
            // A lookup without a match is a null variant whose text is empty, so one comparison
            // serves hits and misses.
            const QString expected = QString::fromUtf8(c.expected);
            EXPECT_EQ(table->lookup(c.fields, c.values, "Mat").toString(), expected)
                << c.fields << " " << c.values.value(0).toString().toStdString();
            // locate moves the cursor, so each case starts from the first row and not from the
            // previous hit.
            table->first();
            EXPECT_EQ(table->locate(c.fields, c.values), !expected.isEmpty()) << c.fields;
            if (!expected.isEmpty()) {
                EXPECT_EQ(mat(), expected) << c.fields;
            }
        }
        // A bad name throws in the result fields as well as in the key fields, in later rounds
        // too.
        EXPECT_THROW(table->lookup("Mat", {"ab12"}, "Nom;Nope"), db::Error);
        EXPECT_THROW(table->lookup("Nope", {"ab12"}, "Nom"), db::Error);
    }
    // the first match is the first in the order of now
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(table->lookup("Sex", {"أنثى"}, "Mat").toString(), "ab12");
    // Of the two girls, cd21 has NumClass 1 and ab12 has 2, so cd21 now comes first. Within
    // NumClass 2 the lowest Niv is ab12's.
    table->setIndexFieldNames("NumClass;Niv");
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(table->lookup("Sex", {"أنثى"}, "Mat").toString(), "cd21");
    // so with a number key
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(table->lookup("NumClass", {2}, "Mat").toString(), "ab12");
    table->setIndexFieldNames("Mat");
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(table->lookup("NumClass", {2}, "Mat").toString(), "7");
}

// Whatever changes the rows of the lookup dataset is seen by the next search.
TEST_F(LocateTest, SearchesFollowChangesOfTheRows)
{
    db::Table &t = *table;
    auto nom = [&](const QVariant &mat) { return t.lookup("Mat", {mat}, "Nom").toString(); };
    struct Step
    {
        const char *what;
        std::function<void()> change;
        const char *mat;
        const char *expected;
    };
    // The steps run in this order on one table and build on each other. For example gh40 is
    // appended without a Niv, is hidden while the filter is Niv=1, and is found again once
    // filtering is off.
    const Step steps[] = {
        {"post an edit", [&] {
             t.locate("Mat", "cd20");
             // No edit() is called; assigning the field is enough for post to store the change.
             t.field("Nom").setAsString("جديد");
             t.post();
         }, "cd20", "جديد"},
        {"post a new key", [&] {
             t.locate("Mat", "cd21");
             t.field("Mat").setAsString("zz99");
             t.post();
         }, "cd21", ""},
        {"the new key", [] {}, "zz99", "سعاد"},
        {"append", [&] {
             t.append();
             t.field("Mat").setAsString("gh40");
             t.field("Nom").setAsString("مضاف");
             t.post();
         }, "gh40", "مضاف"},
        {"delete", [&] {
             t.locate("Mat", "ab10");
             t.remove();
         }, "ab10", ""},
        {"filter", [&] {
             t.setFilter("Niv<>1");
             t.setFiltered(true);
         }, "ab12", ""},
        {"filter changed", [&] { t.setFilter("Niv=1"); }, "ab12", "أحلام"},
        {"filter off", [&] { t.setFiltered(false); }, "gh40", "مضاف"},
        {"written elsewhere, refreshed", [&] {
             school->execSql("UPDATE Eleves SET Nom = 'من الخارج' WHERE Mat = 'ef30'");
             t.refresh();
         }, "ef30", "من الخارج"},
        {"closed and opened", [&] {
             school->execSql("DELETE FROM Eleves WHERE Mat = 'ef30'");
             t.close();
             t.open();
         }, "ef30", ""},
    };
    for (const Step &s : steps) {
        // searches before the change, so an index is there to go stale
        nom("ab12");
        nom("ef30");
        // The step's own key is asked too, so for gh40 and zz99 a miss comes before the hit.
        nom(s.mat);
        s.change();
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(nom(QString::fromUtf8(s.mat)), QString::fromUtf8(s.expected)) << s.what;
    }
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
    // Moving away first means that gotoBookmark has to bring the cursor back itself.
    table->first();
    EXPECT_TRUE(table->gotoBookmark(mark));
    EXPECT_EQ(mat(), "cd21");
    table->remove();
    // The bookmark of a deleted row gives false and does not throw.
    EXPECT_FALSE(table->gotoBookmark(mark));
}

} // namespace
} // namespace dbtest
