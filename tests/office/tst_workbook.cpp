/*
 * Checks that spreadsheets come in as typed cells whatever their format, and that unusable input
 * ends in an office::Error. Three parameterised tests read two saved fixtures, one .xls and one
 * .xlsx, through Workbook::read. The Xlsx tests instead build small packages in memory, with
 * xlsx() or writeZip(), and hand the bytes to Workbook::fromXlsxData. The last test puts cut,
 * altered and misnamed files in a work folder and checks both the kind of error and the sentence
 * readFailure() makes of it. The tests share no state: each reads or builds its own data.
 */
#include "platform/office/Error.h"
#include "platform/office/Workbook.h"
#include "platform/office/Zip.h"

#include "tests/support/WorkDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace office;

namespace {

// OFFICE_FIXTURES has to be a macro holding a string literal: it is joined to the slash at compile
// time, inside QStringLiteral.
QString fixture(const QString &name)
{
    return QStringLiteral(OFFICE_FIXTURES "/") + name;
}

// A file that does not open is reported by name, but the test goes on with an empty array: the
// fatal ASSERT macros cannot be used in a function that returns a value.
QByteArray fileData(const QString &fileName)
{
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(fileName);
    return file.readAll();
}

// The same workbook saved as .xls and as .xlsx reads the same.
class PupilWorkbook : public ::testing::TestWithParam<const char *>
{
protected:
    // GoogleTest makes a new fixture object for each test and parameter, so the file is read again
    // each time and no test sees another's workbook. An exception from read() fails the test
    // before its body runs.
    Workbook workbook = Workbook::read(fixture(GetParam()));
};

// Two sheets make 0 and 1 the valid indexes, so 2 and -1 lie just outside at either end. Lookup by
// name ignores case, as "notes" finding "Notes" shows, and an unknown name throws instead of
// giving an empty sheet.
TEST_P(PupilWorkbook, SheetsByIndexAndName)
{
    ASSERT_EQ(workbook.sheetCount(), 2);
    EXPECT_EQ(workbook.sheetNames(), QStringList({"التلاميذ", "Notes"}));
    EXPECT_EQ(workbook.firstSheet().name(), "التلاميذ");
    EXPECT_EQ(workbook.sheet("notes").name(), "Notes");
    EXPECT_THROW(workbook.sheet(2), Error);
    EXPECT_THROW(workbook.sheet(-1), Error);
    EXPECT_THROW(workbook.sheet("Feuil3"), Error);
}

// rows("A2") starts at row 2 and leaves out empty rows, so positions in the list are not sheet
// rows: rows 2 to 6 make five, and without 4 and 5 three remain. rows[0] is row 2, rows[1] is row
// 3 and rows[2] is row 6.
TEST_P(PupilWorkbook, PupilListFromRowTwo)
{
    const Sheet &sheet = workbook.firstSheet();
    const QList<QList<Cell>> rows = sheet.rows("A2");
    ASSERT_EQ(rows.size(), 3); // rows 4 and 5 are empty

    EXPECT_EQ(cellAt(rows[0], 0).type(), Cell::Type::Text);
    // Stored as text, the sixteen digits keep their leading zeros; a number would lose them.
    EXPECT_EQ(cellAt(rows[0], 0).toString(), "0001234567890123");
    EXPECT_EQ(cellAt(rows[0], 1).text(), "بن علي");
    EXPECT_EQ(cellAt(rows[0], 2).text(), "محمد");
    EXPECT_EQ(cellAt(rows[0], 4).type(), Cell::Type::Date);
    EXPECT_EQ(cellAt(rows[0], 4).toDate(), QDate(2010, 3, 15));
    EXPECT_EQ(cellAt(rows[0], 10).text(), "أولى");
    EXPECT_EQ(cellAt(rows[0], 11).toNumber(), 1.0);
    EXPECT_EQ(cellAt(rows[0], 15).number(), 12.5);

    // A number in the national-number column; a date typed as text.
    EXPECT_EQ(cellAt(rows[1], 0).type(), Cell::Type::Number);
    // Thirteen digits stored as a number must come out in full, with no exponent and no decimals.
    EXPECT_EQ(cellAt(rows[1], 0).toString(), "1234567890124");
    EXPECT_EQ(cellAt(rows[1], 2).text(), "فاطمة الزهراء");
    EXPECT_EQ(cellAt(rows[1], 4).type(), Cell::Type::Text);
    // toDate() also reads a date out of text, while type() still says Text: a caller that looks
    // for Cell::Type::Date first would miss this one.
    EXPECT_EQ(cellAt(rows[1], 4).toDate(), QDate(2009, 11, 5));
    EXPECT_EQ(cellAt(rows[1], 12).text(), "نصف داخلي");
    EXPECT_EQ(cellAt(rows[1], 15).toString(), "9");

    EXPECT_EQ(cellAt(rows[2], 1).text(), "Dupont");
    EXPECT_TRUE(cellAt(rows[2], 3).isEmpty());
    EXPECT_EQ(cellAt(rows[2], 4).toDate(), QDate(2011, 1, 1));
    EXPECT_EQ(cellAt(rows[2], 15).number(), 14.25);

    EXPECT_EQ(sheet.cell("J3").text(), "وهران");
    // Counts the empty rows 4 and 5, unlike the list from rows().
    EXPECT_EQ(sheet.rowCount(), 6);
}

TEST_P(PupilWorkbook, GradeSheetCellsAndColumns)
{
    const Sheet &sheet = workbook.sheet(1);
    EXPECT_EQ(sheet.cell("A6").text(), "1.م.3");
    EXPECT_EQ(sheet.cell("C6").number(), 7);

    // Unlike rows(), column() keeps the empty cells it passes, so an index can be turned back into
    // a row: ids[2] is A11, which is empty, and ids[3] is A12.
    const QList<Cell> ids = sheet.column("A9");
    ASSERT_EQ(ids.size(), 4);
    EXPECT_EQ(ids[1].toString(), "1234567890124");
    EXPECT_TRUE(ids[2].isEmpty());
    EXPECT_EQ(ids[3].toString(), "0001234567890125");

    const QList<Cell> evaluation = sheet.column("E9");
    ASSERT_EQ(evaluation.size(), 4);
    EXPECT_EQ(evaluation[1].type(), Cell::Type::Number); // a 0 is a mark, not an empty cell
    EXPECT_EQ(evaluation[1].number(), 0);

    const QList<Cell> exam = sheet.column("G9");
    // Two entries against four for column A: lists from the same sheet differ in length, so an
    // index valid in one may be out of range in another. exam[1] is G10, the row of ids[1].
    ASSERT_EQ(exam.size(), 2);
    EXPECT_TRUE(exam[0].isEmpty());
    EXPECT_EQ(exam[1].number(), 15.75);
    EXPECT_EQ(sheet.column("H9")[1].text(), "ممتاز");
}

// Each file goes through the three tests above, six runs together. The expectations do not look at
// the format, so a change to one fixture has to be made in the other too.
INSTANTIATE_TEST_SUITE_P(Formats, PupilWorkbook, ::testing::Values("pupils.xls", "pupils.xlsx"));

// Builds a minimal package around a piece of sheet XML. The pieces are pasted in without escaping,
// so a caller can pass broken XML on purpose. The sheet part is called other.xml and is reached
// through rId7, with a target that starts with a slash: a reader that assumed sheet1.xml, or took
// the target as relative to xl/, would not find it.
QByteArray xlsx(const QByteArray &sheetXml, const QByteArray &sharedStrings = {},
                const QByteArray &styles = {}, const QByteArray &workbookProperties = {})
{
    QList<QPair<QString, QByteArray>> entries{
        {"xl/workbook.xml",
         R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
             + workbookProperties + R"(<sheets><sheet name="S" sheetId="1" r:id="rId7"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships><Relationship Id="rId7" Target="/xl/worksheets/other.xml"/>)"
         R"(</Relationships>)"},
        {"xl/worksheets/other.xml", "<worksheet><sheetData>" + sheetXml + "</sheetData></worksheet>"},
    };
    // Left out when not given, so the tests that pass no shared strings or no styles also show
    // that a workbook reads without these parts.
    if (!sharedStrings.isEmpty())
        entries.append({"xl/sharedStrings.xml", "<sst>" + sharedStrings + "</sst>"});
    if (!styles.isEmpty())
        entries.append({"xl/styles.xml", "<styleSheet>" + styles + "</styleSheet>"});
    return writeZip(entries);
}

TEST(Xlsx, CellKindsAndStyles)
{
    // A cell's s attribute is a position in cellXfs: 0 is plain, 1 is the built-in format 14, and
    // 2 to 4 are the custom formats 164 to 166. The xf under cellStyleXfs must not be counted. If
    // it were, positions would shift by one: A2 with s="1" would get format 0 and read as a
    // number, and E2 with s="0" would get 14 and read as a date.
    const QByteArray styles
        = R"(<numFmts><numFmt numFmtId="164" formatCode="[$-401]dd/mm/yyyy"/>)"
          R"(<numFmt numFmtId="165" formatCode="[h]:mm"/>)"
          R"(<numFmt numFmtId="166" formatCode="0.00&quot; day&quot;"/></numFmts>)"
          R"(<cellStyleXfs><xf numFmtId="14"/></cellStyleXfs>)"
          R"(<cellXfs><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/>)"
          R"(<xf numFmtId="165"/><xf numFmtId="166"/></cellXfs>)";
    const QByteArray strings = R"(<si><t>أحمد</t></si>)"
                               R"(<si><r><t>بن </t></r><r><t>علي</t></r><rPh><t>x</t></rPh></si>)";
    // Row 1 gives each cell a reference and a type. The second row has no number and its cells no
    // references, so the reader has to count: it becomes row 2 and its seven cells A2 to G2. E1
    // holds a formula beside its saved result, and the result is what is read.
    const Workbook workbook = Workbook::fromXlsxData(xlsx(
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
        R"(<c r="C1" t="inlineStr"><is><t>سطر</t></is></c><c r="D1" t="b"><v>1</v></c>)"
        R"(<c r="E1" t="str"><f>A1</f><v>نص</v></c><c r="F1" t="e"><v>#N/A</v></c></row>)"
        // no references: cells and rows follow each other
        R"(<row><c s="1"><v>40252</v></c><c s="2"><v>45658.5</v></c><c s="3"><v>1.5</v></c>)"
        R"(<c s="4"><v>3</v></c><c s="0"><v>7</v></c><c><v></v></c><c t="d"><v>2024-02-29</v></c></row>)",
        strings, styles));
    const Sheet &sheet = workbook.firstSheet();
    EXPECT_EQ(sheet.name(), "S");
    EXPECT_EQ(sheet.cell("A1").text(), "أحمد");
    EXPECT_EQ(sheet.cell("B1").text(), "بن علي"); // rich runs joined, phonetic run left out
    EXPECT_EQ(sheet.cell("C1").text(), "سطر");
    EXPECT_EQ(sheet.cell("D1").text(), "True");
    EXPECT_EQ(sheet.cell("E1").text(), "نص");
    // An error cell counts as empty for callers that want a value; error() still gives its code.
    EXPECT_TRUE(sheet.cell("F1").isEmpty()); // an error value
    EXPECT_EQ(sheet.cell("F1").error(), "#N/A");
    EXPECT_EQ(sheet.cell("A2").date(), QDate(2010, 3, 15)); // built-in date format
    // 45658.5 is noon of day 45658: the half day is cut off, not rounded up to 2 January.
    EXPECT_EQ(sheet.cell("B2").date(), QDate(2025, 1, 1));  // custom one, time dropped
    // The format [h]:mm shows elapsed hours, so 1.5 means 36 hours and stays a number.
    EXPECT_EQ(sheet.cell("C2").number(), 1.5);              // a duration is no date
    EXPECT_EQ(sheet.cell("D2").number(), 3);                // "d" inside quotes
    EXPECT_EQ(sheet.cell("E2").number(), 7);
    EXPECT_TRUE(sheet.cell("F2").isEmpty());
    EXPECT_EQ(sheet.cell("G2").date(), QDate(2024, 2, 29));
}

// The two date systems lie 1462 days apart: 15 March 2010 is serial 40252 counted from 1900, and
// 40252 - 1462 = 38790 counted from 1904. Without the shift, 38790 reads as 14 March 2006, which
// is what the second workbook expects.
TEST(Xlsx, DatesOfThe1904System)
{
    const QByteArray row = R"(<row r="1"><c r="A1" s="1"><v>0</v></c><c r="B1" s="1"><v>38790</v></c>)"
                           R"(<c r="C1"><v>38790</v></c></row>)";
    const QByteArray styles = R"(<cellXfs><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs>)";
    // Kept by value because the Workbook is a temporary that ends with this statement; a reference
    // to a sheet inside it would dangle.
    const Sheet mac = Workbook::fromXlsxData(xlsx(row, {}, styles, R"(<workbookPr date1904="1"/>)"))
                          .firstSheet();
    EXPECT_EQ(mac.cell("A1").date(), QDate(1904, 1, 1));
    EXPECT_EQ(mac.cell("B1").date(), QDate(2010, 3, 15));
    EXPECT_EQ(mac.cell("C1").number(), 38790); // a plain number stays as stored
    // The attribute is there but says false, so its value has to be read: going by its presence
    // would shift the dates.
    const Sheet pc = Workbook::fromXlsxData(xlsx(row, {}, styles, R"(<workbookPr date1904="false"/>)"))
                         .firstSheet();
    EXPECT_EQ(pc.cell("B1").date(), QDate(2006, 3, 14));
    EXPECT_EQ(pc.cell("A1").type(), Cell::Type::Number); // serial 0 is no date in 1900
}

// QString's conversion to double accepts "nan" and "inf", so these cells need a check of their
// own. They become #NUM! error cells without the workbook being refused, and E1 in the same row
// still reads as 12.5.
TEST(Xlsx, NumbersThatAreNoneReadAsErrors)
{
    const Sheet sheet = Workbook::fromXlsxData(xlsx(
        R"(<row r="1"><c r="A1"><v>nan</v></c><c r="B1"><v>inf</v></c><c r="C1"><v>-INF</v></c>)"
        R"(<c r="E1"><v>12.5</v></c><c r="F1" t="s"><v>0</v></c></row>)",
        "<si><t>nan</t></si>")).firstSheet();
    for (const char *ref : {"A1", "B1", "C1"}) {
        SCOPED_TRACE(ref);
        EXPECT_TRUE(sheet.cell(ref).isEmpty());
        EXPECT_EQ(sheet.cell(ref).error(), "#NUM!");
        EXPECT_EQ(sheet.cell(ref).toNumber(), std::nullopt);
    }
    EXPECT_EQ(sheet.cell("E1").toNumber(), 12.5);
    // The text "nan" is a text, and no number either.
    EXPECT_EQ(sheet.cell("F1").text(), "nan");
    EXPECT_EQ(sheet.cell("F1").toNumber(), std::nullopt);
    EXPECT_EQ(parseNumber("nan"), std::nullopt);
    // A 1 followed by 400 zeros is past the largest double, about 1.8e308, so there is no finite
    // value to return.
    EXPECT_EQ(parseNumber("1" + QString(400, '0')), std::nullopt);
}

// Here the whole workbook is refused, rather than one cell skipped. The exception has to be
// office::Error: any other type fails the test as well.
TEST(Xlsx, HostileContentIsRefused)
{
    // The limits behind the cases: a single shared string makes 0 the last index; a sheet has
    // 1048576 rows, numbered from 1; XFD is column 16384, so the cell without a reference after it
    // would be number 16385; 1e999 is well formed but overflows a double.
    const struct
    {
        const char *what;
        QByteArray data;
    } cases[] = {
        {"shared string out of range", xlsx(R"(<row r="1"><c r="A1" t="s"><v>5</v></c></row>)",
                                            "<si><t>a</t></si>")},
        {"negative shared string", xlsx(R"(<row r="1"><c r="A1" t="s"><v>-1</v></c></row>)",
                                        "<si><t>a</t></si>")},
        {"bad reference", xlsx(R"(<row r="1"><c r="1A"><v>1</v></c></row>)")},
        {"row beyond the sheet", xlsx(R"(<row r="1048577"><c><v>1</v></c></row>)")},
        {"row zero", xlsx(R"(<row r="0"><c><v>1</v></c></row>)")},
        {"column beyond the sheet", xlsx(R"(<row r="1"><c r="XFD1"><v>1</v></c><c><v>2</v></c></row>)")},
        {"number that is not one", xlsx(R"(<row r="1"><c r="A1"><v>1x</v></c></row>)")},
        {"number beyond any", xlsx(R"(<row r="1"><c r="A1"><v>1e999</v></c></row>)")},
        {"broken XML", xlsx(R"(<row r="1"><c r="A1"><v>1</v></row>)")},
        {"undefined entity", xlsx(R"(<row r="1"><c r="A1"><v>&a;</v></c></row>)")},
        {"no workbook part", writeZip({{"xl/worksheets/sheet1.xml", "<worksheet/>"}})},
        {"missing sheet part",
         writeZip({{"xl/workbook.xml", R"(<workbook><sheets><sheet name="A"/></sheets></workbook>)"}})},
        {"no sheet", writeZip({{"xl/workbook.xml", "<workbook><sheets/></workbook>"}})},
        {"not a zip", QByteArray("PK\x03\x04 garbage garbage garbage")},
        {"empty", QByteArray()},
    };
    for (const auto &c : cases)
        EXPECT_THROW(Workbook::fromXlsxData(c.data), Error) << c.what;
}

TEST(Xlsx, MembersDeclaringEntitiesAreRefused)
{
    // A workbook's members never declare a DTD. One that did could expand a few kilobytes of references into
    // gigabytes: the parser caps each entity, not the number of references.
    const QByteArray dtd = R"(<!DOCTYPE x [<!ENTITY a "aaaa">]>)";
    const QByteArray workbook = R"(<workbook><sheets><sheet name="A"/></sheets></workbook>)";
    const QByteArray sheet = R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c>)"
                             R"(</row></sheetData></worksheet>)";
    const QByteArray strings = "<sst><si><t>&a;&a;</t></si></sst>";
    const QByteArray styles = "<styleSheet/>";
    const QByteArray relations = "<Relationships/>";
    // One part at a time gets the DTD. The shared strings also use the entity, while the other
    // four parts declare it without using it, so the declaration alone must be enough. Those four
    // cases carry plain strings, because &a; without its DTD would be an error of its own and hide
    // the one looked for.
    const struct
    {
        const char *part;
        QByteArray workbook, sheet, strings, styles, relations;
    } cases[] = {
        {"sharedStrings", workbook, sheet, dtd + strings, styles, relations},
        {"sheet", workbook, dtd + sheet, "<sst><si><t>a</t></si></sst>", styles, relations},
        {"workbook", dtd + workbook, sheet, "<sst><si><t>a</t></si></sst>", styles, relations},
        {"styles", workbook, sheet, "<sst><si><t>a</t></si></sst>", dtd + styles, relations},
        {"relationships", workbook, sheet, "<sst><si><t>a</t></si></sst>", styles,
         dtd + relations},
    };
    for (const auto &c : cases) {
        // The workbook gives its sheet no r:id and the relationships are empty, so the cases count
        // on the sheet being found as sheet1.xml.
        const QByteArray data = writeZip({{"xl/workbook.xml", c.workbook},
                                          {"xl/_rels/workbook.xml.rels", c.relations},
                                          {"xl/worksheets/sheet1.xml", c.sheet},
                                          {"xl/sharedStrings.xml", c.strings},
                                          {"xl/styles.xml", c.styles}});
        // The message is checked and not just the throw, since broken XML also raises Error.
        // ADD_FAILURE, unlike FAIL, lets the loop go on to the next part.
        try {
            Workbook::fromXlsxData(data);
            ADD_FAILURE() << c.part << ": accepted";
        } catch (const Error &error) {
            EXPECT_TRUE(error.message().contains("DTD")) << c.part << ": "
                                                         << qPrintable(error.message());
        }
    }
}

