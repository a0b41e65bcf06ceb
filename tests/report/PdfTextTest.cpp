#include "tests/report/Fixture.h"

#include "platform/report/Bidi.h"
#include "platform/report/Output.h"
#include "platform/report/PdfText.h"
#include "tests/support/CopiedText.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <map>

using namespace report;

namespace reporttest {

namespace {

// A ToUnicode map laid out as Qt writes it: a range of one code, a range with an array and
// single codes. FEE3 (meem, initial), FE8E (alef, final), FEFC (lam-alef), 0031 (a digit).
const QByteArray kCMap = "/CIDInit /ProcSet findresource begin\n"
                         "12 dict begin\nbegincmap\n"
                         "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
                         "3 beginbfrange\n"
                         "<0000> <0000> <0000>\n"
                         "<0001> <0003> [<FEE3> <FE8E> <0031> ]\n"
                         "<0004> <0004> <FEFC>\n"
                         "endbfrange\n"
                         "2 beginbfchar\n<0005> <FEF4>\n<0006> <0628>\nendbfchar\n"
                         "endcmap\nend\nend\n";
const QByteArray kMapped = "/CIDInit /ProcSet findresource begin\n"
                           "12 dict begin\nbegincmap\n"
                           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
                           "3 beginbfrange\n"
                           "<0000> <0000> <0000>\n"
                           "<0001> <0003> [<0645> <0627> <0031> ]\n"
                           "<0004> <0004> <06270644>\n"
                           "endbfrange\n"
                           "2 beginbfchar\n<0005> <064A>\n<0006> <0628>\nendbfchar\n"
                           "endcmap\nend\nend\n";

QByteArray stream(const QByteArray &data)
{
    return "<< /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data
           + "\nendstream";
}

// A file as Qt's writer lays one out: objects numbered from 1 in the order given, each at the
// start of a line, then the cross-reference table in object order.
QByteArray pdfOf(const QList<QByteArray> &objects)
{
    QByteArray pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<<\n/Size " + QByteArray::number(objects.size() + 1)
           + " \n/Root 1 0 R\n>>\nstartxref\n" + QByteArray::number(xref) + " \n%%EOF\n";
    return pdf;
}

// Object number -> offset as the file's table gives them; empty when the table does not read.
std::map<int, qsizetype> xrefOf(const QByteArray &pdf)
{
    std::map<int, qsizetype> out;
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0)
        return out;
    const qsizetype xref = QByteArray(pdf.mid(startxref + 9).trimmed()).split(' ')[0]
                               .split('\n')[0]
                               .toLongLong();
    if (pdf.mid(xref, 4) != "xref")
        return {};
    const QList<QByteArray> lines = pdf.mid(xref, startxref - xref).split('\n');
    int next = 0;
    int left = 0;
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].startsWith("trailer"))
            break;
        const QList<QByteArray> parts = lines[i].trimmed().split(' ');
        if (left == 0 && parts.size() == 2) {
            next = parts[0].toInt();
            left = parts[1].toInt();
        } else if (left > 0 && parts.size() == 3) {
            if (parts[2] == "n")
                out[next] = parts[0].toLongLong();
            ++next;
            --left;
        }
    }
    return out;
}

// Every object the table names starts where it says, and the table is where startxref says.
void expectTableMatches(const QByteArray &pdf, int objects)
{
    const std::map<int, qsizetype> table = xrefOf(pdf);
    ASSERT_EQ(int(table.size()), objects);
    for (const auto &[number, offset] : table)
        EXPECT_TRUE(pdf.mid(offset).startsWith(QByteArray::number(number) + " 0 obj"))
            << "object " << number << " at " << offset;
}

// A written file's table names more than `moreThan` objects, each starting where it says.
void expectWholeTable(const QString &path, int moreThan)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    const std::map<int, qsizetype> table = xrefOf(pdf);
    ASSERT_GT(table.size(), size_t(moreThan));
    for (const auto &[number, offset] : table)
        ASSERT_TRUE(pdf.mid(offset).startsWith(QByteArray::number(number) + " 0 obj"))
            << "object " << number;
}

