// Files and printers get a report's pages as they are laid out, without the report keeping
// them: what they hold is what the same pages laid out and kept give.
#include "tests/report/Fixture.h"

#include "platform/report/Bidi.h"
#include "platform/report/Output.h"

#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

using namespace report;

namespace reporttest {

namespace {

// One page per pupil, numbered "صفحة x من n" at its foot.
class OnePerPupil : public Report
{
public:
    explicit OnePerPupil(db::Dataset *pupils, bool count = true)
        : Report("Pupils")
    {
        setTitle("التلاميذ");
        Band *detail = addDetail("Detail", 20, pupils);
        detail->setForceNewPage(true);
        detail->addField("Name", {0, 0, 80, 10}, "Nom");
        Band *foot = addBand(BandType::PageFooter, "Foot", 10);
        foot->addSystemData("Page", {0, 0, 40, 8}, SystemData::Kind::PageNumber, "صفحة ");
        if (count)
            foot->addSystemData("Count", {50, 0, 40, 8}, SystemData::Kind::PageCount, "من ");
    }
};

// Each page's text as pdftotext reads it, without its direction marks and spaces, in letters
// (a printer's file gives the shaped forms).
QStringList pdfPages(const QString &path)
{
    QProcess process;
    process.start("pdftotext", {path, "-"});
    if (!process.waitForFinished(60000))
        return {};
    QStringList pages = withoutBidiMarks(QString::fromUtf8(process.readAllStandardOutput()))
                            .normalized(QString::NormalizationForm_KC)
                            .remove(QLatin1Char(' '))
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

bool hasPdfTools()
{
    return !QStandardPaths::findExecutable("pdftotext").isEmpty();
}

} // namespace

// A file written while the report is laid out holds the very pages a kept layout gives, each
// numbered out of the whole document's count, and the report keeps none of them.
TEST_F(ReportTest, PdfIsWrittenAsItIsLaidOut)
{
    if (!hasPdfTools())
        GTEST_SKIP() << "pdftotext is not installed (tools/setup.sh)";
    addPupils(12, 2);
    auto pupils = table("Pupils", "Mat");
    for (const bool count : {true, false}) {
        SCOPED_TRACE(count ? "with the page count" : "without it");
        OnePerPupil streamed(pupils.get(), count);
        const QString path = work->filePath(QStringLiteral("streamed-%1.pdf").arg(count));
        ASSERT_TRUE(streamed.exportPdf(path));
        EXPECT_FALSE(streamed.isPrepared());

        OnePerPupil kept(pupils.get(), count);
        const QString keptPath = work->filePath(QStringLiteral("kept-%1.pdf").arg(count));
        ASSERT_EQ(kept.pageCount(), 12);
        ASSERT_TRUE(writePdf(kept.pages(), keptPath));

        const QStringList pages = pdfPages(path);
        ASSERT_EQ(pages.size(), 12);
        EXPECT_EQ(pages, pdfPages(keptPath));
        for (int n = 1; n <= 12; ++n) {
            const QString page = pages[n - 1];
            EXPECT_TRUE(page.contains(QStringLiteral("تلميذ%1\n").arg(n))) << page.toStdString();
            EXPECT_TRUE(page.contains(QStringLiteral("صفحة%1").arg(n))) << page.toStdString();
            EXPECT_EQ(page.contains(QStringLiteral("من12")), count) << page.toStdString();
        }
    }
}

// The printer has the first pages before the last ones are laid out, and gets only the pages
// of its range.
TEST_F(ReportTest, PrinterGetsThePagesAsTheyAreLaidOut)
{
    if (!hasPdfTools())
        GTEST_SKIP() << "pdftotext is not installed (tools/setup.sh)";
    addPupils(60, 2);
    auto pupils = table("Pupils", "Mat");
    OnePerPupil report(pupils.get());
    const QString path = work->filePath("printed.pdf");
    // The printed file's size as each page starts (its page count is counted on a first pass).
    QList<qint64> sizes;
    report.onStartPage = [&] { sizes << QFileInfo(path).size(); };
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    report.print(&printer);
    ASSERT_GE(sizes.size(), 60);
    EXPECT_GT(sizes.last(), 0);
    EXPECT_FALSE(report.isPrepared());
    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 60);
    EXPECT_TRUE(pages[59].contains("صفحة60")) << pages[59].toStdString();
    EXPECT_TRUE(pages[59].contains("من60")) << pages[59].toStdString();

    report.onStartPage = nullptr;
    const QString range = work->filePath("range.pdf");
    printer.setOutputFileName(range);
    printer.setFromTo(2, 3);
    report.print(&printer);
    const QStringList two = pdfPages(range);
    ASSERT_EQ(two.size(), 2);
    EXPECT_TRUE(two[0].contains("تلميذ2\n")) << two[0].toStdString();
    EXPECT_TRUE(two[1].contains("صفحة3")) << two[1].toStdString();
    EXPECT_TRUE(two[1].contains("من60")) << two[1].toStdString();
}

// Several reports in one file: each keeps its own numbering and count.
TEST_F(ReportTest, CompositePdfIsWrittenAsItIsLaidOut)
{
    if (!hasPdfTools())
        GTEST_SKIP() << "pdftotext is not installed (tools/setup.sh)";
    addPupils(5, 1);
    auto pupils = table("Pupils", "Mat");
    auto few = table("Pupils", "Mat");
    few->setFilter("Mat<='P0002'");
    few->setFiltered(true);
    OnePerPupil first(pupils.get());
    OnePerPupil second(few.get());
    CompositeReport both("الكل");
    both.add(&first);
    both.add(&second);
    const QString path = work->filePath("both.pdf");
    ASSERT_TRUE(both.exportPdf(path));
    EXPECT_FALSE(first.isPrepared());
    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 7);
    EXPECT_TRUE(pages[4].contains("صفحة5") && pages[4].contains("من5")) << pages[4].toStdString();
    EXPECT_TRUE(pages[6].contains("صفحة2") && pages[6].contains("من2")) << pages[6].toStdString();

    CompositeReport kept("الكل");
    kept.add(&first);
    kept.add(&second);
    const QString keptPath = work->filePath("both-kept.pdf");
    ASSERT_TRUE(writePdf(kept.pages(), keptPath));
    EXPECT_EQ(pages, pdfPages(keptPath));
}

// An empty report writes no file at all, as before.
TEST_F(ReportTest, ReportWithoutPagesWritesNoFile)
{
    auto pupils = table("Pupils", "Mat");
    OnePerPupil report(pupils.get());
    report.setPrintIfEmpty(false);
    const QString path = work->filePath("none.pdf");
    EXPECT_FALSE(report.exportPdf(path));
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace reporttest
