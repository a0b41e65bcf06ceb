/*
 * Checks how a report turns its bands into pages: paper sizes, element positions, reading order,
 * the order of handlers, cancelling, and painting to an image. Most tests build a small report and
 * read pages(), pageTexts() or pageCount(), which need no call to prepare() first. Lengths are in
 * millimetres, and an element's x counts from the side where reading starts. The last test uses no
 * Report and gives hand-made Page and PageItem values straight to renderPage().
 */
#include "platform/report/Report.h"
#include "platform/report/Output.h"
#include "platform/report/Page.h"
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
    // Sizes are given as they must come out after turning: landscape A4 is 297 wide and 210 high,
    // so a turn left out or done twice fails.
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
        // A detail band with no table prints once, which gives the one page whose size is read
        // below.
        report.addDetail("Detail", 10, nullptr)->addLabel("L", {0, 0, 10, 5}, "x");
        // The 0.2 mm lets a size in whole points pass: 595 points are 209.9 mm, not 210.
        EXPECT_NEAR(report.pages().first().size.width(), c.size.width(), 0.2);
        EXPECT_NEAR(report.pages().first().size.height(), c.size.height(), 0.2);
    }
    Report custom("Test");
    custom.setCustomSize({210, 279});
    custom.addDetail("Detail", 10, nullptr);
    // No tolerance here: a custom size must come through exactly as it was set.
    EXPECT_EQ(custom.pages().first().size, QSizeF(210, 279));
}

TEST(ReportPage, PositionsCountFromTheStartSide)
{
    for (Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        Report report("Test");
        report.setDirection(direction);
        // Left, top, right, bottom. Left and right differ so that a mix-up of the two sides shows
        // in the result.
        report.setMargins(10, 10, 20, 10);
        report.addDetail("Detail", 10, nullptr)->addLabel("L", {5, 2, 30, 6}, "x");
        const PageItem &item = report.pages().first().items.first();
        // Right to left, the label ends 5 mm inside the right margin, at 210 - 20 - 5 = 185. Left
        // to right, it starts at 10 + 5 = 15. The top is 10 + 2 = 12 both ways.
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
        // Half a millimetre lower than "1", but 30 mm further along the same row. As x counts from
        // the start side, one expected order serves both directions.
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
    // A text set here is still in time for this printing: the label's onPrint below receives
    // "changed", not "x", and makes it "changed!".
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
    // The header's handler runs although the band holds no label, so it adds a call here but no
    // text to the page below.
    EXPECT_EQ(calls, QStringList({"report", "page", "header", "before", "field", "after"}));
    EXPECT_EQ(report.pageTexts().first(), QStringList{"changed!"});
}

TEST(ReportPage, ReportBeforePrintCancels)
{
    Report report("Test");
    report.addDetail("Detail", 10, nullptr)->addLabel("L", {0, 0, 10, 5}, "x");
    // Clearing the flag in the report's own handler stops the whole run, so not even an empty page
    // is left.
    report.beforePrint = [](bool &print) { print = false; };
    EXPECT_EQ(report.pageCount(), 0);
}

// Texts painted one after another each keep their own font, whatever the text before used or
// whatever else was painted between them: the page paints as its items painted one by one.
TEST(ReportPage, EachTextPaintsInItsOwnFont)
{
    const QFont plain(QStringLiteral("DejaVu Sans"), 11);
    QFont bold = plain;
    bold.setBold(true);
    const QFont large(QStringLiteral("DejaVu Sans"), 16);
    const QFont serif(QStringLiteral("DejaVu Serif"), 11);
    // Rows are 12 mm apart and 10 mm high, so neighbours keep a 2 mm gap; row 3 ends at 56 mm,
    // inside the 70 mm page.
    auto text = [](const QFont &font, int row) {
        report::PageItem item;
        item.rect = QRectF(10, 10 + row * 12, 120, 10);
        item.text = QStringLiteral("المعدل السنوي %1").arg(row);
        item.font = font;
        return item;
    };
    report::PageItem box;
    box.kind = report::PageItem::Kind::Rectangle;
    box.rect = QRectF(140, 10, 20, 20);
    // In turn: one font throughout, a change to bold and back, changes of size and family, and a
    // rectangle between two texts of the same font.
    const QList<QList<report::PageItem>> cases = {
        {text(plain, 0), text(plain, 1), text(plain, 2)},
        {text(plain, 0), text(bold, 1), text(plain, 2)},
        {text(large, 0), text(plain, 1), text(serif, 2), text(large, 3)},
        {text(bold, 0), box, text(bold, 1), text(plain, 2)},
    };
    for (int c = 0; c < cases.size(); ++c) {
        report::Page page;
        page.size = QSizeF(170, 70);
        page.items = cases[c];
        const QImage whole = report::renderPage(page, 150);
        // Each item on a page of its own, put together: the items do not overlap.
        QImage together(whole.size(), QImage::Format_RGB32);
        // White is the highest value in each channel, so the minimum taken below keeps whatever an
        // item painted.
        together.fill(Qt::white);
        for (const report::PageItem &item : cases[c]) {
            report::Page alone = page;
            alone.items = {item};
            const QImage one = report::renderPage(alone, 150);
            for (int y = 0; y < one.height(); ++y) {
                auto *to = reinterpret_cast<QRgb *>(together.scanLine(y));
                const auto *from = reinterpret_cast<const QRgb *>(one.constScanLine(y));
                // The darker value of each channel wins. This equals painting on one page only
                // while no two items touch the same pixel.
                for (int x = 0; x < one.width(); ++x)
                    to[x] = qRgb(std::min(qRed(to[x]), qRed(from[x])),
                                 std::min(qGreen(to[x]), qGreen(from[x])),
                                 std::min(qBlue(to[x]), qBlue(from[x])));
            }
        }
        EXPECT_TRUE(whole == together) << "case " << c;
    }
}