QByteArray streamOf(const QByteArray &pdf, int number)
{
    const qsizetype at = xrefOf(pdf).at(number);
    const qsizetype length = pdf.indexOf("/Length ", at) + 8;
    const qsizetype data = pdf.indexOf("stream\n", at) + 7;
    return pdf.mid(data, pdf.mid(length, pdf.indexOf(' ', length) - length).toLongLong());
}

QByteArray fontWithMap(int map)
{
    return "<< /Type /Font\n/Subtype /Type0\n/ToUnicode " + QByteArray::number(map) + " 0 R>>";
}

const QByteArray kFont = fontWithMap(2);

} // namespace

// The maps are rewritten wherever they stand: a map before the pages moves every object after
// it, and two fonts may share one map.
TEST(PdfText, MapsEachFontsGlyphsToLettersAndMovesTheTable)
{
    const QByteArray page = stream(QByteArray(5000, 'x'));
    struct Case
    {
        const char *name;
        QList<QByteArray> objects;
        QList<int> maps; // the objects that hold a map
    };
    const QList<Case> cases = {
        {"map at the end", {fontWithMap(4), page, page, stream(kCMap)}, {4}},
        {"map before the pages", {kFont, stream(kCMap), page, page}, {2}},
        {"two fonts, one map", {kFont, stream(kCMap), page, kFont}, {2}},
        {"two maps",
         {kFont, stream(kCMap), page, fontWithMap(5), stream(kCMap)},
         {2, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QByteArray> &objects = c.objects;
        QByteArray pdf = pdfOf(objects);
        const QByteArray pages = streamOf(pdf, 3);
        ASSERT_TRUE(mapGlyphsToLetters(pdf));
        expectTableMatches(pdf, int(objects.size()));
        for (int map : c.maps)
            EXPECT_EQ(streamOf(pdf, map).toStdString(), kMapped.toStdString());
        EXPECT_EQ(streamOf(pdf, 3), pages);
        EXPECT_TRUE(pdf.endsWith("%%EOF\n"));
    }
}

// The no-break space and hyphen that mark a break between numbers read as a right-to-left mark
// and the space or dash they print, the blank at a line's edge as the mark alone; a plain space
// and dash stay as they are.
TEST(PdfText, ReadsTheMarkedSpaceAndDashAfterARightToLeftMark)
{
    const QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                            "1 beginbfrange\n<0001> <0005> [<00A0> <2011> <0020> <002D> <2008> ]\n"
                            "endbfrange\nendcmap\nend\nend\n";
    QByteArray pdf = pdfOf({kFont, stream(cmap)});
    ASSERT_TRUE(mapGlyphsToLetters(pdf));
    EXPECT_TRUE(streamOf(pdf, 2).contains("[<200F0020> <200F002D> <0020> <002D> <200F> ]"))
        << streamOf(pdf, 2).toStdString();
}

// The end of a file, mapped alone from its offset, is what mapping the whole file makes of it;
// a map before that end cannot be reached, and the end is left as it is.
TEST(PdfText, MapsTheEndOfAFileFromItsOffset)
{
    const QByteArray page = stream(QByteArray(5000, 'x'));
    const QByteArray pdf = pdfOf({page, page, fontWithMap(5), fontWithMap(5), stream(kCMap)});
    QByteArray whole = pdf;
    ASSERT_TRUE(mapGlyphsToLetters(whole));
    const qsizetype fonts = xrefOf(pdf).at(3);
    for (const qsizetype from : {fonts, fonts - 100, qsizetype(100)}) {
        SCOPED_TRACE(from);
        QByteArray end = pdf.mid(from);
        ASSERT_TRUE(mapGlyphsToLetters(end, from));
        EXPECT_EQ((pdf.left(from) + end).toStdString(), whole.toStdString());
    }
    const QByteArray mapFirst = pdfOf({page, stream(kCMap), page, fontWithMap(2)});
    const qsizetype from = xrefOf(mapFirst).at(3);
    QByteArray end = mapFirst.mid(from);
    EXPECT_FALSE(mapGlyphsToLetters(end, from));
    EXPECT_EQ(end, mapFirst.mid(from));
}

TEST(PdfText, LeavesAFileWithNothingToMapAsItIs)
{
    const QByteArray letters = "1 beginbfchar\n<0001> <0645>\nendbfchar\n";
    for (const QByteArray &pdf : {pdfOf({stream("BT ET")}), pdfOf({kFont, stream(letters)})}) {
        QByteArray copy = pdf;
        EXPECT_TRUE(mapGlyphsToLetters(copy));
        EXPECT_EQ(copy, pdf);
    }
}

// A file not laid out as expected is refused whole, never half rewritten.
TEST(PdfText, RefusesAFileLaidOutOtherwise)
{
    QByteArray noTable = pdfOf({kFont, stream(kCMap)});
    noTable.truncate(noTable.indexOf("xref"));
    QByteArray noStartxref = pdfOf({kFont, stream(kCMap)});
    noStartxref.replace("startxref", "startXref");
    QByteArray indirectLength = pdfOf({kFont, "<< /Length 3 0 R >>\nstream\n" + kCMap
                                                  + "\nendstream", "600"});
    QByteArray pastTheEnd = pdfOf({kFont, stream(kCMap)});
    pastTheEnd.replace("/Length " + QByteArray::number(kCMap.size()), "/Length 99999");
    QByteArray hugeLength = pdfOf({kFont, stream(kCMap)});
    hugeLength.replace("/Length " + QByteArray::number(kCMap.size()),
                       "/Length 98765432109876543210987654321");
    const QList<QPair<const char *, QByteArray>> cases = {
        {"length too large for any file", hugeLength},
        {"no map object", pdfOf({"<< /ToUnicode 7 0 R >>", stream("BT ET")})},
        {"no cross-reference table", noTable},
        {"no startxref", noStartxref},
        {"length given elsewhere", indirectLength},
        {"length past the end", pastTheEnd},
    };
    for (const auto &[name, pdf] : cases) {
        SCOPED_TRACE(name);
        QByteArray copy = pdf;
        EXPECT_FALSE(mapGlyphsToLetters(copy));
        EXPECT_EQ(copy, pdf);
    }
}

// A long document: every page's text reads back as the letters typed, and the file's table
// stays whole for a reader that follows it.
TEST_F(ReportTest, LongPdfGivesItsLettersOnEveryPage)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (tools/setup.sh)";
    QList<Page> pages;
    const int count = 300;
    for (int n = 1; n <= count; ++n) {
        Page page;
        page.size = QSizeF(210, 297);
        for (int line = 0; line < 20; ++line) {
            PageItem item;
            item.rect = QRectF(20, 20 + line * 12, 170, 10);
            item.text = QStringLiteral("الصفحة %1 السطر %2 لا إله").arg(n).arg(line + 1);
            item.font = QFont(QStringLiteral("DejaVu Sans"), 11);
            item.alignment = Qt::AlignRight | Qt::AlignVCenter;
            page.items << item;
        }
        pages << page;
    }
    const QString path = work->filePath("long.pdf");
    ASSERT_TRUE(writePdf(pages, path));
    ASSERT_NO_FATAL_FAILURE(expectWholeTable(path, count));
    for (int n : {1, count / 2, count}) {
        QProcess process;
        process.start("pdftotext", {"-f", QString::number(n), "-l", QString::number(n), path,
                                    "-"});
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.readAllStandardError(), QByteArray());
        // pdftotext moves the spaces beside numbers in right-to-left lines.
        const QString text = withoutBidiMarks(QString::fromUtf8(process.readAllStandardOutput()))
                                 .remove(QLatin1Char(' '));
        for (int line : {1, 20}) {
            EXPECT_TRUE(text.contains(QStringLiteral("الصفحة%1السطر%2لاإله").arg(n).arg(line)))
                << n << "\n" << text.toStdString();
        }
    }
}

} // namespace reporttest

