/*
 * Writes one small table as .xlsx and as .docx, then checks what landed on disk. pupilList()
 * supplies the table. The .xlsx is read back through Workbook for its values, and both kinds are
 * opened as zip archives by unzip() for the layout; docxTableRows() turns the document XML back
 * into rows of text. Failed writes are covered too: they must throw, and a file already there must
 * keep its content.
 */
#include "platform/office/DocxWriter.h"
#include "platform/office/Error.h"
#include "platform/office/FileData.h"
#include "platform/office/Workbook.h"
#include "platform/office/XlsxWriter.h"
#include "platform/office/Zip.h"

#include "tests/support/WorkDir.h"

#include <QDate>
#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace office;

namespace {

// The rows mix values a writer must tell apart: numbers, text, a date, a year kept as text, a null
// QVariant, an invalid QDate and characters reserved in XML. The title line is empty but still
// takes a row, so in the .xlsx the header is row 2 and the pupils are rows 3 to 5.
ExportTable pupilList()
{
    ExportTable table;
    table.titleLines = {QString()};
    table.header = {"رقم", "اللقب", "الإسم", "تاريخ الإزدياد", "الفصل.1"};
    table.rows = {
        {1, "بن علي", "محمد", QDate(2010, 3, 15), 12.5},
        {2, "سعيدي", "فاطمة الزهراء", "2009", QVariant()},
        {3, "Dupont <&>", "Jean", QDate(), 9.0},
    };
    // One format per column, empty for none. "00.00" turns 12.5 into 12.50 and 9.0 into 09.00.
    table.numberFormats = {QString(), QString(), QString(), QString(), "00.00"};
    return table;
}

QHash<QString, QByteArray> unzip(const QString &fileName)
{
    return readZip(readWholeFile(fileName, 1 << 24), [](const QString &) { return true; });
}

TEST(XlsxWriter, ReadsBackWithTheLayoutAsked)
{
    testsupport::WorkDir dir;
    const QString file = dir.filePath("ELEVES.xlsx");
    writeXlsx(file, pupilList());

    const Workbook workbook = Workbook::readXlsx(file);
    ASSERT_EQ(workbook.sheetNames(), QStringList{"Sheet 1"});
    const Sheet &sheet = workbook.firstSheet();
    EXPECT_TRUE(sheet.rows("A1", false).value(0).isEmpty()); // the empty title line
    EXPECT_EQ(sheet.cell("B2").text(), "اللقب");
    EXPECT_EQ(sheet.cell("A3").number(), 1);
    EXPECT_EQ(sheet.cell("C4").text(), "فاطمة الزهراء");
    EXPECT_EQ(sheet.cell("D3").date(), QDate(2010, 3, 15));
    EXPECT_EQ(sheet.cell("D4").text(), "2009");
    EXPECT_TRUE(sheet.cell("E4").isEmpty());
    EXPECT_EQ(sheet.cell("E3").number(), 12.5);
    EXPECT_EQ(sheet.cell("B5").text(), "Dupont <&>");
    EXPECT_TRUE(sheet.cell("D5").isEmpty());

    const auto parts = unzip(file);
    const QByteArray sheetXml = parts.value("xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheetXml.contains("rightToLeft=\"1\""));
    // In a footer &C centres, &P is the page number and &N the page count; each & has to be
    // escaped in the XML.
    EXPECT_TRUE(sheetXml.contains("<oddFooter>&amp;CPage &amp;P of &amp;N</oddFooter>"));
    // Widths fitted: the long name column is wider than the number column.
    QXmlStreamReader xml(sheetXml);
    QList<double> widths;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("col"))
            widths.append(xml.attributes().value("width").toDouble());
    }
    // Expects one col element per column: a single element covering several columns would shorten
    // the list and shift the indexes below.
    ASSERT_EQ(widths.size(), 5);
    EXPECT_GT(widths[2], widths[0]);
    EXPECT_GT(widths[3], widths[0]);
    // The header row is bold and the averages carry their format.
    const QByteArray styles = parts.value("xl/styles.xml");
    EXPECT_TRUE(styles.contains("<b/>"));
    EXPECT_TRUE(styles.contains("formatCode=\"00.00\""));
    // Compares raw text, so a change of attribute order or of the header's style number in the
    // writer has to be followed here.
    EXPECT_TRUE(sheetXml.contains("<c r=\"B2\" s=\"1\""));
}

