#include "tests/report/Fixture.h"

#include "platform/report/Bidi.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/ScriptedInteraction.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QToolBar>

using namespace report;

namespace reporttest {

namespace {

// A laptop's screen under a taskbar, lower than the preview's own size (read by the test
// program's main()).
const bool laptopScreen = [] {
    if (!qEnvironmentVariableIsSet("VK_TEST_SCREEN"))
        qputenv("VK_TEST_SCREEN", "1366x698");
    return true;
}();

// A three-page report whose pages can be told apart.
class ThreePages : public Report
{
public:
    ThreePages()
        : Report("Three")
    {
        setTitle("ثلاث صفحات");
        Band *detail = addDetail("Detail", 250, nullptr);
        detail->addLabel("One", {0, 0, 80, 10}, "الصفحة الأولى");
        detail->addChild("Second", 250)->addLabel("Two", {0, 0, 80, 10}, "الصفحة الثانية");
        Band *third = addBand(BandType::Summary, "Third", 250);
        third->addLabel("Three", {0, 0, 80, 10}, "الصفحة الثالثة");
        third->addShape("Box", {0, 20, 50, 30})->setFill(Qt::black);
        addBand(BandType::PageFooter, "Foot", 10)
            ->addSystemData("Page", {0, 0, 40, 8}, SystemData::Kind::PageNumber, "صفحة : ");
    }
};

} // namespace

TEST_F(ReportTest, PreviewWindowNavigatesAndZooms)
{
    ThreePages report;
    ASSERT_EQ(report.pageCount(), 3);
    PreviewDialog preview(report.pages(), report.title());
    preview.resize(900, 700);
    preview.show();
    EXPECT_EQ(preview.windowTitle(), "ثلاث صفحات");
    EXPECT_EQ(preview.currentPage(), 0);
    auto *label = preview.findChildren<QLabel *>().value(0);
    ASSERT_TRUE(label);
    EXPECT_EQ(withoutBidiMarks(label->text()), "1 / 3");
    preview.showPage(7);
    EXPECT_EQ(preview.currentPage(), 2);
    EXPECT_EQ(withoutBidiMarks(label->text()), "3 / 3");
    preview.showPage(-1);
    EXPECT_EQ(preview.currentPage(), 0);
    preview.showPage(1);
    const QString keep = qEnvironmentVariable("VK_REPORT_SAMPLES");
    if (!keep.isEmpty())
        preview.grab().save(keep + "/preview.png");
}

TEST_F(ReportTest, PreviewOpensAtPageWidthAndFollowsTheWindow)
{
    ThreePages report;
    PreviewDialog preview(report.pages(), report.title());
    // Sized before it shows, as a window manager does: the dialog hears of its size before
    // the scroll area does.
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(800, 600);
    preview.show();
    QCoreApplication::processEvents();
    auto *scroll = preview.findChild<QScrollArea *>();
    ASSERT_TRUE(scroll);
    QWidget *page = scroll->widget();
    // Page width: the page fills the visible width but for a margin and the scroll bar's room.
    const auto fitsWidth = [&] {
        const int room = scroll->maximumViewportSize().width();
        EXPECT_GT(room, 300);
        EXPECT_LE(page->width(), room);
        EXPECT_GE(page->width(), room - 60);
    };
    fitsWidth();
    const int opened = page->width();

    preview.resize(500, 400);
    QCoreApplication::processEvents();
    fitsWidth();
    EXPECT_LT(page->width(), opened);

    // A fixed zoom keeps its size whatever the window does; the whole page fits both ways.
    auto *zoom = preview.findChild<QComboBox *>();
    ASSERT_TRUE(zoom);
    zoom->setCurrentIndex(zoom->findData(100));
    const QSize actual = page->size();
    preview.resize(700, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->size(), actual);
    zoom->setCurrentIndex(zoom->findData(-1));
    EXPECT_LE(page->height(), scroll->maximumViewportSize().height());
    EXPECT_LE(page->width(), scroll->maximumViewportSize().width());
}

TEST_F(ReportTest, PreviewOpensWithinTheScreen)
{
    // The test screen is lower than the preview's own size: maximised it fills the free area,
    // and restored, or where nothing maximises it, it is no larger.
    ThreePages report;
    PreviewDialog preview(report.pages(), report.title());
    const QRect room = preview.screen()->availableGeometry();
    ASSERT_LT(room.height(), 700);
    EXPECT_TRUE(room.contains(preview.normalGeometry()))
        << preview.normalGeometry().width() << "x" << preview.normalGeometry().height();
    preview.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(preview.isMaximized());
    EXPECT_TRUE(room.contains(preview.frameGeometry()));
    preview.showNormal();
    QCoreApplication::processEvents();
    EXPECT_TRUE(room.contains(preview.frameGeometry()))
        << preview.frameGeometry().width() << "x" << preview.frameGeometry().height() << " at "
        << preview.frameGeometry().x() << "," << preview.frameGeometry().y();
    // What is left is the page's.
    auto *scroll = preview.findChild<QScrollArea *>();
    ASSERT_TRUE(scroll);
    EXPECT_GT(scroll->viewport()->height(), room.height() / 2);
}

TEST_F(ReportTest, PrintsThroughAPrinter)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (tools/setup.sh)";
    ThreePages report;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(work->filePath("printed.pdf"));
    report.print(&printer);
    QProcess info;
    info.start("pdfinfo", {work->filePath("printed.pdf")});
    ASSERT_TRUE(info.waitForFinished(20000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression("Pages:\\s+3"))) << out.toStdString();
}

TEST_F(ReportTest, PrintDialogCancelledPrintsNothing)
{
    ThreePages report;
    ui::ScriptedInteraction script;
    script.answerPrint(false);
    EXPECT_FALSE(report.printWithDialog());
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].kind, ui::Request::Kind::Print);
}

TEST_F(ReportTest, CompositePreviewShowsAllPages)
{
    ThreePages first;
    ThreePages second;
    CompositeReport both("الكل");
    both.add(&first);
    both.add(&second);
    ui::ScriptedInteraction script;
    script.answerPreview();
    both.preview();
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].pages.size(), 6);
    EXPECT_EQ(script.requests()[0].pages[3], QStringList({"الصفحة الأولى", "صفحة : 1"}));
}

TEST_F(ReportTest, PngPagesPaintTheItems)
{
    ThreePages report;
    const QImage third = renderPage(report.pages()[2], 50);
    // The black box of the third page: 20 mm down, at the right margin.
    const qreal px = 50 / 25.4;
    EXPECT_EQ(third.pixelColor(qRound((210 - 10 - 25) * px), qRound((10 + 35) * px)),
              QColor(Qt::black));
    EXPECT_EQ(third.pixelColor(qRound(100 * px), qRound(200 * px)), QColor(Qt::white));
}

} // namespace reporttest