namespace reporttest {

// A first page far smaller than the rest: the room the document takes after its first page is
// no limit on the pages after it.
TEST_F(ReportTest, PdfOutgrowingItsFirstPageStaysWhole)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (tools/setup.sh)";
    const auto text = [](int page, int line) {
        return QStringLiteral("الصفحة %1 السطر %2 ").arg(page).arg(line).repeated(4);
    };
    QList<Page> pages;
    const int count = 60;
    for (int n = 1; n <= count; ++n) {
        Page page;
        page.size = QSizeF(210, 297);
        for (int line = 1; line <= (n == 1 ? 1 : 60); ++line) {
            PageItem item;
            item.rect = QRectF(10, 10 + line * 4.5, 190, 4);
            item.text = text(n, line);
            item.font = QFont(QStringLiteral("DejaVu Sans"), 6);
            page.items << item;
        }
        pages << page;
    }
    const QString path = work->filePath("growing.pdf");
    ASSERT_TRUE(writePdf(pages, path));
    ASSERT_NO_FATAL_FAILURE(expectWholeTable(path, count));
    QProcess process;
    process.start("pdftotext", {"-f", QString::number(count), "-l", QString::number(count), path,
                                "-"});
    ASSERT_TRUE(process.waitForFinished(20000));
    const QString last = withoutBidiMarks(QString::fromUtf8(process.readAllStandardOutput()))
                             .remove(QLatin1Char(' '));
    EXPECT_TRUE(last.contains(text(count, 60).remove(QLatin1Char(' ')))) << last.toStdString();
}

} // namespace reporttest

