// A forward read gives each cell as a query dataset over the same text does, in the same order,
// with its parameters bound, and stays at its end once there.
#include "tests/db/Fixture.h"

#include "platform/db/Rows.h"

namespace dbtest {
namespace {

class RowsTest : public DbTest
{
};

TEST_F(RowsTest, CellsAreTheQueryDatasetsValues)
{
    addEleve("E1", "أحمد", 1, 1, "ذكر", 12.5, QDate(2024, 9, 15), "نعم", true);
    addEleve("E2", "بشير", 1, 2, "أنثى");
    // stored in another class than the column's: read in the column's storage form
    school->execSql("INSERT INTO Eleves (Mat, Niv, NumClass, Moy, Nom, Pauvre)"
                    " VALUES (7, 2.0, '3', 9, 15, 2)");
    school->execSql("INSERT INTO Eleves (Mat, Niv, Moy) VALUES ('E4', 'x', 'abc')");
    const QString sql = "SELECT E.*, Niv * 2 AS Twice FROM \"eleves.db\" E"
                        " WHERE Mat <> :skip ORDER BY Mat";
    db::Query query(school.get(), sql);
    query.setParam("skip", "E2");
    query.open();
    db::Rows rows(*school, sql, {{"SKIP", "E2"}});
    ASSERT_EQ(rows.columnCount(), query.fieldCount());
    EXPECT_EQ(rows.columnIndex("twice"), rows.columnCount() - 1);
    EXPECT_EQ(rows.columnIndex("Nothing"), -1);
    int read = 0;
    for (query.first(); !query.eof(); query.next(), ++read) {
        ASSERT_TRUE(rows.next());
        for (int c = 0; c < rows.columnCount(); ++c) {
            const QVariant expected = query.field(c).value();
            const QVariant got = rows.value(c);
            EXPECT_EQ(got.metaType(), expected.metaType()) << query.field(c).name().toStdString();
            EXPECT_EQ(got, expected) << query.field(c).name().toStdString();
        }
        EXPECT_FALSE(rows.value(-1).isValid());
    }
    EXPECT_EQ(read, 3);
    EXPECT_FALSE(rows.next());
    EXPECT_FALSE(rows.next()); // not read again from the start
}

} // namespace
} // namespace dbtest
