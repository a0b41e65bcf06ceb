#include "platform/report/Report.h"
#include "tests/report/Printers.h"

#include <gtest/gtest.h>

using namespace report;

TEST(ReportPage, PaperSizes)
{
    struct Case
    {
        Paper paper;
        QPageLayout::Orientation orientation;
        QSizeF size;
    };
    const Case cases[] = {
        {Paper::A4, QPageLayout::Portrait, {210, 297}},
        {Paper::A4, QPageLayout::Landscape, {297, 210}},
        {Paper::A3, QPageLayout::Landscape, {420, 297}},
        {Paper::A5, QPageLayout::Portrait, {148, 210}},
        {Paper::Letter, QPageLayout::Landscape, {279.4, 215.9}},
    };
    for (const Case &c : cases) {
        Report report("Test");
        report.setPaper(c.paper, c.orientation);
        report.addDetail("Detail", 10, nullptr)->addLabel("L", {0, 0, 10, 5}, "x");
        EXPECT_NEAR(report.pages().first().size.width(), c.size.width(), 0.2);
        EXPECT_NEAR(report.pages().first().size.height(), c.size.height(), 0.2);
    }
    Report custom("Test");
    custom.setCustomSize({210, 279});
    custom.addDetail("Detail", 10, nullptr);
    EXPECT_EQ(custom.pages().first().size, QSizeF(210, 279));
}

TEST(ReportPage, PositionsCountFromTheStartSide)
{
    for (Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        Report report("Test");
        report.setDirection(direction);
        report.setMargins(10, 10, 20, 10);
        report.addDetail("Detail", 10, nullptr)->addLabel("L", {5, 2, 30, 6}, "x");
        const PageItem &item = report.pages().first().items.first();
        if (direction == Qt::RightToLeft)
            EXPECT_NEAR(item.rect.right(), 210 - 20 - 5, 0.01);
        else
            EXPECT_NEAR(item.rect.left(), 10 + 5, 0.01);
        EXPECT_NEAR(item.rect.top(), 12, 0.01);
        // The start-side alignment is the page's right in Arabic, its left in French.
        EXPECT_EQ(item.alignment & Qt::AlignHorizontal_Mask,
                  direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    }
}

TEST(ReportPage, TextsInReadingOrder)
{
    for (Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        Report report("Test");
        report.setDirection(direction);
        Band *detail = report.addDetail("Detail", 20, nullptr);
        // Added out of order; "1" is at the start side of the first row.
        detail->addLabel("C", {0, 10, 20, 5}, "3");
        detail->addLabel("B", {30, 0.5, 20, 5}, "2");
        detail->addLabel("A", {0, 0, 20, 5}, "1");
        EXPECT_EQ(report.pageTexts().first(), QStringList({"1", "2", "3"}));
    }
}

TEST(ReportPage, HandlersRunInOrder)
{
    Report report("Test");
    QStringList calls;
    report.beforePrint = [&](bool &) { calls << "report"; };
    report.onStartPage = [&] { calls << "page"; };
    Band *header = report.addBand(BandType::PageHeader, "Header", 10);
    header->beforePrint = [&](bool &) { calls << "header"; };
    Band *detail = report.addDetail("Detail", 10, nullptr);
    Label *label = detail->addLabel("L", {0, 0, 30, 5}, "x");
    detail->beforePrint = [&](bool &) {
        calls << "before";
        label->setText("changed");
    };
    detail->afterPrint = [&](bool printed) { calls << (printed ? "after" : "skipped"); };
    label->onPrint = [&](QString &text) {
        calls << "field";
        text += "!";
    };
    report.prepare();
    EXPECT_EQ(calls, QStringList({"report", "page", "header", "before", "field", "after"}));
    EXPECT_EQ(report.pageTexts().first(), QStringList{"changed!"});
}

TEST(ReportPage, ReportBeforePrintCancels)
{
    Report report("Test");
    report.addDetail("Detail", 10, nullptr)->addLabel("L", {0, 0, 10, 5}, "x");
    report.beforePrint = [](bool &print) { print = false; };
    EXPECT_EQ(report.pageCount(), 0);
}
