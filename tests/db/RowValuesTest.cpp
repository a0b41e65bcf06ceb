// Rows read again (a detail following its master, a refresh, a re-open) read into the room of
// the rows they replace: each row shows its own values only, whatever the rows before held.
#include "tests/db/Fixture.h"

#include <QMetaType>

namespace dbtest {
namespace {

using db::FieldType;

class RowValuesTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        for (const char *mat : {"E1", "E2", "E3", "E4", "E5"})
            addEleve(mat, mat, 1, 1, "ذكر");
        db::TableDef cells;
        cells.name = "Cells";
        cells.fields = {{"Mat", FieldType::Alpha, 10},   {"Num", FieldType::Short, 0},
                        {"Txt", FieldType::Alpha, 60},   {"Mark", FieldType::Number, 0},
                        {"Done", FieldType::Logical, 0}};
        db::IndexDef pk;
        pk.primary = true;
        pk.fields = {"Mat", "Num"};
        cells.indexes = {pk};
        school->createTable(cells);
        // E1 fills every column; E2 has NULLs where E1 had values; E3 stores texts in number
        // columns and numbers in a text column; E4 has no rows; E5 a text too long to share
        school->execSql("INSERT INTO Cells VALUES "
                        "('E1', 1, 'abc', 12.5, 1), ('E1', 2, 'abc', 14, 0), "
                        "('E2', 1, NULL, NULL, NULL), ('E2', 2, 'abc', NULL, NULL), "
                        "('E3', 1, 12, 'abs', 'x'), ('E3', 2, 7.25, '9', NULL), "
                        "('E5', 1, '" + QString(55, QChar(0x0639)) + "', 3, 1)");

        // a wider detail on the same link, read at each move too: rows of another width
        db::TableDef wide;
        wide.name = "Wide";
        wide.fields = {{"Mat", FieldType::Alpha, 10}, {"A", FieldType::Alpha, 5},
                       {"B", FieldType::Short, 0},    {"C", FieldType::Number, 0},
                       {"D", FieldType::Alpha, 5},    {"E", FieldType::Short, 0},
                       {"F", FieldType::Number, 0},   {"G", FieldType::Alpha, 5}};
        school->createTable(wide);
        school->execSql("INSERT INTO Wide VALUES "
                        "('E1', 'a', 1, 1.5, 'd', 2, 2.5, 'g'), "
                        "('E2', NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
                        "('E4', 'w', 4, 4.5, NULL, 5, NULL, 'z')");
    }

    // Every field of every row: "type:value" or "-" for NULL, fields by ',' and rows by '|'.
    static QString rows(db::Dataset &ds)
    {
        QStringList all;
        for (ds.first(); !ds.eof(); ds.next()) {
            QStringList row;
            for (int i = 0; i < ds.fieldCount(); ++i) {
                const QVariant v = ds.field(i).value();
                row << (v.isNull() ? QStringLiteral("-")
                                   : QString::fromLatin1(v.metaType().name()) + ":"
                                         + v.toString());
            }
            all << row.join(',');
        }
        return all.join('|');
    }
};

const QString longText = QString(55, QChar(0x0639));

// What each pupil's rows hold, as the file holds them.
QString cellsOf(const QString &mat)
{
    if (mat == "E1")
        return "QString:E1,qlonglong:1,QString:abc,double:12.5,bool:true|"
               "QString:E1,qlonglong:2,QString:abc,double:14,bool:false";
    if (mat == "E2")
        return "QString:E2,qlonglong:1,-,-,-|QString:E2,qlonglong:2,QString:abc,-,-";
    if (mat == "E3")
        return "QString:E3,qlonglong:1,QString:12,QString:abs,bool:false|"
               "QString:E3,qlonglong:2,QString:7.25,double:9,-";
    if (mat == "E5")
        return "QString:E5,qlonglong:1,QString:" + longText + ",double:3,bool:true";
    return {};
}

QString wideOf(const QString &mat)
{
    if (mat == "E1")
        return "QString:E1,QString:a,qlonglong:1,double:1.5,QString:d,qlonglong:2,double:2.5,"
               "QString:g";
    if (mat == "E2")
        return "QString:E2,-,-,-,-,-,-,-";
    if (mat == "E4")
        return "QString:E4,QString:w,qlonglong:4,double:4.5,-,qlonglong:5,-,QString:z";
    return {};
}

