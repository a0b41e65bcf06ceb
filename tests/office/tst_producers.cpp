// Workbooks written by other producers than our own fixtures' (see fixtures/README.md):
// LibreOffice saving as .xls and .xlsx, Spreadsheet::WriteExcel (.xls) and openpyxl (.xlsx).
#include "platform/office/Error.h"
#include "platform/office/Workbook.h"

#include "tests/support/WorkDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace office;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(OFFICE_FIXTURES "/") + name;
}

// National numbers of 16 digits stored as number cells keep every digit.
TEST(Producers, LongWholeNumbersReadWithAllTheirDigits)
{
    const struct
    {
        const char *file;
        const char *cell;
        const char *expected;
    } cases[] = {
        {"grades-libreoffice.xls", "A2", "1120300420000016"},
        {"grades-libreoffice.xls", "A5", "9007199254740992"},
        {"grades-writeexcel.xls", "A2", "1120300420000016"},
        {"grades-writeexcel.xls", "A3", "1120300420000017"},
        {"formats-openpyxl.xlsx", "A2", "1120300420000016"},
        {"formats-openpyxl.xlsx", "A5", "9007199254740992"},
    };
    for (const auto &c : cases) {
        const Workbook book = Workbook::read(fixture(c.file));
        const Sheet &sheet = QString(c.file).startsWith("formats") ? book.sheet("Pupils")
                                                                   : book.firstSheet();
        const Cell cell = sheet.cell(c.cell);
        EXPECT_EQ(cell.type(), Cell::Type::Number) << c.file << " " << c.cell;
        EXPECT_EQ(cell.toString(), c.expected) << c.file << " " << c.cell;
    }
}

// A grade sheet whose average, decision, pass flag, error and date columns are formulas.
class FormulaResults : public ::testing::TestWithParam<const char *>
{
protected:
    Workbook workbook = Workbook::read(fixture(GetParam()));
    const Sheet &sheet = workbook.firstSheet();
    bool libreOffice = QString(GetParam()).contains("libreoffice");
    bool libreOfficeXls = libreOffice && QString(GetParam()).endsWith(".xls");
};

TEST_P(FormulaResults, CachedValuesOfEveryKind)
{
    EXPECT_EQ(sheet.cell("F2").type(), Cell::Type::Number);
    EXPECT_EQ(sheet.cell("F2").number(), 14.25);
    EXPECT_EQ(sheet.cell("F3").toString(), "7.75");
    if (libreOfficeXls) {
        // LibreOffice writes a text result to .xls as the number 0, with no text after it:
        // the file holds nothing else to read.
        EXPECT_EQ(sheet.cell("G2").type(), Cell::Type::Number);
        EXPECT_EQ(sheet.cell("G2").number(), 0);
    } else {
        EXPECT_EQ(sheet.cell("G2").text(), libreOffice ? "مقبول" : "admis");
        EXPECT_EQ(sheet.cell("G3").text(), libreOffice ? "راسب" : "ajourne");
    }
    EXPECT_EQ(sheet.cell("H2").text(), "True");
    EXPECT_EQ(sheet.cell("H3").text(), "False");
    EXPECT_EQ(sheet.cell("J2").type(), Cell::Type::Date);
    EXPECT_EQ(sheet.cell("J2").date(), QDate(2010, 3, 15));

    // An error result is no value, and says so.
    const Cell error = sheet.cell("I2");
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(error.error(), "#DIV/0!");
    EXPECT_EQ(error.toString(), "");
    EXPECT_EQ(error.toNumber(), std::nullopt);
    EXPECT_FALSE(sheet.cell("F2").hasError());
    // The marks typed in the accounting format stay numbers.
    EXPECT_EQ(sheet.cell("C2").type(), Cell::Type::Number);
    EXPECT_EQ(sheet.cell("E2").number(), 15.5);
    EXPECT_EQ(sheet.cell("B3").text(), "سارة");

    if (libreOffice) {
        EXPECT_EQ(sheet.cell("I3").error(), "#N/A");
        if (!libreOfficeXls) {
            EXPECT_EQ(sheet.cell("K2").text(), QString(5000, QChar(0x0628)));
        }
        EXPECT_TRUE(sheet.cell("J3").isEmpty()); // an empty text result
        EXPECT_FALSE(sheet.cell("J3").hasError());
    }
}

