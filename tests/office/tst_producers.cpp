// Workbooks written by other producers than our own fixtures' (see fixtures/README.md):
// LibreOffice saving as .xls and .xlsx, Spreadsheet::WriteExcel (.xls) and openpyxl (.xlsx).
#include "platform/office/Error.h"
#include "platform/office/Workbook.h"

#include "tests/support/WorkDir.h"

#include <QFile>

#include <cstring>

#include <gtest/gtest.h>

using namespace office;

namespace {

// OFFICE_FIXTURES is a string literal from the build, joined to the slash at compile time.
QString fixture(const QString &name)
{
    return QStringLiteral(OFFICE_FIXTURES "/") + name;
}

// National numbers of 16 digits stored as number cells keep every digit.
TEST(Producers, LongWholeNumbersReadWithAllTheirDigits)
{
    // These numbers have 16 digits, one more than the 15 that spreadsheets usually show.
    // 1120300420000016 and 1120300420000017 differ only in the last digit, so rounding would turn
    // two pupils into one. 9007199254740992 is 2 to the power 53, up to which a double holds every
    // whole number exactly.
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
    // The order of these members matters, as they are initialised from top to bottom: sheet refers
    // into workbook, and libreOfficeXls uses libreOffice. Each test gets its own fixture object,
    // so the file is read anew each time.
    Workbook workbook = Workbook::read(fixture(GetParam()));
    const Sheet &sheet = workbook.firstSheet();
    bool libreOffice = QString(GetParam()).contains("libreoffice");
    // A name ending in .xlsx does not end in ".xls", so this is true for the old format only.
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
        // The decision is in Arabic in the LibreOffice files and in French in the other one.
        EXPECT_EQ(sheet.cell("G2").text(), libreOffice ? "مقبول" : "admis");
        EXPECT_EQ(sheet.cell("G3").text(), libreOffice ? "راسب" : "ajourne");
    }
    // Truth values come back as the texts True and False, whichever program wrote the file.
    EXPECT_EQ(sheet.cell("H2").text(), "True");
    EXPECT_EQ(sheet.cell("H3").text(), "False");
    EXPECT_EQ(sheet.cell("J2").type(), Cell::Type::Date);
    EXPECT_EQ(sheet.cell("J2").date(), QDate(2010, 3, 15));

    // An error result is no value, and says so.
    const Cell error = sheet.cell("I2");
    // The cell looks blank through isEmpty, toString and toNumber, so a caller has to ask error()
    // to tell a failed formula from an empty cell.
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
            // Not checked for .xls, where LibreOffice stores no formula texts, as with G2 above.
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
    // The list starts at row 2, so all[2] is row 4, whose column A is empty. The LibreOffice files
    // have one pupil more, in row 5.
    ASSERT_EQ(all.size(), libreOffice ? 4 : 3);
    EXPECT_TRUE(cellAt(all[2], 0).isEmpty());

    // Columns count from 0, so these are A to F. Row 4 drops out and the later rows move up:
    // read[2] is row 5 of the sheet.
    const QList<QList<Cell>> read = sheet.rowsFilledIn("A2", {0, 1, 2, 3, 4, 5});
    ASSERT_EQ(read.size(), libreOffice ? 3 : 2);
    EXPECT_EQ(cellAt(read[1], 1).text(), "سارة");
    if (libreOffice) {
        EXPECT_EQ(cellAt(read[2], 1).text(), "ليلى");
    }
    // A row is kept when any column read is filled, here only the name.
    EXPECT_EQ(sheet.rowsFilledIn("A2", {1}).size(), libreOffice ? 3 : 2);
    // Column 11 is L, where only the remark in row 4 is filled.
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
            // A time is stored as a fraction of a day, so 12:00 is 0.5. The cell type is left open
            // here; only the number counts.
            EXPECT_EQ(value.toNumber(), 0.5) << qPrintable(name);
        } else {
            // Number formats that are neither dates nor times must leave the 8 a number. Read as a
            // day count it would turn into a date in January 1900.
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
    // Column 3 is left out, and the row filled only there disappears. The cells of the kept rows
    // stay at their sheet positions, so the birth date is still at 4 and does not move to 3.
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
    // If the file cannot be opened the failure is recorded and readAll gives an empty array, which
    // the callers' own checks then catch.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(fileName);
    return file.readAll();
}