TEST(XlsxWriter, FailureLeavesTheOldFile)
{
    testsupport::WorkDir dir;
    EXPECT_THROW(writeXlsx(dir.filePath("no/such/folder/x.xlsx"), pupilList()), Error);

    dir.writeFile("old.xlsx", "previous");
    XlsxOptions options;
    options.sheetName = "bad/name:*"; // not a valid sheet name
    EXPECT_THROW(writeXlsx(dir.filePath("old.xlsx"), pupilList(), options), Error);
    // The old content is not a workbook, so finding it unchanged proves that the failed write
    // neither replaced nor emptied the file.
    EXPECT_EQ(readWholeFile(dir.filePath("old.xlsx"), 100), "previous");
}

// The text of each table row of a .docx, cell by cell.
QList<QStringList> docxTableRows(const QByteArray &document)
{
    // Counts on a flat table: tr opens a row, tc a cell, and each t is added to the last cell,
    // which joins text split over several runs. Text before the first row is passed over. name()
    // gives the tag without its w: prefix.
    QList<QStringList> rows;
    QXmlStreamReader xml(document);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("tr"))
            rows.append(QStringList());
        else if (xml.isStartElement() && xml.name() == QLatin1String("tc"))
            rows.last().append(QString());
        else if (xml.isStartElement() && xml.name() == QLatin1String("t") && !rows.isEmpty())
            rows.last().last() += xml.readElementText();
    }
    // atEnd() is also true after a parse error, so without this check a broken document would pass
    // for a short one.
    EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    return rows;
}

TEST(DocxWriter, LandscapeRightToLeftTable)
{
    testsupport::WorkDir dir;
    const QString file = dir.filePath("ELEVES.docx");
    writeDocx(file, pupilList());

    const auto parts = unzip(file);
    for (const char *part : {"[Content_Types].xml", "_rels/.rels", "word/document.xml",
                             "word/styles.xml", "word/_rels/document.xml.rels"})
        EXPECT_TRUE(parts.contains(part)) << part;
    const QByteArray document = parts.value("word/document.xml");
    const QList<QStringList> rows = docxTableRows(document);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], QStringList({"رقم", "اللقب", "الإسم", "تاريخ الإزدياد", "الفصل.1"}));
    // Table cells in a .docx hold text, so the writer itself has to apply the date and number
    // formats.
    EXPECT_EQ(rows[1], QStringList({"1", "بن علي", "محمد", "15/03/2010", "12.50"}));
    EXPECT_EQ(rows[2], QStringList({"2", "سعيدي", "فاطمة الزهراء", "2009", ""}));
    EXPECT_EQ(rows[3], QStringList({"3", "Dupont <&>", "Jean", "", "09.00"}));

    EXPECT_TRUE(document.contains("w:orient=\"landscape\""));
    // A4 in twentieths of a point, with the long side as the width.
    EXPECT_TRUE(document.contains("<w:pgSz w:w=\"16838\" w:h=\"11906\""));
    EXPECT_TRUE(document.contains("<w:bidiVisual/>"));
    EXPECT_TRUE(document.contains("<w:tblHeader/>"));

    DocxOptions portrait;
    portrait.landscape = false;
    portrait.rightToLeft = false;
    writeDocx(file, pupilList(), portrait);
    const QByteArray second = unzip(file).value("word/document.xml");
    EXPECT_FALSE(second.contains("landscape"));
    EXPECT_FALSE(second.contains("bidi"));

    EXPECT_THROW(writeDocx(dir.filePath("no/such/folder/x.docx"), pupilList()), Error);
}

} // namespace
