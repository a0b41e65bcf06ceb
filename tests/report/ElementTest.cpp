/*
 * Builds small reports in memory, lays them out with prepare() and checks the texts and rectangles
 * that land on the pages. Bands and elements are added first, and page content is read only after
 * prepare(). The bidi tests need no report: they pass strings to the marking functions and compare
 * the results character by character. No report is shared between tests.
 */
#include "platform/report/Bidi.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "tests/report/Printers.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// A one-band report (no dataset: the detail prints once) whose texts are checked.
struct OneBand
{
    // Must stay declared before detail, whose initializer calls addDetail() on it.
    Report report{QStringLiteral("Test")};
    Band *detail = report.addDetail(QStringLiteral("Detail"), 10, nullptr);

    QStringList texts()
    {
        report.prepare();
        EXPECT_EQ(report.pageCount(), 1);
        // value(0) gives an empty list when there is no page, so a wrong page count is reported
        // without an out-of-range access.
        return report.pageTexts().value(0);
    }
};

} // namespace

TEST(ReportExpression, Arithmetic)
{
    struct Case
    {
        const char *expression;
        const char *mask;
        QString expected;
    };
    // Multiplication binds first: 7 - 2*3 is 1, which the mask "00" pads to "01". A "%" in the
    // mask is plain text and does not scale: 45.678 becomes "45.68 %". "#" drops digits that are
    // not needed, and the point with them, so 3 prints as "3" and not "3.00".
    const Case cases[] = {
        {"(12 + 14.5)/2", "", "13.25"},
        {"(12 + 14.5)/2", "00.00", "13.25"},
        {"7 - 2*3", "00", "01"},
        {"-2.5 * 2", "0.00", "-5.00"},
        {"10/0", "0.00", ""},
        {"'أ' + ' ' + 'ب'", "", "أ ب"},
        {"45.678", "0.00 %", "45.68 %"},
        {"12.5", "#.##", "12.5"},
        {"3", "#.##", "3"},
    };
    for (const Case &c : cases) {
        // A new report for each case, so no expression of an earlier case prints along.
        OneBand t;
        auto *e = t.detail->addExpression("E", {0, 0, 50, 8}, QString::fromUtf8(c.expression));
        e->setMask(QString::fromUtf8(c.mask));
        // An empty expected value stands for no text at all: 10/0 must leave the page's list
        // empty, not add an empty string to it.
        EXPECT_EQ(t.texts(), c.expected.isEmpty() ? QStringList() : QStringList{c.expected})
            << c.expression << " mask " << c.mask;
    }
}

TEST(ReportExpression, MalformedIsAnError)
{
    OneBand t;
    // The expression is parsed when it is added, so the error comes from addExpression() and
    // prepare() is never reached.
    for (const char *bad : {"(1 + 2", "1 +", "SUMM(x)", "'open", "2 $ 3", "SUM()"})
        EXPECT_THROW(t.detail->addExpression("E", {0, 0, 10, 5}, bad), Error) << bad;
}

TEST(ReportSystemData, PageNumbersAndDate)
{
    Report report("Test");
    // A fixed date keeps the expected title text independent of the day the test runs.
    report.setDate(QDate(2024, 5, 12));
    Band *footer = report.addBand(BandType::PageFooter, "Footer", 10);
    footer->addSystemData("Page", {0, 0, 40, 8}, SystemData::Kind::PageNumber, "صفحة : ");
    footer->addSystemData("Count", {50, 0, 40, 8}, SystemData::Kind::PageCount, "من ");
    footer->addSystemData("Bare", {100, 0, 10, 8}, SystemData::Kind::PageCount);
    Band *title = report.addBand(BandType::Title, "Title", 10);
    title->addSystemData("Date", {0, 0, 40, 8}, SystemData::Kind::Date, "في : ");
    Band *detail = report.addDetail("Detail", 200, nullptr);
    detail->addChild("Child", 200)->addLabel("L", {0, 0, 10, 5}, "x");

    report.prepare();
    // Page 1 already prints the total of 2, so the page count has to be known for the whole report
    // before its footer text is final.
    ASSERT_EQ(report.pageCount(), 2);
    // The child does not fit under its parent and moves to the next page.
    EXPECT_EQ(report.pageTexts()[0], QStringList({"في : 12/05/2024", "صفحة : 1", "من 2", "2"}));
    // The title band, and its date, is not repeated here, while the footer is; the footer's texts
    // follow those of the bands above it.
    EXPECT_EQ(report.pageTexts()[1], QStringList({"x", "صفحة : 2", "من 2", "2"}));
}