// Reads four bytes, lowest first; offset + 3 must lie inside the data. The cast to quint8 comes
// first because char may be signed: 0xB0 would otherwise widen to 0xFFFFFFB0 and spoil the higher
// bytes.
quint32 le32(const QByteArray &data, qsizetype offset)
{
    return quint32(quint8(data[offset])) | quint32(quint8(data[offset + 1])) << 8
           | quint32(quint8(data[offset + 2])) << 16 | quint32(quint8(data[offset + 3])) << 24;
}

// Goes through a real file, since the message must name both the reason and the file. The trace
// adds the case's name to each failure reported in here.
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
    // The undamaged file has to read, otherwise the refusals below would say nothing about the
    // damage.
    ASSERT_EQ(Workbook::fromXlsData(good).sheetCount(), 1);

    // The code page record turned into the password record.
    QByteArray locked = good;
    // The pattern is a whole record: type 0x0042, length 2 and value 0x04B0, which is 1200.
    // Changing its first byte gives type 0x002F and keeps the length, so the records after it
    // still line up.
    const qsizetype codePage = locked.indexOf(QByteArray("\x42\x00\x02\x00\xB0\x04", 6));
    ASSERT_GT(codePage, 0);
    locked[codePage] = 0x2F;
    expectRefused("password", locked, "protected by a password");
    // The same data once more without a file, to check the kind of the error. readFailure turns it
    // into the message for the user and names only the last part of the path.
    try {
        Workbook::fromXlsData(locked);
        ADD_FAILURE() << "a protected workbook accepted";
    } catch (const Error &error) {
        EXPECT_EQ(error.kind(), Error::Kind::Protected);
        EXPECT_TRUE(readFailure("/tmp/x/ELEVE.XLS", error)
                        .contains(QString::fromUtf8("الملف «ELEVE.XLS» محمي بكلمة سر")));
    }

    // The workbook stream's first sector chained to itself (a small stream's sectors are
    // chained in the small-sector table).
    const qsizetype entry = good.indexOf(QByteArray("W\0o\0r\0k\0b\0o\0o\0k\0", 16));
    ASSERT_GT(entry, 0);
    // A directory entry holds the stream's first sector at 0x74 and its size at 0x78. Streams
    // under 4096 bytes are chained in the small-sector table, whose first sector number is in the
    // header at 0x3C; for the others the first allocation table sector is at 0x4C. The header
    // fills the first 512 bytes, so sector n starts at (n + 1) * 512.
    const quint32 first = le32(good, entry + 0x74);
    const bool small = le32(good, entry + 0x78) < 4096;
    const qsizetype fat = (qsizetype(le32(good, small ? 0x3C : 0x4C)) + 1) * 512;
    // A table entry takes four bytes and holds the number of the next sector. Writing first into
    // its own entry closes the loop: with first = 2, the bytes at fat + 8 become 02 00 00 00. This
    // reaches the right entry as long as first is below 128, the number of entries in one table
    // sector.
    QByteArray looping = good;
    for (int i = 0; i < 4; ++i)
        looping[fat + 4 * first + i] = char((first >> (8 * i)) & 0xFF);
    expectRefused("looping chain", looping, "damaged file");

    // A string index past the string table.
    QByteArray badIndex = good;
    const qsizetype label = badIndex.indexOf(QByteArray("\xFD\x00\x0A\x00", 4));
    ASSERT_GT(label, 0);
    // Skips the 4-byte record header, the 6 bytes of row, column and style, and the 3 lower bytes
    // of the index. The highest byte becomes 0x7F, so the index is at least 0x7F000000.
    badIndex[label + 4 + 6 + 3] = char(0x7F);
    expectRefused("string index", badIndex, "unreadable cell");

    // Cut anywhere in the workbook stream, or with the header alone.
    expectRefused("cut", good.left(good.size() * 2 / 3), "damaged file");
    // 512 bytes are the header alone, which points to sectors that are no longer there.
    expectRefused("header only", good.left(512), "damaged file");
    QByteArray noStream = good;
    // The new name is as long as the old one, so only the name changes and the offsets stay true.
    noStream.replace(entry, 16, QByteArray("X\0o\0r\0k\0b\0o\0o\0k\0", 16));
    expectRefused("no stream", noStream, "no workbook stream");
}