TEST(Xlsx, OversizedEntryIsRefused)
{
    // A sheet that inflates past the entry limit from a small archive.
    const QByteArray bomb = writeZip(
        {{"xl/workbook.xml", R"(<workbook><sheets><sheet name="A"/></sheets></workbook>)"},
         {"xl/worksheets/sheet1.xml",
          "<worksheet>" + QByteArray(65 * 1024 * 1024, ' ') + "</worksheet>"}});
    // Tests the premise: the spaces must really have been compressed, or the archive would be
    // large by itself and say nothing about the inflated size.
    ASSERT_LT(bomb.size(), 1024 * 1024);
    try {
        Workbook::fromXlsxData(bomb);
        FAIL() << "accepted";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains("too large")) << qPrintable(error.message());
    }

    // a.xml has 2000 bytes against a limit of 1000, b.xml has one. Asking for both throws; asking
    // for b.xml alone succeeds with the same archive and limits.
    const QByteArray small = writeZip({{"a.xml", QByteArray(2000, 'x')}, {"b.xml", "b"}});
    ZipLimits limits;
    limits.maxEntrySize = 1000;
    EXPECT_THROW(readZip(small, [](const QString &) { return true; }, limits), Error);
    // Entries not asked for are not inflated, so not refused.
    const auto entries = readZip(small, [](const QString &name) { return name == "b.xml"; }, limits);
    EXPECT_EQ(entries.value("b.xml"), "b");
    EXPECT_FALSE(entries.contains("a.xml"));
}