TEST(ReportMemo, WrapsAndStretchesItsBand)
{
    Report report("Test");
    Band *detail = report.addDetail("Detail", 10, nullptr);
    // Trimmed so that splitting at spaces gives exactly 60 words. Lines joined again by one space
    // give 60 only if wrapping neither loses nor breaks a word.
    const QString words = QString("كلمة ").repeated(60).trimmed();
    Memo *memo = detail->addMemo("M", {0, 0, 40, 8}, words);
    memo->setAutoStretch(true);
    Band *after = report.addBand(BandType::Summary, "After", 10);
    after->addLabel("End", {0, 0, 40, 8}, "النهاية");

    report.prepare();
    const Page &page = report.pages().first();
    QList<QRectF> lines;
    QRectF end;
    // A plain memo yields one Text item per wrapped line; the label of the next band is told apart
    // by its text.
    for (const PageItem &item : page.items) {
        if (item.text == "النهاية")
            end = item.rect;
        else if (item.kind == PageItem::Kind::Text)
            lines << item.rect;
    }
    // Shows that the text really wrapped, and guards lines.last() below.
    ASSERT_GT(lines.size(), 3);
    // Every word is kept, each line fits the memo, and the next band starts below the last.
    EXPECT_EQ(report.pageTexts()[0].mid(0, lines.size()).join(' ').split(' ').size(), 60);
    EXPECT_GE(end.top(), lines.last().bottom() - 0.01);
    // A line's rectangle has the memo's full width of 40, not the width of its words.
    for (const QRectF &r : lines)
        EXPECT_NEAR(r.width(), 40, 0.01);
}

TEST(ReportMemo, WithoutStretchKeepsTheBandHeight)
{
    Report report("Test");
    report.setMargins(10, 10, 10, 10);
    Band *detail = report.addDetail("Detail", 10, nullptr);
    detail->addMemo("M", {0, 0, 40, 8}, QString("كلمة ").repeated(60));
    Band *after = report.addBand(BandType::Summary, "After", 10);
    after->addLabel("End", {0, 0, 40, 8}, "النهاية");
    report.prepare();
    for (const PageItem &item : report.pages().first().items) {
        if (item.text == "النهاية") {
            // Top margin 10 plus band height 10 gives 20: the overflowing words do not push the
            // next band down.
            EXPECT_NEAR(item.rect.top(), 20, 0.01);
        }
    }
}

TEST(ReportLabels, SetByNameCaseInsensitive)
{
    Report report("Test");
    Band *detail = report.addDetail("Detail", 10, nullptr);
    for (int i = 0; i < 120; ++i)
        detail->addLabel(QString("AM%1").arg(i), {i * 1.0, 0, 1, 5});
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(report.setText(QString("am%1").arg(i), QString::number(i)));
    EXPECT_FALSE(report.setText("nothing", "x"));
    report.prepare();
    EXPECT_EQ(report.pageTexts()[0].size(), 120);
    // Names match whole: "am7" reached AM7, and the later "am70" to "am79" did not overwrite it.
    EXPECT_EQ(report.element<Label>("AM7")->text(), "7");
}

TEST(ReportBidi, IsolatesFractionsAndNegativesOnly)
{
    const QChar lri(0x2066), pdi(0x2069);
    // The slash and its blanks go inside one isolate with both numbers, so the fraction keeps its
    // left-to-right order.
    EXPECT_EQ(isolateNumbers("المعدل : 14.25 / 20"), QString("المعدل : ") + lri + "14.25 / 20" + pdi);
    EXPECT_EQ(isolateNumbers("الفارق -2.50"), QString("الفارق ") + lri + "-2.50" + pdi);
    // A date with dashes is isolated whole, unlike the year range "2024-2025" below.
    EXPECT_EQ(isolateNumbers("المؤرخ في 12-03-2000 و"),
              QString("المؤرخ في ") + lri + "12-03-2000" + pdi + " و");
    for (const char *kept : {"12/05/2024", "1.م.3", "2024 - 2025", "2024-2025", "12.50", "القسم"})
        EXPECT_EQ(isolateNumbers(QString::fromUtf8(kept)), QString::fromUtf8(kept)) << kept;
}