// --- workbooks put together record by record, for what no producer at hand writes ---------

QByteArray le16(int value)
{
    // Low byte first: 1200 is 0x04B0 and gives B0 04. Bits above the lowest 16 are dropped.
    QByteArray bytes(2, '\0');
    bytes[0] = char(value & 0xFF);
    bytes[1] = char((value >> 8) & 0xFF);
    return bytes;
}

QByteArray le32Bytes(quint32 value)
{
    return le16(int(value & 0xFFFF)) + le16(int(value >> 16));
}

// A record is its type, the length of its body and the body. The length has 16 bits and leaves out
// the 4 bytes in front, so an empty body gives a record of 4 bytes.
QByteArray record(int type, const QByteArray &body)
{
    return le16(type) + le16(int(body.size())) + body;
}

// Row and column count from 0, so 0, 0 is A1 and 3, 2 is C4. xf is the number of a cell style,
// which decides whether a number is shown as a date.
QByteArray cellHead(int row, int column, int xf = 0)
{
    return le16(row) + le16(column) + le16(xf);
}

QByteArray doubleBytes(double value)
{
    QByteArray bytes(8, '\0');
    // Copies the double in the machine's own byte order, which matches the file's on a
    // little-endian machine.
    std::memcpy(bytes.data(), &value, 8);
    return bytes;
}

// Gives the characters alone, without length or final zero, because each caller puts a different
// head in front. The letter U+0628 becomes 28 06.
QByteArray utf16(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes += le16(c.unicode());
    return bytes;
}

// A compound file holding one "Workbook" stream in ordinary sectors: sector 0 the allocation
// table, 1 the directory, the stream from 2 on.
QByteArray compoundFile(QByteArray stream, const QString &streamName = "Workbook")
{
    // The header below sets the limit for small streams at 4096 bytes. A shorter stream would be
    // looked up in the small-sector table, which this file does not have, so it is filled up with
    // zeros.
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    // Rounds up to whole sectors: 4096 bytes take 8, and 5000 bytes take 10.
    const int sectors = int((stream.size() + 511) / 512);
    // After the signature come version 3, the byte order mark and the sector sizes as powers of
    // two: 9 for 512 bytes and 6 for 64. Then follow one allocation table sector, the directory at
    // sector 1, the 4096 limit, and 0xFFFFFFFE where there is no small-sector table and no further
    // list of table sectors. The last number says that the allocation table is sector 0.
    QByteArray header = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(16, '\0')
                        + le16(0x3E) + le16(3) + le16(0xFFFE) + le16(9) + le16(6)
                        + QByteArray(6, '\0') + le32Bytes(0) + le32Bytes(1) + le32Bytes(1)
                        + le32Bytes(0) + le32Bytes(4096) + le32Bytes(0xFFFFFFFE) + le32Bytes(0)
                        + le32Bytes(0xFFFFFFFE) + le32Bytes(0) + le32Bytes(0);
    // The rest of the header lists further allocation table sectors; 0xFFFFFFFF marks these places
    // as unused.
    while (header.size() < 512)
        header += le32Bytes(0xFFFFFFFF);
    // Entry 0 marks the table's own sector and entry 1 ends the directory after one sector. Part i
    // of the stream lies in sector i + 2, so its entry points to i + 3, and the last one ends the
    // chain. One table sector has 128 entries, which leaves room for 126 stream sectors or 64512
    // bytes.
    QByteArray fat = le32Bytes(0xFFFFFFFD) + le32Bytes(0xFFFFFFFE);
    for (int i = 0; i < sectors; ++i)
        fat += le32Bytes(i + 1 < sectors ? quint32(i + 3) : 0xFFFFFFFE);
    while (fat.size() < 512)
        fat += le32Bytes(0xFFFFFFFF);
    // Builds a directory entry of 128 bytes. The name is padded to 64 bytes, and its length is
    // counted in bytes with the final zero: 18 for "Workbook". Type 5 is the root, whose child is
    // entry 1, the stream; type 2 is a stream, with no neighbours and no child.
    const auto entry = [](const QString &name, int type, quint32 start, quint32 size) {
        QByteArray e = utf16(name) + le16(0);
        e.append(QByteArray(64 - e.size(), '\0'));
        e += le16(int(2 * name.size() + 2));
        e += char(type);
        e += char(1);
        e += le32Bytes(0xFFFFFFFF) + le32Bytes(0xFFFFFFFF)
             + le32Bytes(type == 5 ? 1 : 0xFFFFFFFF);
        e.append(QByteArray(0x74 - e.size(), '\0'));
        e += le32Bytes(start) + le32Bytes(size) + le32Bytes(0);
        return e;
    };
    // The stream's size goes in here before the padding to whole sectors is added below, so the
    // entry gives the size without that padding.
    QByteArray directory = entry("Root Entry", 5, 0xFFFFFFFE, 0)
                           + entry(streamName, 2, 2, quint32(stream.size()));
    directory.append(QByteArray(512 - directory.size(), '\0'));
    stream.append(QByteArray(sectors * 512 - stream.size(), '\0'));
    // The order of the parts gives the sector numbers, so it must agree with the header and the
    // table: sector 0, sector 1, then the stream.
    return header + fat + directory + stream;
}