TEST(Workbook, UnreadableFilesGiveAClearError)
{
    testsupport::WorkDir dir;
    const QByteArray xlsData = fileData(fixture("pupils.xls"));
    const QByteArray xlsxData = fileData(fixture("pupils.xlsx"));
    dir.writeFile("text.xls", "n_secur;Nom\n1;a\n");
    // Half a file still begins like its format, so it must be reported as damaged, not as some
    // other kind of file. The same goes for the 512-byte header of the .xls container with nothing
    // after it.
    dir.writeFile("cut.xls", xlsData.left(xlsData.size() / 2));
    dir.writeFile("cut.xlsx", xlsxData.left(xlsxData.size() / 2));
    dir.writeFile("header-only.xls", xlsData.left(512));
    dir.writeFile("empty.xlsx", "");
    QByteArray scrambled = xlsData;
    // The first 600 bytes stay as they are, header included, so the file still passes for an .xls.
    // From there one byte in seven is changed for certain, since XOR with a non-zero value never
    // gives the same byte back.
    for (qsizetype i = 600; i < scrambled.size(); i += 7)
        scrambled[i] = char(scrambled[i] ^ 0x5A);
    dir.writeFile("scrambled.xls", scrambled);

    // A well-formed zip without a workbook in it: the answer must be NotSpreadsheet, not Damaged.
    dir.writeFile("document.docx", writeZip({{"word/document.xml", "<document/>"}}));

    // What the user is told: the file by its name alone, and what is wrong with it.
    const QString damaged = "تالف أو ناقص";
    const QString notSpreadsheet = "ليس ملف Excel (xls أو xlsx)";
    // An empty file has no signature to go by and counts as NotSpreadsheet, while cut.xlsx, which
    // still starts as a zip, counts as Damaged.
    const struct
    {
        const char *name;
        Error::Kind kind;
        QString says;
    } cases[] = {
        {"missing.xls", Error::Kind::Missing, "الملف «missing.xls» غير موجود"},
        {"text.xls", Error::Kind::NotSpreadsheet, notSpreadsheet},
        {"cut.xls", Error::Kind::Damaged, damaged},
        {"cut.xlsx", Error::Kind::Damaged, damaged},
        {"header-only.xls", Error::Kind::Damaged, damaged},
        {"empty.xlsx", Error::Kind::NotSpreadsheet, notSpreadsheet},
        {"scrambled.xls", Error::Kind::Damaged, damaged},
        {"document.docx", Error::Kind::NotSpreadsheet, notSpreadsheet},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(c.name);
        try {
            Workbook::read(file);
            ADD_FAILURE() << "accepted";
        } catch (const Error &error) {
            EXPECT_TRUE(error.message().contains(c.name)) << qPrintable(error.message());
            EXPECT_EQ(error.kind(), c.kind) << qPrintable(error.message());
            // The two texts follow different rules: error.message() has to contain the file name,
            // while the sentence for the user has to put it between « » and leave the folder out.
            const QString told = readFailure(file, error);
            EXPECT_TRUE(told.contains(c.says)) << qPrintable(told);
            EXPECT_TRUE(told.contains(QString("«%1»").arg(c.name))) << qPrintable(told);
            EXPECT_FALSE(told.contains(dir.path())) << qPrintable(told);
        }
    }
    // Writing a file below it makes folder.xls a directory. It exists, so the kind is Unreadable
    // and not Missing.
    dir.writeFile("folder.xls/inside", "x");
    try {
        Workbook::read(dir.filePath("folder.xls"));
        ADD_FAILURE() << "a folder accepted";
    } catch (const Error &error) {
        EXPECT_EQ(error.kind(), Error::Kind::Unreadable) << qPrintable(error.message());
    }
    EXPECT_THROW(Workbook::readXls(dir.filePath("folder.xls")), Error);
    EXPECT_THROW(Workbook::readXlsx(dir.filePath("folder.xls")), Error);

    // FreeXL itself fails on this one (see fixtures/README.md).
    EXPECT_THROW(Workbook::read(fixture("freexl-overrun.xls")), Error);

    // By content, not by name.
    dir.writeFile("really-xlsx.xls", xlsxData);
    EXPECT_EQ(Workbook::read(dir.filePath("really-xlsx.xls")).sheetCount(), 2);
    // read() picks the format from the bytes, while readXls() expects an .xls, so the same file
    // fails here.
    EXPECT_THROW(Workbook::readXls(dir.filePath("really-xlsx.xls")), Error);
}

} // namespace
