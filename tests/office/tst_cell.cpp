/*
 * Checks how spreadsheet values become dates, numbers and text, how a sheet is addressed and read,
 * and how numbers are written for export. The conversion functions are tried first on tables of
 * inputs and expected results, then through Cell, whose error state is followed into Sheet's row
 * and column reading. Failed conversions give an invalid QDate or nullopt, whereas a malformed
 * start reference throws Error. The tests share no fixture; only the last one touches process-wide
 * state, the default locale, and it puts it back.
 */
#include "platform/office/Cell.h"
#include "platform/office/Error.h"
#include "platform/office/ExportTable.h"
#include "platform/office/Sheet.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace office;

// Serial 1 is 1 January 1900, so 59 is 28 February. Serial 60 has no real day, and from 61 on the
// serial runs one ahead of the true day count: 1 March is the 60th day of 1900. A fraction is the
// time of day and is dropped, as in 40252.75. Values below 1 or past 31 December 9999 give an
// invalid date.
TEST(Cell, SerialNumbersFollowThe1900System)
{
    const struct
    {
        double serial;
        QDate expected;
    } cases[] = {
        {1, QDate(1900, 1, 1)},      {59, QDate(1900, 2, 28)},
        {60, QDate()}, // the phantom 29 February 1900
        {61, QDate(1900, 3, 1)},     {40252, QDate(2010, 3, 15)},
        {40252.75, QDate(2010, 3, 15)}, {45658, QDate(2025, 1, 1)},
        {0, QDate()},                {-3, QDate()},
        {2958465, QDate(9999, 12, 31)}, {2958466, QDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dateFromSerial(c.serial), c.expected) << c.serial;
}

// The day comes first, so 05/11 is 5 November. Single digits and outer spaces are accepted; a
// two-digit year, dashes or an impossible day give an invalid date instead of a guess.
TEST(Cell, DateTexts)
{
    EXPECT_EQ(parseDate("05/11/2009"), QDate(2009, 11, 5));
    EXPECT_EQ(parseDate(" 5/1/2009 "), QDate(2009, 1, 5));
    EXPECT_EQ(parseDate("31/02/2009"), QDate());
    EXPECT_EQ(parseDate("2009-11-05"), QDate());
    EXPECT_EQ(parseDate("05/11/09"), QDate());
    EXPECT_EQ(parseDate(""), QDate());
}

// A comma is accepted only as a thousands separator with three digits after it. "12,5" is
// therefore refused, not read as 12.5 or 125. Using nullopt keeps "no number" distinct from a real
// 0.
TEST(Cell, NumberTexts)
{
    const struct
    {
        const char *text;
        std::optional<double> expected;
    } cases[] = {
        {"12.5", 12.5},   {"-2.50", -2.5},     {"1,234.5", 1234.5}, {"1,234,567", 1234567},
        {" 9 ", 9},       {".5", 0.5},         {"12,5", std::nullopt}, {"1,23", std::nullopt},
        {"", std::nullopt}, {"abc", std::nullopt}, {"-", std::nullopt}, {"1.2.3", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// Whole numbers are written in full up to 2^53, because long identity numbers must not turn into
// exponents. Other values are rounded to fewer digits than a double carries, so 0.1 + 0.2 gives
// "0.3" and not 0.30000000000000004. Negative zero loses its sign.
TEST(Cell, NumbersAsText)
{
    const struct
    {
        double number;
        const char *expected;
    } cases[] = {
        {1234567890124, "1234567890124"},
        {1120300420000016, "1120300420000016"}, // a 16-digit national number
        {999999999999999, "999999999999999"},
        {1e15, "1000000000000000"},
        {9007199254740992, "9007199254740992"}, // 2^53, the last one a double holds exactly
        {-1120300420000016, "-1120300420000016"},
        {9, "9"},
        {0, "0"},
        {-0.0, "0"},
        {12.5, "12.5"},
        {-2.25, "-2.25"},
        {0.1 + 0.2, "0.3"},
        {1234567.125, "1234567.125"},
        {18014398509481984, "1.8014398509482e+16"}, // 2^54: its last digits are not stored
    };
    for (const auto &c : cases)
        EXPECT_EQ(Cell::fromNumber(c.number).toString(), c.expected) << c.expected;
}

// Whether a number in that format reads as a date.
TEST(Cell, DateFormats)
{
    // In this table a code is a date exactly when a d or y remains outside literal text. Letters
    // in quotes or brackets, or after a backslash, an underscore or a star, do not count: the D of
    // "_D_A_-" is only spacing and the d of [Red] only a colour. An m alone decides nothing, since
    // it can mean minutes, as in mm:ss.0.
    const struct
    {
        const char *code;
        bool date;
    } cases[] = {
        // dates and times
        {"dd/mm/yyyy", true},
        {"d/m/yy", true},
        {"[$-401]dd/mm/yyyy", true},
        {"[$-1010401]d mmmm yyyy;@", true},
        {"yyyy-mm-dd hh:mm:ss", true},
        {"dddd", true},
        {"DD/MM/YYYY", true},
        {"hh:mm", false},
        {"[h]:mm:ss", false},
        {"mm:ss.0", false},
        {"h:mm AM/PM", false},
        // accounting, as French-locale spreadsheets write it
        {R"(_-* #,##0.00 _D_A_-)", false},
        {R"(_-* #,##0.00 _D_A_-;\-* #,##0.00 _D_A_-;_-* "-"?? _D_A_-;_-@_-)", false},
        {R"(_-* #,##0.00\ "€"_-;\-* #,##0.00\ "€"_-;_-* "-"??\ "€"_-;_-@_-)", false},
        {R"(_(* #,##0.00_);_(* \(#,##0.00\);_(* "-"??_);_(@_))", false},
        // currency with Arabic and French symbols
        {"#,##0.00 [$د.ج.\u200F-1401]", false},
        {R"([$-1401]#,##0.00 "د.ج")", false},
        {R"(#,##0.00 "DA";[Red]-#,##0.00 "DA")", false},
        {R"(#,##0.00 \D\A)", false},
        {R"(#,##0.00\ [$€-40C])", false},
        {"#,##0.00 د.ج", false},
        {"0.00_D", false},
        {"*D0", false},
        // percent, text, plain
        {"0.00%", false},
        {"@", false},
        {"General", false},
        {"0", false},
        {"0.00E+00", false},
        {R"(0 "days")", false},
        {"[Red][<0]-0.00;0.00", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isDateFormat(QString::fromUtf8(c.code)), c.date) << c.code;
    EXPECT_TRUE(isBuiltInDateFormat(14));
    // This one shows a date together with a time and counts as a date; a time alone, as below,
    // does not.
    EXPECT_TRUE(isBuiltInDateFormat(22));
    EXPECT_FALSE(isBuiltInDateFormat(20)); // h:mm
    EXPECT_FALSE(isBuiltInDateFormat(44)); // accounting
    EXPECT_FALSE(isBuiltInDateFormat(0));
}

TEST(Cell, ErrorValuesAreEmptyCellsThatSaySo)
{
    const Cell error = Cell::fromError("#DIV/0!");
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(error.hasError());
    EXPECT_EQ(error.error(), "#DIV/0!");
    EXPECT_EQ(error.toString(), "");
    EXPECT_EQ(error.toNumber(), std::nullopt);
    EXPECT_EQ(error.toDate(), QDate());
    // The error is part of equality: both cells are empty, but they are not interchangeable.
    EXPECT_FALSE(error == Cell());
    EXPECT_FALSE(Cell().hasError());
    EXPECT_FALSE(Cell::fromText("#DIV/0!").hasError());

    // An error in a column read keeps its row, so the import can report it.
    Sheet sheet("s");
    sheet.setCell(1, 0, Cell::fromText("a"));
    sheet.setCell(2, 3, Cell::fromError("#N/A"));
    sheet.setCell(3, 5, Cell::fromText("remark"));
    // Only columns A and D decide whether a row is kept. Row 2 has text in A, row 3 has only the
    // error in D, and row 4 has only a remark in F, so two rows come back.
    const QList<QList<Cell>> rows = sheet.rowsFilledIn("A2", {0, 3});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(cellAt(rows[1], 3).error(), "#N/A");
    // Without the column filter the remark in F is enough to keep row 4, hence three rows.
    EXPECT_EQ(sheet.rows("A2").size(), 3);
    // The column runs down to its last filled cell, and the error in D3 counts as filled: D1, D2,
    // D3.
    EXPECT_EQ(sheet.column("D1").size(), 3);
    EXPECT_TRUE(sheet.rowsFilledIn("A2", {}).isEmpty());
    // Storing an empty cell wipes the error as well, which leaves row 3 with nothing in it, so it
    // is skipped.
    sheet.setCell(2, 3, Cell());
    EXPECT_FALSE(sheet.cell("D3").hasError());
    EXPECT_EQ(sheet.rows("A2").size(), 2);
}

TEST(Cell, ConversionsAsAnImportReadsThem)
{
    EXPECT_EQ(Cell::fromNumber(1234567890124).toString(), "1234567890124");
    EXPECT_EQ(Cell::fromNumber(9).toString(), "9");
    EXPECT_EQ(Cell::fromNumber(12.5).toString(), "12.5");
    EXPECT_EQ(Cell::fromDate(QDate(2010, 3, 15)).toString(), "15/03/2010");
    EXPECT_EQ(Cell::fromText("محمد").toString(), "محمد");
    EXPECT_EQ(Cell().toString(), "");

    EXPECT_EQ(Cell::fromText("05/11/2009").toDate(), QDate(2009, 11, 5));
    // A plain number is read as a date serial without any date format attached. The reverse does
    // not hold: a date cell gives no number, as checked below.
    EXPECT_EQ(Cell::fromNumber(40252).toDate(), QDate(2010, 3, 15));
    EXPECT_EQ(Cell::fromText("خامسة").toDate(), QDate());
    EXPECT_EQ(Cell::fromText("14.25").toNumber(), 14.25);
    EXPECT_EQ(Cell::fromDate(QDate(2010, 1, 1)).toNumber(), std::nullopt);
    EXPECT_EQ(Cell().toNumber(), std::nullopt);
    // Raw accessors do not convert.
    EXPECT_EQ(Cell::fromText("12").number(), 0.0);
    EXPECT_EQ(Cell::fromNumber(12).text(), "");
}

// Rows and columns are zero-based, and letters count in base 26 without a zero: AA is 1 * 26 + 1 =
// 27, index 26. XFD1048576 is the last cell accepted, so the bad list tries one column further
// (XFE1) and one row further (A1048577), and also a digit that is not ASCII.
TEST(Sheet, References)
{
    const struct
    {
        const char *reference;
        int row;
        int column;
    } good[] = {{"A1", 0, 0}, {"D7", 6, 3}, {"z10", 9, 25}, {"AA1", 0, 26}, {"XFD1048576", 1048575, 16383}};
    for (const auto &c : good) {
        // Starting from -1, which no valid cell has, shows that both outputs were written.
        int row = -1;
        int column = -1;
        ASSERT_TRUE(Sheet::parseReference(c.reference, &row, &column)) << c.reference;
        EXPECT_EQ(row, c.row) << c.reference;
        EXPECT_EQ(column, c.column) << c.reference;
        EXPECT_EQ(Sheet::reference(row, column), QString(c.reference).toUpper());
    }
    for (const char *bad : {"", "A", "7", "A0", "1A", "A-1", "XFE1", "A1048577", "A١"}) {
        int row = 0;
        int column = 0;
        EXPECT_FALSE(Sheet::parseReference(QString::fromUtf8(bad), &row, &column)) << bad;
    }
}

TEST(Sheet, RowsFromAStartCellSkipEmptyRows)
{
    Sheet sheet("s");
    sheet.setCell(0, 0, Cell::fromText("header"));
    sheet.setCell(1, 0, Cell::fromText("a"));
    sheet.setCell(1, 2, Cell::fromNumber(3));
    sheet.setCell(3, 1, Cell::fromText("b")); // row 3 empty, row 4 starts one column in
    sheet.setCell(5, 0, Cell::fromText("left of the start only"));

    // Index 0 of each returned row is column B, the start column. Row 2 is kept for its value in
    // C, although B is empty, while row 6 is dropped because its only cell lies left of the start.
    const QList<QList<Cell>> fromB2 = sheet.rows("B2");
    ASSERT_EQ(fromB2.size(), 2);
    EXPECT_TRUE(cellAt(fromB2[0], 0).isEmpty());
    EXPECT_EQ(cellAt(fromB2[0], 1).number(), 3);
    EXPECT_EQ(cellAt(fromB2[1], 0).text(), "b");
    // Asking past the end of a row gives an empty cell, so callers need not check its length.
    EXPECT_TRUE(cellAt(fromB2[1], 5).isEmpty());

    const QList<QList<Cell>> kept = sheet.rows("A2", false);
    ASSERT_EQ(kept.size(), 5); // rows 2..6, empty ones kept
    EXPECT_TRUE(kept[1].isEmpty());
    EXPECT_EQ(cellAt(kept[4], 0).text(), "left of the start only");

    const QList<Cell> column = sheet.column("A2");
    ASSERT_EQ(column.size(), 5); // down to the last filled cell of A, gaps kept
    EXPECT_EQ(column[0].text(), "a");
    EXPECT_TRUE(column[2].isEmpty());
    EXPECT_TRUE(sheet.column("D1").isEmpty());

    // The counts are the last used index plus one: row index 5 gives 6, column index 2 gives 3.
    EXPECT_EQ(sheet.rowCount(), 6);
    EXPECT_EQ(sheet.columnCount(), 3);
    EXPECT_EQ(sheet.cell("C2").number(), 3);
    // A valid reference outside the filled area is just empty; only one that cannot be parsed
    // throws.
    EXPECT_TRUE(sheet.cell("Z99").isEmpty());
    EXPECT_THROW(sheet.cell("2C"), Error);
    EXPECT_THROW(sheet.rows("?"), Error);
}

// The zeros before the point set a minimum width, so 9.5 becomes "09.50"; those after it fix the
// decimals, with rounding (14.256 to "14.26"). An empty format writes the number without padding.
TEST(ExportTable, NumberFormats)
{
    EXPECT_EQ(formatNumber(9.5, "00.00"), "09.50");
    EXPECT_EQ(formatNumber(14.256, "00.00"), "14.26");
    EXPECT_EQ(formatNumber(-2.5, "0.00"), "-2.50");
    EXPECT_EQ(formatNumber(10, "0"), "10");
    EXPECT_EQ(formatNumber(12.5, ""), "12.5");
}

TEST(ExportTable, NumbersKeepTheirPointUnderTheProgramsArabicLocale)
{
    // Holds the current default locale. The change below affects the whole process, so without
    // restoring it later tests would run under the Arabic one.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Algeria));
    // Confirms that this locale does write a comma; otherwise the points expected below would
    // prove nothing.
    EXPECT_EQ(QLocale().toString(12.5, 'f', 2), "12,50");
    EXPECT_EQ(formatNumber(12.5, "00.00"), "12.50");
    EXPECT_EQ(formatNumber(-2.5, "0.00"), "-2.50");
    EXPECT_EQ(formatNumber(12.5, ""), "12.5");
    QLocale::setDefault(before);
}