// Globals (with the sheet's offset filled in) followed by one sheet.
QByteArray workbookStream(int version, const QByteArray &globals, const QByteArray &sheetName,
                          const QByteArray &sheetRecords)
{
    // Each part opens with a version and a kind, 5 for the globals and 0x10 for a sheet. In
    // version 0x0600 this body has 16 bytes, before that 8.
    const QByteArray bof = le16(version) + le16(5) + QByteArray(version == 0x0600 ? 12 : 4, '\0');
    const QByteArray sheetBof = le16(version) + le16(0x10) + QByteArray(version == 0x0600 ? 12 : 4, '\0');
    QByteArray head = record(0x0809, bof) + globals;
    // The sheet's record holds the place where the sheet begins, which lies behind that record
    // itself, so its size is worked out first: 4 bytes of header, 4 of offset, 2 of flags and the
    // name. The last 4 are the end record of the globals. With version 0x0600, no globals and a
    // name of 3 bytes this gives 20 + 13 + 4 = 37.
    const int boundSheetSize = 4 + 6 + int(sheetName.size());
    const int sheetOffset = int(head.size()) + boundSheetSize + 4;
    head += record(0x0085, le32Bytes(quint32(sheetOffset)) + QByteArray(2, '\0') + sheetName);
    head += record(0x000A, {});
    return head + record(0x0809, sheetBof) + sheetRecords + record(0x000A, {});
}

