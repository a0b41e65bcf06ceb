/*
 * Checks that db::filterLiteral turns any text into a quoted value that can be joined to "Mat=".
 * One test compares the literal itself, the other opens a filtered table and compares the codes it
 * yields.
 */
#include "tests/db/Fixture.h"

#include "platform/db/FilterLiteral.h"

namespace dbtest {
namespace {

class FilterLiteralTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        addEleve("24/0001", "أحمد", 1, 1, "ذكر", 12.5, "2023-09-15", "نعم", true);
        addEleve("24'0002", "بشير", 1, 2, "أنثى", 9, "2023-10-05", {}, false);
        addEleve("24/0003", "سليم", 2, 1, "ذكر", {}, {}, "لا", {});
    }

    QStringList matching(const QString &code)
    {
        db::Table t(school.get(), "Eleves");
        t.setFilter("Mat=" + db::filterLiteral(code));
        t.setFiltered(true);
        t.open();
        return column(t, "Mat");
    }
};

TEST_F(FilterLiteralTest, QuotesAreDoubledInsideTheLiteral)
{
    EXPECT_EQ(db::filterLiteral("24/0001"), "'24/0001'");
    EXPECT_EQ(db::filterLiteral(""), "''");
    EXPECT_EQ(db::filterLiteral("a'b''c"), "'a''b''''c'");
}

TEST_F(FilterLiteralTest, AStoredOrTypedCodeSelectsExactlyItsRow)
{
    EXPECT_EQ(matching("24/0001"), QStringList{"24/0001"});
    // a code holding a quote is a value like any other
    EXPECT_EQ(matching("24'0002"), QStringList{"24'0002"});
    // a text that would widen a spliced filter matches nothing
    EXPECT_EQ(matching("x' or Mat<>'"), QStringList{});
    // The lone quote becomes '''', a value of one quote, and the empty code becomes ''. Both are
    // well-formed filters, so the table opens and finds no row, as every stored Mat is longer.
    EXPECT_EQ(matching("'"), QStringList{});
    EXPECT_EQ(matching(""), QStringList{});
}

} // namespace
} // namespace dbtest