TEST_P(FormulaResults, RowsFilledOnlyInOtherColumnsAreSkipped)
{
    // Row 4 holds only a remark in L, which a grade import does not read.
    const QList<QList<Cell>> all = sheet.rows("A2");
    ASSERT_EQ(all.size(), libreOffice ? 4 : 3);
    EXPECT_TRUE(cellAt(all[2], 0).isEmpty());

    const QList<QList<Cell>> read = sheet.rowsFilledIn("A2", {0, 1, 2, 3, 4, 5});
    ASSERT_EQ(read.size(), libreOffice ? 3 : 2);
    EXPECT_EQ(cellAt(read[1], 1).text(), "سارة");
    if (libreOffice) {
        EXPECT_EQ(cellAt(read[2], 1).text(), "ليلى");
    }
    // A row is kept when any column read is filled, here only the name.
    EXPECT_EQ(sheet.rowsFilledIn("A2", {1}).size(), libreOffice ? 3 : 2);
    EXPECT_EQ(sheet.rowsFilledIn("A2", {11}).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, FormulaResults,
                         ::testing::Values("grades-libreoffice.xls", "grades-libreoffice.xlsx",
                                           "grades-writeexcel.xls"));

// Column A names the format of the value in B: 8, or 12:00 for the times, or 15/03/2010.
class NumberFormats : public ::testing::TestWithParam<const char *>
{
};

TEST_P(NumberFormats, OnlyDateFormatsMakeDates)
{
    const Workbook book = Workbook::read(fixture(GetParam()));
    const Sheet &sheet = book.sheet("Formats");
    const QList<QList<Cell>> rows = sheet.rows("A2");
    ASSERT_EQ(rows.size(), 15);
    for (const QList<Cell> &row : rows) {
        const QString name = cellAt(row, 0).text();
        const Cell value = cellAt(row, 1);
        if (name.startsWith("date")) {
            EXPECT_EQ(value.type(), Cell::Type::Date) << qPrintable(name);
            EXPECT_EQ(value.date(), QDate(2010, 3, 15)) << qPrintable(name);
        } else if (name == "time" || name == "duration") {
            EXPECT_EQ(value.toNumber(), 0.5) << qPrintable(name);
        } else {
            EXPECT_EQ(value.type(), Cell::Type::Number) << qPrintable(name);
            EXPECT_EQ(value.toNumber(), 8.0) << qPrintable(name);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, NumberFormats,
                         ::testing::Values("formats-openpyxl.xlsx", "formats-libreoffice.xlsx",
                                           "formats-libreoffice.xls"));

TEST(Producers, PupilRowFilledOnlyInAColumnNotRead)
{
    const Workbook book = Workbook::read(fixture("formats-openpyxl.xlsx"));
    const Sheet &sheet = book.sheet("Pupils");
    EXPECT_EQ(sheet.rows("A2").size(), 3);
    const QList<QList<Cell>> pupils = sheet.rowsFilledIn("A2", {0, 1, 2, 4});
    ASSERT_EQ(pupils.size(), 2);
    EXPECT_EQ(cellAt(pupils[0], 2).text(), "محمد");
    EXPECT_EQ(cellAt(pupils[0], 4).toDate(), QDate(2010, 3, 15));
    EXPECT_EQ(cellAt(pupils[1], 2).text(), "ليلى");
    EXPECT_EQ(cellAt(pupils[1], 4).toDate(), QDate(2009, 11, 5));
}

QByteArray fileData(const QString &fileName)
{
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(fileName);
    return file.readAll();
}

quint32 le32(const QByteArray &data, qsizetype offset)
{
    return quint32(quint8(data[offset])) | quint32(quint8(data[offset + 1])) << 8
           | quint32(quint8(data[offset + 2])) << 16 | quint32(quint8(data[offset + 3])) << 24;
}

void expectRefused(const char *what, const QByteArray &data, const char *expected)
{
    SCOPED_TRACE(what);
    testsupport::WorkDir dir;
    dir.writeFile("book.xls", data);
    try {
        Workbook::readXls(dir.filePath("book.xls"));
        ADD_FAILURE() << "accepted, expected: " << expected;
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains(expected)) << qPrintable(error.message());
        EXPECT_TRUE(error.message().contains("book.xls")) << qPrintable(error.message());
    }
}

TEST(Xls, DamagedOrProtectedFilesAreRefused)
{
    const QByteArray good = fileData(fixture("grades-libreoffice.xls"));
    ASSERT_EQ(Workbook::fromXlsData(good).sheetCount(), 1);

    // The code page record turned into the password record.
    QByteArray locked = good;
    const qsizetype codePage = locked.indexOf(QByteArray("\x42\x00\x02\x00\xB0\x04", 6));
    ASSERT_GT(codePage, 0);
    locked[codePage] = 0x2F;
    expectRefused("password", locked, "protected by a password");

    // The workbook stream's first sector chained to itself (a small stream's sectors are
    // chained in the small-sector table).
    const qsizetype entry = good.indexOf(QByteArray("W\0o\0r\0k\0b\0o\0o\0k\0", 16));
    ASSERT_GT(entry, 0);
    const quint32 first = le32(good, entry + 0x74);
    const bool small = le32(good, entry + 0x78) < 4096;
    const qsizetype fat = (qsizetype(le32(good, small ? 0x3C : 0x4C)) + 1) * 512;
    QByteArray looping = good;
    for (int i = 0; i < 4; ++i)
        looping[fat + 4 * first + i] = char((first >> (8 * i)) & 0xFF);
    expectRefused("looping chain", looping, "damaged file");

    // A string index past the string table.
    QByteArray badIndex = good;
    const qsizetype label = badIndex.indexOf(QByteArray("\xFD\x00\x0A\x00", 4));
    ASSERT_GT(label, 0);
    badIndex[label + 4 + 6 + 3] = char(0x7F);
    expectRefused("string index", badIndex, "unreadable cell");

    // Cut anywhere in the workbook stream, or with the header alone.
    expectRefused("cut", good.left(good.size() * 2 / 3), "damaged file");
    expectRefused("header only", good.left(512), "damaged file");
    QByteArray noStream = good;
    noStream.replace(entry, 16, QByteArray("X\0o\0r\0k\0b\0o\0o\0k\0", 16));
    expectRefused("no stream", noStream, "no workbook stream");
}

} // namespace