TEST(Xls, TextsGoingOnInContinueRecords)
{
    // Shared strings: "héllo" cut after "hé", the rest 8-bit; a rich text with one run; an
    // Arabic text that starts 8-bit ("ab") and goes on in 16-bit characters.
    const QByteArray sst = le32Bytes(3) + le32Bytes(3)
                           + le16(5) + char(0) + QByteArray("h\xE9", 2);
    // A text cut inside its characters goes on with a new width byte, here 0, before "llo"; taken
    // for a letter, it would shift everything after it. In the second text 0x08 announces
    // formatting runs, and the 4 bytes of its one run follow the characters. They have to be
    // skipped to reach the third text.
    const QByteArray sstMore = char(0) + QByteArray("llo") + le16(2) + char(0x08) + le16(1)
                               + QByteArray("ok") + le32Bytes(0x00010000)
                               + le16(4) + char(0) + QByteArray("ab");
    // The length of 4 counts characters and not bytes: two of one byte in the record before, two
    // of two bytes here.
    const QByteArray sstLast = char(1) + utf16(QStringLiteral("بت"));
    const QByteArray globals = record(0x0042, le16(1200)) + record(0x00FC, sst)
                               + record(0x003C, sstMore) + record(0x003C, sstLast);
    // A formula whose text result (3,000 Arabic letters) is longer than one record.
    const QString longText(3000, QChar(0x0628));
    const QByteArray text = utf16(longText);
    // FF FF at the end of the 8 result bytes says that the result is no number, and the 0 in front
    // that it is a text, which follows in a record of its own.
    const QByteArray formula = cellHead(0, 3)
                               + QByteArray("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8) + le16(0)
                               + le32Bytes(0) + le16(0);
    const QByteArray stringHead = le16(3000) + char(1);
    // The 6000 bytes are cut at 4000, after 2000 whole letters, and the Continue record repeats
    // the width byte before the other 1000.
    QByteArray sheet = record(0x00FD, cellHead(0, 0) + le32Bytes(0))
                       + record(0x00FD, cellHead(0, 1) + le32Bytes(1))
                       + record(0x00FD, cellHead(0, 2) + le32Bytes(2))
                       + record(0x0006, formula)
                       + record(0x0207, stringHead + text.left(4000))
                       + record(0x003C, char(1) + text.mid(4000));
    const Workbook book = Workbook::fromXlsData(
        compoundFile(workbookStream(0x0600, globals, char(4) + QByteArray("\x01", 1)
                                                         + utf16("نقاط"), sheet)));
    const Sheet &s = book.firstSheet();
    EXPECT_EQ(s.name(), "نقاط");
    EXPECT_EQ(s.cell("A1").text(), "héllo");
    EXPECT_EQ(s.cell("B1").text(), "ok");
    EXPECT_EQ(s.cell("C1").text(), "abبت");
    EXPECT_EQ(s.cell("D1").text(), longText);
}

TEST(Xls, Excel5WorkbooksInTheirCodePage)
{
    // Code page 1256: "نقاط" is E4 DE C7 D8. Dates counted from 1904; style 1 shows dates.
    const QByteArray arabic("\xE4\xDE\xC7\xD8", 4);
    // The two records of type 0x00E0 are styles 0 and 1: the first uses the general format 0, the
    // second the format 164 defined just before.
    const QByteArray globals = record(0x0042, le16(1256)) + record(0x0022, le16(1))
                               + record(0x041E, le16(164) + char(10) + QByteArray("dd/mm/yyyy"))
                               + record(0x00E0, le16(0) + le16(0) + QByteArray(12, '\0'))
                               + record(0x00E0, le16(0) + le16(164) + QByteArray(12, '\0'));
    // One record for several cells: row 2, first column 0, a style and a number for each cell,
    // then the last column. The two lowest bits of a number are flags: 2 means a whole number in
    // the upper 30 bits, 1 means divided by 100. So 7 stays 7, and 1250 becomes 12.5.
    const QByteArray mulrk = le16(2) + le16(0) + le16(0) + le32Bytes((7u << 2) | 2) + le16(0)
            + le32Bytes((1250u << 2) | 3) + le16(1);
    // Texts of this version are a length and code page bytes, with no width byte in between. In
    // the records of type 0x0205 the second byte tells an error from a truth value: 1 and 0 is
    // True, 0x2A and 1 is #N/A.
    const QByteArray sheet
        = record(0x0204, cellHead(0, 0) + le16(4) + arabic)
          + record(0x0203, cellHead(1, 0) + doubleBytes(1120300420000016.0))
          + record(0x027E, cellHead(1, 1, 1) + le32Bytes((36788u << 2) | 2))
          + record(0x00BD, mulrk)
          + record(0x0205, cellHead(3, 0) + char(1) + char(0))
          + record(0x0205, cellHead(3, 1) + char(0x2A) + char(1))
          + record(0x0006, cellHead(3, 2) + doubleBytes(12.5) + le16(0) + le32Bytes(0) + le16(0))
          + record(0x0006, cellHead(3, 3) + QByteArray("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8)
                               + le16(0) + le32Bytes(0) + le16(0))
          + record(0x0207, le16(4) + arabic);
    // In this version the stream is called "Book" and not "Workbook".
    const Workbook book = Workbook::fromXlsData(
        compoundFile(workbookStream(0x0500, globals, char(4) + arabic, sheet), "Book"));
    const Sheet &s = book.firstSheet();
    EXPECT_EQ(s.name(), "نقاط");
    EXPECT_EQ(s.cell("A1").text(), "نقاط");
    EXPECT_EQ(s.cell("A2").toString(), "1120300420000016");
    EXPECT_EQ(s.cell("B2").date(), QDate(2004, 9, 20)); // 36788 days after 1 January 1904
    EXPECT_EQ(s.cell("A3").number(), 7);
    EXPECT_EQ(s.cell("B3").number(), 12.5);
    EXPECT_EQ(s.cell("A4").text(), "True");
    EXPECT_EQ(s.cell("B4").error(), "#N/A");
    EXPECT_EQ(s.cell("C4").number(), 12.5);
    EXPECT_EQ(s.cell("D4").text(), "نقاط");

    // Older versions are refused by name.
    try {
        Workbook::fromXlsData(compoundFile(workbookStream(0x0400, globals, char(1) + QByteArray("S"), {}), "Book"));
        ADD_FAILURE() << "accepted";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains("unsupported")) << qPrintable(error.message());
    }
}

TEST(Xls, AnEncryptedXlsxOrAnotherCompoundFileIsNoWorkbook)
{
    // Excel keeps an .xlsx saved with a password in a compound file.
    const struct
    {
        const char *stream;
        Error::Kind kind;
    } cases[] = {{"EncryptedPackage", Error::Kind::Protected},
                 {"WordDocument", Error::Kind::NotSpreadsheet}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stream);
        try {
            // The content is the same in both cases and holds no records, so only the stream's
            // name can decide the kind of error.
            Workbook::fromXlsData(compoundFile(QByteArray(5000, 'x'), c.stream));
            ADD_FAILURE() << "accepted";
        } catch (const Error &error) {
            EXPECT_EQ(error.kind(), c.kind) << qPrintable(error.message());
        }
    }
}