namespace reporttest {

using testsupport::lettersAndDigits;

// Numbers that a right-to-left line shows from the right come back in the order they were
// typed when the line is copied out of the PDF.
TEST_F(ReportTest, CopiedNumbersOfARightToLeftLineKeepTheirOrder)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (tools/setup.sh)";
    const QStringList lines = {QStringLiteral("للعام الدراسي 2026-2025"),
                               QStringLiteral("الأقسام 1.م.1 1.م.2 1.م.3 1.م.4"),
                               QStringLiteral("10.00 =<  > 12.00"), QStringLiteral("6.1 - 6.6"),
                               QStringLiteral("على 13 سا / 30 د")};
    Page page;
    page.size = QSizeF(210, 297);
    for (int i = 0; i < lines.size(); ++i) {
        PageItem item;
        item.rect = QRectF(20, 20 + i * 12, 170, 10);
        item.text = lines[i];
        item.font = QFont(QStringLiteral("DejaVu Sans"), 11);
        item.alignment = Qt::AlignRight | Qt::AlignVCenter;
        page.items << item;
    }
    // A class label beside a date, right-aligned and centred, and a line with wide blanks above
    // a legend in columns.
    const QList<std::pair<QRectF, QString>> cells = {
        {QRectF(20, 100, 40, 8), QStringLiteral("2010/06/27")},
        {QRectF(60, 100, 11, 8), QStringLiteral("4.م.3")},
        {QRectF(20, 110, 40, 8), QStringLiteral("2010/10/07")},
        {QRectF(60, 110, 11, 8), QStringLiteral("4.م.2")},
        {QRectF(80, 130, 120, 6), QStringLiteral("تستأنف الدراسة بعد الزوال على 13 سا / 30 د    أو    14 سا")},
        {QRectF(150, 137, 50, 6), QStringLiteral("- إس :   إستدراك")},
        {QRectF(100, 137, 50, 6), QStringLiteral("- دع :   دعم")},
        {QRectF(50, 137, 50, 6), QStringLiteral("- نش :   نشاط")},
    };
    for (int i = 0; i < cells.size(); ++i) {
        PageItem item;
        item.rect = cells[i].first;
        item.text = cells[i].second;
        item.font = QFont(QStringLiteral("DejaVu Sans"), 11);
        item.alignment = (i == 3 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter;
        page.items << item;
    }
    const QString path = work->filePath("numbers.pdf");
    ASSERT_TRUE(writePdf({page}, path));
    QProcess process;
    process.start("pdftotext", {"-enc", "UTF-8", path, "-"});
    ASSERT_TRUE(process.waitForFinished(20000));
    const QString copied = lettersAndDigits(QString::fromUtf8(process.readAllStandardOutput()));
    QStringList all = lines;
    for (const auto &cell : cells)
        all << cell.second;
    for (const QString &line : all)
        EXPECT_TRUE(copied.contains(lettersAndDigits(line)))
            << line.toStdString() << "\n" << copied.toStdString();
}

} // namespace reporttest
