// The text-fits check: a text wider than its box, or drawn over another, is found on the
// laid-out pages.
#include "platform/report/Fit.h"
#include "platform/report/Measure.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ScriptedInteraction.h"
#include "tests/report/Printers.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

struct Placed
{
    QRectF rect;
    const char *text;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Labels placed on an Arabic A4 page as a right-to-left report places them (start side the
// right), each in its designed type: the check measures the items as they are given.
Page pageOf(const QList<Placed> &labels, int size = 8)
{
    Page page;
    page.size = {210, 297};
    QFont font = ui::font(QStringLiteral("Traditional Arabic"), size);
    font.setHintingPreference(QFont::PreferNoHinting);
    for (const Placed &p : labels) {
        PageItem item;
        item.rect = p.rect;
        item.text = QString::fromUtf8(p.text);
        item.font = font;
        Qt::Alignment horizontal = p.alignment & Qt::AlignHorizontal_Mask;
        if (horizontal == Qt::AlignLeft)
            horizontal = Qt::AlignRight;
        else if (horizontal == Qt::AlignRight)
            horizontal = Qt::AlignLeft;
        item.alignment = horizontal | Qt::AlignVCenter;
        page.items << item;
    }
    return page;
}

QStringList described(const Page &page)
{
    QStringList out;
    for (const Misfit &m : misfits(page))
        out << m.describe(page);
    return out;
}

} // namespace

TEST(ReportFit, TextWiderThanItsBox)
{
    struct Case
    {
        const char *name;
        Placed label;
        bool fits;
    };
    const Case cases[] = {
        {"two marks in a 10 mm cell", {{0, 0, 10, 7}, "18.7517.00"}, false},
        {"one mark in a 10 mm cell", {{0, 0, 10, 7}, "17.00"}, true},
        {"centred, too wide", {{0, 0, 12, 7}, "معدل القسم :", Qt::AlignHCenter}, false},
        {"centred, fits", {{0, 0, 40, 7}, "معدل القسم :", Qt::AlignHCenter}, true},
        {"end side, too wide", {{0, 0, 15, 7}, "الرتبة في القسم", Qt::AlignRight}, false},
        {"a spaced mark over twenty", {{0, 0, 14, 7}, "14.25 / 20"}, false},
        {"blanks only", {{0, 0, 2, 7}, "      "}, true},
    };
    for (const Case &c : cases) {
        const Page page = pageOf({c.label});
        const QList<Misfit> found = misfits(page);
        EXPECT_EQ(found.isEmpty(), c.fits) << c.name << ": "
                                           << described(page).join(" | ").toStdString();
        for (const Misfit &m : found) {
            EXPECT_EQ(m.kind, Misfit::Kind::TooWide) << c.name;
            EXPECT_GT(m.excess, 0.1) << c.name;
        }
    }
}

// The painter clips a text at its box less the padding on either side: a text that would fit
// the whole box but not that is cut where it prints.
TEST(ReportFit, TheLettersStayInsideThePadding)
{
    const char *text = "المجموع";
    const PageItem probe = pageOf({{{0, 0, 100, 7}, text}}).items.first();
    const qreal width = textWidthMm(probe.font, probe.text);
    struct Case
    {
        const char *name;
        qreal room; // the box's width less the text's
        Qt::Alignment alignment;
        qreal lost; // mm clipped off on one side, 0 when it fits
    };
    const Case cases[] = {
        {"set right, room for one padding only", 1.0, Qt::AlignRight, 0.6},
        {"set left, room for one padding only", 1.0, Qt::AlignLeft, 0.6},
        {"centred, room for one padding only", 1.0, Qt::AlignHCenter, 0.3},
        {"centred, room for both paddings", 1.7, Qt::AlignHCenter, 0},
        {"set right, room for both paddings", 1.7, Qt::AlignRight, 0},
    };
    for (const Case &c : cases) {
        const Page page = pageOf({{{0, 0, width + c.room, 7}, text, c.alignment}});
        const QList<Misfit> found = misfits(page);
        EXPECT_EQ(found.isEmpty(), c.lost == 0) << c.name << ": "
                                                << described(page).join(" | ").toStdString();
        if (c.lost > 0 && !found.isEmpty())
            EXPECT_NEAR(found[0].excess, c.lost, 0.02) << c.name;
    }
}

TEST(ReportFit, TheLettersStayInsideTheBox)
{
    const Page page = pageOf({{{0, 0, 10, 7}, "18.7517.00"}, {{20, 0, 40, 7}, "القسم"}});
    const QRectF wide = inkRect(page.items[0]);
    const QRectF fits = inkRect(page.items[1]);
    // Set against the start side (the right), the first one spills out at the left.
    EXPECT_NEAR(wide.right(), page.items[0].rect.right() - 0.8, 0.01);
    EXPECT_LT(wide.left(), page.items[0].rect.left() - 1);
    EXPECT_TRUE(page.items[1].rect.contains(fits));
    EXPECT_GT(fits.height(), 1);
    const QList<Misfit> found = misfits(page);
    ASSERT_EQ(found.size(), 1);
    EXPECT_NEAR(found[0].excess, page.items[0].rect.left() + 0.8 - wide.left(), 0.01);
    EXPECT_EQ(found[0].describe(page).left(12), QStringLiteral("too wide by "));
}

TEST(ReportFit, TextsDrawnOverEachOther)
{
    struct Case
    {
        const char *name;
        QList<Placed> labels;
        int overlaps;
    };
    const Case cases[] = {
        // The caption and its value placed in the same place.
        {"same place",
         {{{0, 0, 30, 7}, "معدل القسم :"}, {{0, 0, 30, 7}, "12.50"}},
         1},
        // Boxes that overlap while their letters do not: a short caption and its value.
        {"boxes overlap, letters apart",
         {{{0, 0, 40, 7}, "المعدل :"}, {{20, 0, 40, 7}, "12.50", Qt::AlignRight}},
         0},
        {"one row above the other", {{{0, 0, 40, 7}, "اللقب"}, {{0, 7, 40, 7}, "الاسم"}}, 0},
        // A line set 1.5 mm under another: the letters of both meet.
        {"rows too close",
         {{{0, 0, 40, 6}, "الجمهورية"}, {{0, 1.5, 40, 6}, "الجمهورية"}},
         1},
    };
    for (const Case &c : cases) {
        const Page page = pageOf(c.labels);
        const QList<Misfit> found = misfits(page);
        const int overlaps = int(std::count_if(found.begin(), found.end(), [](const Misfit &m) {
            return m.kind == Misfit::Kind::Overlap;
        }));
        EXPECT_EQ(overlaps, c.overlaps) << c.name << ": "
                                        << described(page).join(" | ").toStdString();
    }
}

TEST(ReportFit, PreviewRecorderKeepsThePages)
{
    Report report("Test");
    report.setTitle("قائمة");
    report.addBand(BandType::Title, "Band", 20)->addLabel("L", {0, 0, 10, 7}, "18.7517.00");
    ui::ScriptedInteraction script;
    script.answerPreview();
    PreviewRecorder recorder;
    report.preview();
    ASSERT_EQ(recorder.previews().size(), 1);
    EXPECT_EQ(recorder.titles(), QStringList{QStringLiteral("قائمة")});
    EXPECT_EQ(misfits(recorder.previews()[0][0]).size(), 1);
}

// A text too wide for its cell less the padding prints whole in a smaller type, down to a
// share of its designed size; wrapped lines that do not stand in their box likewise. Past
// that share it stays in the smallest type, and the check still finds it.
TEST(ReportFit, TextsPrintSmallerRatherThanCut)
{
    const QFont designed = ui::font(QStringLiteral("Traditional Arabic"), 10);
    const QString total = QString::fromUtf8("المجموع");
    const QString remark = QString::fromUtf8("يتحسن مستواه في الرياضيات إذا واصل العمل بجد");
    const qreal totalWidth = textWidthMm(designed, total);
    const QString code = QString::fromUtf8("رمز التلميذ");
    const qreal codeWidth = textWidthMm(designed, code);
    struct Case
    {
        const char *name;
        QString text;
        QRectF box;
        bool wrap;
        bool stretch;
        bool smaller; // printed in a smaller type than designed
        bool fits;
        int lines = 0; // printed, when it matters
    };
    const Case cases[] = {
        {"fits its cell", total, {0, 0, totalWidth + 2, 7}, false, false, false, true},
        {"fits the cell, not its padding", total, {0, 0, totalWidth + 1, 7}, false, false, true,
         true},
        {"far too wide", QStringLiteral("18.7517.00"), {0, 0, 8, 7}, false, false, true, false},
        {"wrapped, three lines in a box of two", remark, {0, 0, 30, 10}, true, false, true,
         true},
        {"wrapped, the box grows", remark, {0, 0, 30, 10}, true, true, false, true},
        {"a heading wrapping by a little keeps its line", code,
         {0, 0, codeWidth * 0.93 + 1.6, 10}, true, false, true, true, 1},
        {"a heading wrapping by much breaks", code, {0, 0, codeWidth * 0.6 + 1.6, 10}, true,
         false, false, true, 2},
    };
    for (const Case &c : cases) {
        Report report("Test");
        report.setFont("Traditional Arabic", 10);
        Band *band = report.addBand(BandType::Title, "Band", 40);
        Label *label = band->addLabel(QStringLiteral("L"), c.box, c.text);
        label->setWordWrap(c.wrap);
        label->setAutoStretch(c.stretch);
        const Page page = report.pages().first();
        QString printed;
        int lines = 0;
        qreal step = 0;
        qreal top = 1e9;
        qreal bottom = -1e9;
        for (const PageItem &item : page.items) {
            if (item.kind != PageItem::Kind::Text)
                continue;
            printed += item.text;
            ++lines;
            EXPECT_GE(item.font.pointSizeF(), 10 * kSmallestType - 1e-6) << c.name;
            EXPECT_EQ(item.font.pointSizeF() < 10, c.smaller) << c.name;
            step = lineStepMm(item.font);
            top = std::min(top, item.rect.top());
            bottom = std::max(bottom, item.rect.bottom());
        }
        // Every word prints, none cut.
        EXPECT_EQ(QString(printed).remove(QLatin1Char(' ')), QString(c.text).remove(QLatin1Char(' ')))
            << c.name;
        EXPECT_EQ(misfits(page).isEmpty(), c.fits) << c.name << ": "
                                                    << described(page).join(" | ").toStdString();
        if (c.lines > 0)
            EXPECT_EQ(lines, c.lines) << c.name;
        if (c.wrap && !c.stretch) {
            EXPECT_GT(step, 0) << c.name;
            EXPECT_LE(bottom - top, c.box.height() + 0.1) << c.name;
        }
    }
}

// No text prints below 6 pt: a text too wide for its cell shrinks to that floor and no
// further (the check then finds it too wide), a heading breaks rather than keep its line in a
// smaller type, and a text or a chart set smaller than the floor is found too small.
TEST(ReportFit, NoTextPrintsBelowTheFloor)
{
    const QString code = QString::fromUtf8("رمز التلميذ");
    struct Case
    {
        const char *name;
        qreal designed;
        QString text;
        qreal widthShare; // of the text's width in its designed type, padding aside
        bool wrap;
        qreal printed;
        int lines;
        bool tooWide;
        bool tooSmall;
    };
    const Case cases[] = {
        {"10 pt down to its share", 10, QStringLiteral("18.7517.00"), 0.5, false, 7, 1, true,
         false},
        {"8 pt stops at the floor", 8, QStringLiteral("18.7517.00"), 0.5, false, 6, 1, true,
         false},
        {"7 pt stops at the floor", 7, QStringLiteral("08:00-09:00"), 0.6, false, 6, 1, true,
         false},
        {"7 pt fits above the floor", 7, QStringLiteral("08:00-09:00"), 0.9, false, 6.25, 1,
         false, false},
        {"a small heading breaks", 6.5, code, 0.9, true, 6.5, 2, false, false},
        {"designed smaller keeps its type", 5, QStringLiteral("17.00"), 2, false, 5, 1, false,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Report report("Test");
        report.setFont("Traditional Arabic", c.designed);
        const qreal width = textWidthMm(ui::font(QStringLiteral("Traditional Arabic"),
                                                 c.designed),
                                        c.text)
                                * c.widthShare
                            + 1.6;
        Label *label = report.addBand(BandType::Title, "Band", 40)
                           ->addLabel(QStringLiteral("L"), {0, 0, width, 12}, c.text);
        label->setWordWrap(c.wrap);
        const Page page = report.pages().first();
        int lines = 0;
        for (const PageItem &item : page.items) {
            if (item.kind != PageItem::Kind::Text)
                continue;
            ++lines;
            EXPECT_NEAR(item.font.pointSizeF(), c.printed, 1e-6);
        }
        EXPECT_EQ(lines, c.lines);
        const QList<Misfit> found = misfits(page);
        const auto has = [&found](Misfit::Kind kind) {
            return std::any_of(found.begin(), found.end(),
                               [kind](const Misfit &m) { return m.kind == kind; });
        };
        EXPECT_EQ(has(Misfit::Kind::TooWide), c.tooWide)
            << described(page).join(" | ").toStdString();
        EXPECT_EQ(has(Misfit::Kind::TooSmall), c.tooSmall)
            << described(page).join(" | ").toStdString();
    }

    // Items set in a given type, and charts: their texts print in the chart's type.
    Page page = pageOf({{{0, 0, 40, 7}, "5.00"}, {{50, 0, 40, 7}, "5.75"},
                        {{100, 0, 40, 7}, "6.00"}, {{150, 0, 40, 7}, "9.00"}});
    for (PageItem &item : page.items)
        item.font.setPointSizeF(item.text.toDouble());
    for (qreal points : {5.0, 7.0}) {
        PageItem chart;
        chart.kind = PageItem::Kind::Chart;
        chart.rect = {0, 20 + points * 10, 190, 60};
        auto data = std::make_shared<ChartData>();
        data->title = QStringLiteral("chart %1").arg(points);
        data->font = ui::font(QStringLiteral("Traditional Arabic"), points);
        chart.chart = data;
        page.items << chart;
    }
    QStringList small;
    for (const Misfit &m : misfits(page)) {
        EXPECT_EQ(m.kind, Misfit::Kind::TooSmall);
        small << m.describe(page);
    }
    EXPECT_EQ(small, QStringList({QStringLiteral("too small 5.0 pt: 5.00"),
                                  QStringLiteral("too small 5.8 pt: 5.75"),
                                  QStringLiteral("too small 5.0 pt: chart chart 5")}));
}

// A heading turned upward runs along its box's height: "08:00-09:00" over two lines, too wide
// for a 6.4 mm column even at the floor, stands whole in it at 6 pt, its lines side by side.
TEST(ReportFit, AnUpwardHeadingRunsAlongItsBoxsHeight)
{
    const QString hours = QStringLiteral("08:00\n09:00");
    const struct
    {
        const char *name;
        bool upward;
        bool tooWide;
    } cases[] = {{"level", false, true}, {"upward", true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Report report("Test");
        report.setFont("Traditional Arabic", 6);
        const QRectF box(20, 5, 6.4, 10);
        Label *label = report.addBand(BandType::Title, "Band", 40)
                           ->addLabel(QStringLiteral("L"), box, hours);
        label->setWordWrap(true);
        label->setUpward(c.upward);
        label->setDirection(Qt::LeftToRight);
        const Page page = report.pages().first();
        QList<PageItem> lines;
        for (const PageItem &item : page.items) {
            if (item.kind == PageItem::Kind::Text)
                lines.append(item);
        }
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines.at(0).text, QStringLiteral("08:00"));
        EXPECT_EQ(lines.at(1).text, QStringLiteral("09:00"));
        for (const PageItem &item : lines) {
            EXPECT_EQ(item.upward, c.upward);
            EXPECT_NEAR(item.font.pointSizeF(), 6, 1e-6);
        }
        const QList<Misfit> found = misfits(page);
        const bool tooWide = std::any_of(found.begin(), found.end(), [](const Misfit &m) {
            return m.kind == Misfit::Kind::TooWide;
        });
        EXPECT_EQ(tooWide, c.tooWide) << described(page).join(" | ").toStdString();
        if (!c.upward)
            continue;
        // Side by side, the first on the left; the letters within the placed box (mirrored in
        // a right-to-left report), tall and narrow.
        const QRectF placed = lines.at(0).rect.united(lines.at(1).rect);
        EXPECT_LE(placed.width(), box.width() + 1e-6);
        EXPECT_NEAR(placed.height(), box.height(), 1e-6);
        const QRectF first = inkRect(lines.at(0));
        const QRectF second = inkRect(lines.at(1));
        EXPECT_LT(first.center().x(), second.center().x());
        for (const QRectF &ink : {first, second}) {
            EXPECT_GT(ink.height(), ink.width());
            EXPECT_TRUE(placed.adjusted(-0.1, -0.1, 0.1, 0.1).contains(ink))
                << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
        }
    }
}