// Two numbers a right-to-left line shows from the right, with only signs between them: the
// first space of the signs becomes a no-break space and a right-to-left mark, else the first
// dash a no-break hyphen. Numbers joined into one, Latin words and isolated runs stay as typed.
TEST(ReportBidi, MarksTheSignsBetweenNumbersAReaderWouldSwap)
{
    const QString space = QString(QChar(kMarkedSpace)) + QChar(0x200F);
    const QString dash = QChar(kMarkedDash);
    // Only the first space of the signs changes: in "10.00 =<  > 12.00" the later blanks stay. The
    // dash is replaced only when there is no space, as in "2026-2025". Letters between the
    // numbers, as in the hours and minutes case, leave the line alone.
    const struct
    {
        const char *text;
        QString marked;
    } cases[] = {
        {"للعام الدراسي 2026-2025", QString::fromUtf8("للعام الدراسي 2026") + dash + "2025"},
        {"1.م.1 1.م.2 1.م.3", QString::fromUtf8("1.م.1") + space + QString::fromUtf8("1.م.2") + space
                                  + QString::fromUtf8("1.م.3")},
        {"10.00 =<  > 12.00", "10.00" + space + "=<  > 12.00"},
        {"6.1 - 6.6", "6.1" + space + "- 6.6"},
        {"(20) (C)", "(20)" + space + "(C)"},
        {"على 13 سا / 30 د", QString::fromUtf8("على 13 سا / 30 د")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(markNumberBreaks(QString::fromUtf8(c.text)), c.marked) << c.text;
    // "6.1-6.6" counts as joined and stays, while "6.1 - 6.6" above is marked.
    for (const char *kept : {"12.50", "12/05/2024", "العام 2026/2025", "6.1-6.6", "القسم 4.م.3",
                             "Classe 1 2", "12:30", "القسم"})
        EXPECT_EQ(markNumberBreaks(QString::fromUtf8(kept)), QString::fromUtf8(kept)) << kept;
    // Text that went through isolateNumbers() first must come out unchanged, although "14.25 / 20"
    // has blanks and a sign between two numbers.
    const QString isolated = isolateNumbers(QString::fromUtf8("المعدل : 14.25 / 20"));
    EXPECT_EQ(markNumberBreaks(isolated), isolated);
}

// A number at the end of an Arabic line gets a blank after it, and one at each end when asked; a line without an Arabic letter or ending otherwise stays.
TEST(ReportBidi, MarksANumberAtTheEdgeOfAnArabicLine)
{
    const QString edge = QChar(kEdgeSpace);
    const QString label = QString::fromUtf8("4.م.3");
    EXPECT_EQ(markNumberEdges(label, false), label + edge);
    EXPECT_EQ(markNumberEdges(label, true), edge + label + edge);
    // The isolate's closing character follows the last digit, yet the line still counts as ending
    // in a number; the blank goes after that character, outside the isolate.
    const QString isolated = isolateNumbers(QString::fromUtf8("الفارق -2.50"));
    EXPECT_EQ(markNumberEdges(isolated, false), isolated + edge);
    for (const char *kept : {"12.50", "2010/06/27", "القسم", "Classe 3", "3 أقسام"})
        EXPECT_EQ(markNumberEdges(QString::fromUtf8(kept), false), QString::fromUtf8(kept)) << kept;
}

// Blanks of two spaces or more print as no-break spaces; a single space, and a blank beside a
// Latin word, stay.
TEST(ReportBidi, MarksWideBlanks)
{
    const QString nbsp = QChar(kMarkedSpace);
    // Blanks are replaced one for one, four by four and two by two, so the gaps keep their number
    // of characters.
    EXPECT_EQ(markWideBlanks(QString::fromUtf8("30 د    أو  14 سا")),
              QString::fromUtf8("30 د") + nbsp.repeated(4) + QString::fromUtf8("أو") + nbsp + nbsp
                  + QString::fromUtf8("14 سا"));
    // One Latin neighbour is enough to keep a wide blank, even with Arabic on its other side.
    for (const char *kept : {"13 سا / 30 د", "BELKHEIR  Ilham", "القسم  B"})
        EXPECT_EQ(markWideBlanks(QString::fromUtf8(kept)), QString::fromUtf8(kept)) << kept;
}

TEST(ReportMemo, RichTextStretchesAndReads)
{
    Report report("Test");
    Band *detail = report.addDetail("Detail", 10, nullptr);
    Memo *memo = detail->addMemo("Obs", {0, 0, 60, 8});
    memo->setHtml("<p><b>ملاحظات :</b> " + QString("عمل جيد ").repeated(30) + "</p>");
    memo->setAutoStretch(true);
    report.addBand(BandType::Summary, "After", 10)->addLabel("End", {0, 0, 40, 8}, "النهاية");
    report.prepare();
    const Page &page = report.pages().first();
    // A rich text memo is a single item however many lines it fills, so the page holds just the
    // memo and the label.
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.items[0].kind, PageItem::Kind::RichText);
    // More than twice the declared height of 8, so the memo did stretch.
    EXPECT_GT(page.items[0].rect.height(), 16);
    EXPECT_GE(page.items[1].rect.top(), page.items[0].rect.bottom() - 0.01);
    EXPECT_TRUE(report.pageTexts()[0].first().startsWith("ملاحظات : عمل جيد"));
    // Checks only that drawing a page with rich text gives an image, not what the image shows.
    EXPECT_FALSE(renderPage(page, 40).isNull());
}