TEST(Xls, NumbersThatAreNoneReadAsErrors)
{
    // Lowest byte first, these are 0x7FF8000000000000, not a number, and 0x7FF0000000000000,
    // infinity. Neither ends in FF FF, so in a formula they still count as a number result and not
    // as the mark for a text.
    const QByteArray nan("\x00\x00\x00\x00\x00\x00\xF8\x7F", 8);
    const QByteArray infinite("\x00\x00\x00\x00\x00\x00\xF0\x7F", 8);
    // A number cell and a formula's cached result.
    const QByteArray sheet = record(0x0203, cellHead(0, 0) + nan)
                             + record(0x0203, cellHead(0, 1) + infinite)
                             + record(0x0006, cellHead(0, 2) + nan + le16(0) + le32Bytes(0)
                                                  + le16(0))
                             + record(0x0203, cellHead(0, 3) + doubleBytes(12.5));
    // The name is a length of 1, a width byte of 0 and the letter S. The explicit size of 2 is
    // needed because the zero would otherwise end the string.
    const Workbook book = Workbook::fromXlsData(compoundFile(workbookStream(
        0x0600, {}, char(1) + QByteArray("\0S", 2), sheet)));
    const Sheet &s = book.firstSheet();
    for (const char *ref : {"A1", "B1", "C1"}) {
        SCOPED_TRACE(ref);
        EXPECT_EQ(s.cell(ref).error(), "#NUM!");
        EXPECT_EQ(s.cell(ref).toNumber(), std::nullopt);
    }
    // The valid number beside them is still read, so a bad number costs only its own cell.
    EXPECT_EQ(s.cell("D1").number(), 12.5);
}

TEST(Xls, FormulaTextResultMissing)
{
    // The formula announces a text result, but a number cell follows where the text record should
    // be. The whole workbook is refused, as the cell's value is not in the file.
    const QByteArray formula = cellHead(0, 0) + QByteArray("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8)
                               + le16(0) + le32Bytes(0) + le16(0);
    const QByteArray sheet = record(0x0006, formula) + record(0x0203, cellHead(1, 0) + doubleBytes(1));
    EXPECT_THROW(Workbook::fromXlsData(compoundFile(workbookStream(
                     0x0600, {}, char(1) + QByteArray("\0S", 2), sheet))),
                 Error);
}

} // namespace
