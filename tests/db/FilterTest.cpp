#include "tests/db/Fixture.h"

namespace dbtest {
namespace {

class FilterTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        addEleve("E1", "أحمد", 1, 1, "ذكر", 12.5, "2023-09-15", "نعم", true);
        addEleve("E2", "بشير", 1, 2, "أنثى", 9, "2023-10-05", {}, false);
        addEleve("E3", "سليم", 2, 1, "ذكر", {}, {}, "لا", {});
        addEleve("E4", "دنيا", 3, 1, {}, 0, "2023-10-01", {}, true);
        addEleve("E5", "عمر", 4, 2, "ذكر", 15, "2024-01-10", "نعم", {});
    }

    QStringList filtered(const QString &filter)
    {
        db::Table t(school.get(), "Eleves");
        t.setFilter(filter);
        t.setFiltered(true);
        t.open();
        const QStringList mats = column(t, "Mat");
        EXPECT_EQ(t.recordCount(), mats.size());
        return mats;
    }
};

TEST_F(FilterTest, EveryShapeSelectsTheRightRows)
{
    struct Case
    {
        const char *filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"Niv=1", {"E1", "E2"}},
        {"niv<>1", {"E3", "E4", "E5"}},
        {"NIV<4", {"E1", "E2", "E3", "E4"}},
        {"Niv>=3", {"E4", "E5"}},
        {"Niv>1", {"E3", "E4", "E5"}},
        {"Niv<=2", {"E1", "E2", "E3"}},
        {"Niv=1 and NumClass=2", {"E2"}},
        {"Niv=1and NumClass=2", {"E2"}},
        {"niv=1 AND numclass=1", {"E1"}},
        {"Niv>=1  and Niv<=2", {"E1", "E2", "E3"}},
        {"Sex='ذكر'", {"E1", "E3", "E5"}},
        // an empty field passes <> and <, fails = > >=
        {"Sex<>'أنثى'", {"E1", "E3", "E4", "E5"}},
        {"Bourse<>'لا'", {"E1", "E2", "E4", "E5"}},
        {"Bourse='نعم'", {"E1", "E5"}},
        {"Bourse=''", {"E2", "E4"}},
        {"Bourse<>''", {"E1", "E3", "E5"}},
        {"Moy>=10", {"E1", "E5"}},
        {"Moy<10", {"E2", "E3", "E4"}},
        {"Moy=0", {"E4"}},
        {"Moy>=9.5", {"E1", "E5"}},
        {"Moy>0", {"E1", "E2", "E5"}},
        {"DateEntree<'01/10/2023'", {"E1", "E3"}},
        {"DateEntree>='01/10/2023'", {"E2", "E4", "E5"}},
        {"DateEntree>='01/10/2023' and DateEntree<'31/12/2023'", {"E2", "E4"}},
        {"Pauvre='True'", {"E1", "E4"}},
        {"Pauvre='False'", {"E2"}},
        {"NumClass='2'", {"E2", "E5"}},
        {"Niv='1'", {"E1", "E2"}},
        {"Niv=1 or Niv=4", {"E1", "E2", "E5"}},
        // and binds tighter than or
        {"Niv=1 and NumClass=2 or Niv=4", {"E2", "E5"}},
        {"Niv=4 or Niv=1 and NumClass=2", {"E2", "E5"}},
        {"Niv=4 Or niv=2", {"E3", "E5"}},
        {"Sex='ذكر' and Niv<>1", {"E3", "E5"}},
        {"Sex='ذكر' and Bourse<>'نعم'", {"E3"}},
        {"", {"E1", "E2", "E3", "E4", "E5"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(filtered(QString::fromUtf8(c.filter)), c.expected) << c.filter;
}

TEST_F(FilterTest, MalformedFiltersAreRefused)
{
    const char *malformed[] = {"Niv=",          "Niv 1",          "=1",
                               "Niv=1 and",     "(Niv=1)",        "Niv=1 or or Niv=2",
                               "Sex='ذكر",      "Niv==1",         "Niv=1 Niv=2",
                               "Niv=1 && Niv=2"};
    for (const char *text : malformed) {
        db::Table t(school.get(), "Eleves");
        EXPECT_THROW(t.setFilter(QString::fromUtf8(text)), db::Error) << text;
    }
    // known only against the fields: refused when the filter is bound
    const char *wrongValues[] = {"Nope=1", "DateEntree<'31/02/2023'", "Pauvre='peut-être'",
                                 "Niv='abc'"};
    for (const char *text : wrongValues) {
        db::Table t(school.get(), "Eleves");
        t.setFilter(QString::fromUtf8(text));
        t.setFiltered(true);
        EXPECT_THROW(t.open(), db::Error) << text;
        EXPECT_FALSE(t.isActive()) << text;
    }
}

TEST_F(FilterTest, ARefusedFilterLeavesTheRowSetAsItWas)
{
    db::Table t(school.get(), "Eleves");
    t.setFilter("Niv=1");
    t.setFiltered(true);
    t.open();
    ASSERT_EQ(t.recordCount(), 2);
    EXPECT_THROW(t.setFilter("Niv="), db::Error);
    EXPECT_THROW(t.setFilter("Nope=2"), db::Error);
    EXPECT_EQ(t.filter(), "Niv=1");
    EXPECT_EQ(t.recordCount(), 2);
}

TEST_F(FilterTest, ChangingTheFilterOfAnOpenTableRereadsIt)
{
    db::Table t(school.get(), "Eleves");
    t.open();
    t.setFilter("Niv=1");
    EXPECT_EQ(t.recordCount(), 5); // not filtered yet
    t.setFiltered(true);
    EXPECT_EQ(t.recordCount(), 2);
    t.setFilter("Sex='ذكر'");
    EXPECT_EQ(column(t, "Mat"), QStringList({"E1", "E3", "E5"}));
    t.setFiltered(false);
    EXPECT_EQ(t.recordCount(), 5);
}

TEST_F(FilterTest, OnFilterRecordHidesRowsAfterTheText)
{
    db::Table t(school.get(), "Eleves");
    t.setFilter("Niv<4");
    t.onFilterRecord = [](db::Dataset &ds, bool &accept) {
        accept = ds.field("NumClass").asInteger() == 1;
    };
    t.setFiltered(true);
    t.open();
    EXPECT_EQ(column(t, "Mat"), QStringList({"E1", "E3", "E4"}));
}

TEST_F(FilterTest, AWalkThatMovesRowsOutOfTheFilterGoesOnWithoutNext)
{
    db::Table t(school.get(), "Eleves");
    t.setFilter("Niv=1");
    t.setFiltered(true);
    t.open();
    int posts = 0;
    while (!t.eof() && posts < 10) {
        t.edit();
        t.field("Niv").setAsInteger(7);
        t.post();
        ++posts;
    }
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_EQ(school->scalar("SELECT count(*) FROM Eleves WHERE Niv = 7").toInt(), 2);
}

} // namespace
} // namespace dbtest