// The master walked forwards, backwards, by jumps and again: the rows read ahead, read again and
// served in another order each show their pupil's values, in both details of two widths.
TEST_F(RowValuesTest, EachMasterMoveShowsOnlyTheRowsOfItsPupil)
{
    db::Table eleves(school.get(), "Eleves");
    db::DataSource source(&eleves);
    db::Table cells(school.get(), "Cells");
    db::Table wide(school.get(), "Wide");
    eleves.setIndexFieldNames("Mat");
    cells.setIndexFieldNames("Mat;Num");
    cells.setMasterSource(&source, "Mat");
    wide.setIndexFieldNames("Mat");
    wide.setMasterSource(&source, "Mat");
    eleves.open();
    cells.open();
    wide.open();
    const auto check = [&](const char *how) {
        const QString mat = eleves.field("Mat").asString();
        EXPECT_EQ(rows(cells), cellsOf(mat)) << how << " " << mat.toStdString();
        EXPECT_EQ(rows(wide), wideOf(mat)) << how << " " << mat.toStdString();
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (eleves.first(); !eleves.eof(); eleves.next())
            check("forwards");
        for (eleves.last(); !eleves.bof(); eleves.prior())
            check("backwards");
    }
    for (int recNo : {3, 1, 5, 2, 4, 4, 1, 3}) {
        eleves.setRecNo(recNo);
        check("jump");
    }
    // refreshed in place, the rows replaced by rows of the same width
    eleves.setRecNo(2);
    cells.refresh();
    EXPECT_EQ(rows(cells), cellsOf("E2"));
}

// Values a caller copied out of rows, a grid's texts and a lookup's result stay what they
// were read as once the rows they came from are read again.
TEST_F(RowValuesTest, ValuesKeptByACallerOutliveTheRowsTheyCameFrom)
{
    db::Table eleves(school.get(), "Eleves");
    db::DataSource source(&eleves);
    db::Table cells(school.get(), "Cells");
    eleves.setIndexFieldNames("Mat");
    cells.setIndexFieldNames("Mat;Num");
    cells.setMasterSource(&source, "Mat");
    eleves.open();
    cells.open();

    // a lookup into the detail: its rows are replaced by each master move
    db::Table probe(school.get(), "Eleves");
    db::Field &firstTxt =
        probe.addLookupField("FirstTxt", FieldType::Alpha, 60, &cells, "Mat", "Mat", "Txt");
    probe.setIndexFieldNames("Mat");
    probe.open();

    eleves.first(); // E1
    const QVariant txt = cells.field("Txt").value();
    const QString text = cells.field("Txt").asString();
    const QVariant mark = cells.field("Mark").value();
    const QString grid = cells.rowDisplayText(1, cells.fieldIndex("Txt"));
    ASSERT_TRUE(probe.locate("Mat", "E1"));
    EXPECT_EQ(firstTxt.asString(), "abc");

    for (eleves.first(); !eleves.eof(); eleves.next())
        cells.first(); // every pupil's rows read over E1's
    cells.refresh();

    EXPECT_EQ(txt, QVariant(QStringLiteral("abc")));
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(mark, QVariant(12.5));
    EXPECT_EQ(grid, "abc");
    // E5 is current now: the lookup, read again on E1, finds only E5's row
    probe.next();
    probe.prior();
    EXPECT_EQ(probe.field("Mat").asString(), "E1");
    EXPECT_TRUE(firstTxt.isNull());
    ASSERT_TRUE(probe.locate("Mat", "E5"));
    EXPECT_EQ(firstTxt.asString(), longText);
}

// A re-read after the table gained a column, or after it was made again narrower, reads rows of
// the new width with no value of the old rows in them.
TEST_F(RowValuesTest, ARereadAfterTheLayoutChangedReadsTheNewColumnsOnly)
{
    db::Table cells(school.get(), "Cells");
    cells.setIndexFieldNames("Mat;Num");
    cells.open();
    const QString before = rows(cells);
    ASSERT_EQ(cells.fieldCount(), 5);
    cells.close();

    school->execSql("ALTER TABLE Cells ADD Extra CHAR(5)");
    school->execSql("UPDATE Cells SET Extra = 'x' WHERE Mat = 'E2' AND Num = 2");
    cells.open();
    ASSERT_EQ(cells.fieldCount(), 6);
    QStringList wider;
    for (const QString &row : before.split('|'))
        wider << row + (row.startsWith("QString:E2,qlonglong:2,") ? ",QString:x" : ",-");
    EXPECT_EQ(rows(cells), wider.join('|'));
    cells.close();

    // a column renamed, the layout otherwise the same: read under its new name only
    school->execSql("ALTER TABLE Cells RENAME COLUMN Txt TO Obs");
    cells.open();
    EXPECT_EQ(cells.findField("Txt"), nullptr);
    ASSERT_NE(cells.findField("Obs"), nullptr);
    EXPECT_EQ(column(cells, "Obs").join('|'), "abc|abc||abc|12|7.25|" + longText);
    cells.close();

    // made again with two columns only
    school->execSql("DROP TABLE Cells");
    db::TableDef narrow;
    narrow.name = "Cells";
    narrow.fields = {{"Mat", FieldType::Alpha, 10}, {"Num", FieldType::Short, 0}};
    school->createTable(narrow);
    school->execSql("INSERT INTO Cells VALUES ('E9', NULL), ('E8', 3)");
    cells.open();
    ASSERT_EQ(cells.fieldCount(), 2);
    EXPECT_EQ(rows(cells), "QString:E8,qlonglong:3|QString:E9,-");
}

} // namespace
} // namespace dbtest
