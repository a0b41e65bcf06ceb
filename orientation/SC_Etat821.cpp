/*
 * Builds the five pages of the exam statistics, fills one with counted figures and previews it.
 * The constructor draws the tables and pies from the shape that the statistics module gives for
 * each number, with empty cells. prepare() then counts one table and fill() writes its figures
 * into the matching page. Cells and charts are found again only through the names made by the
 * small helpers below, so the shape and the counted statistic of a number must agree in sections,
 * lines, columns and pies.
 */
#include "orientation/SC_Etat821.h"

#include "data/Data1.h"
#include "orientation/ExamStatistics.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ReportParts.h"
#include "shell/Main1.h"

namespace {

using namespace report;
namespace parts = pupils::parts;
namespace stats = orientation::examstats;

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

constexpr qreal rowHeight = 7;

// The indices count from 0: C0_2_1 is the count in the first section, third line, second column,
// and P0_2_1 its share. Layout and filling both call these helpers, which keeps the names the
// same.
QString countName(qsizetype section, qsizetype line, qsizetype column)
{
    return QStringLiteral("C%1_%2_%3").arg(section).arg(line).arg(column);
}

QString shareName(qsizetype section, qsizetype line, qsizetype column)
{
    return QStringLiteral("P%1_%2_%3").arg(section).arg(line).arg(column);
}

// Pies are indexed from 0 but named from 1, so pie 0 is DBChart1.
QString chartName(qsizetype pie)
{
    return QStringLiteral("DBChart%1").arg(pie + 1);
}

Label *valueCell(Band *band, const QString &name, const QRectF &at)
{
    Label *cell = parts::heading(band, name, at, {}, 11);
    cell->setFont(parts::font(), 11, false);
    return cell;
}

Label *lineCaption(Band *band, const QString &name, const QRectF &at, const QString &text)
{
    Label *cell = parts::heading(band, name, at, text, 11);
    cell->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return cell;
}

// Tables 1 to 4: the line captions, then "المجموع العام" and "من بينهم إناث", each with its
// count and share; a section heading spans the table.
void sexTable(Report &page, const stats::Statistic &s, qreal width)
{
    // With the width of 190 used for these tables, a group is (190 - 80) / 2 = 55 and each of its
    // two cells 27.5. The division by 2 fits two columns; a third would run past the right edge.
    const qreal captionWidth = 80;
    const qreal group = (width - captionWidth) / 2;
    const qreal half = group / 2;
    // The band needs its height when it is created, so the rows are added up first: two of
    // headings, one per section heading that has text, and one per line. Two headed sections of
    // three lines give 14 + 7 * 8 = 70, and the band 74.
    qreal height = 2 * rowHeight;
    for (const stats::Section &section : s.sections)
        height += rowHeight * ((section.heading.isEmpty() ? 0 : 1) + section.lines.size());
    Band *table = page.addDetail(u("QRBandTable"), height + 4, nullptr);

    parts::heading(table, u("QRLabelHead"), {0, 0, captionWidth, 2 * rowHeight}, {});
    for (qsizetype c = 0; c < s.columns.size(); ++c) {
        const qreal x = captionWidth + group * qreal(c);
        parts::heading(table, QStringLiteral("QRLabelGroup%1").arg(c), {x, 0, group, rowHeight},
                       s.columns[c]);
        parts::heading(table, QStringLiteral("QRLabelCount%1").arg(c),
                       {x, rowHeight, half, rowHeight}, u("المجموع"));
        parts::heading(table, QStringLiteral("QRLabelShare%1").arg(c),
                       {x + half, rowHeight, half, rowHeight}, u("النسبة"));
    }
    // y must advance by the same rows as the height above: a section without a heading takes no
    // row for it, yet keeps its index in the cell names.
    qreal y = 2 * rowHeight;
    for (qsizetype si = 0; si < s.sections.size(); ++si) {
        const stats::Section &section = s.sections[si];
        if (!section.heading.isEmpty()) {
            parts::heading(table, QStringLiteral("QRLabelSection%1").arg(si),
                           {0, y, width, rowHeight}, section.heading);
            y += rowHeight;
        }
        for (qsizetype li = 0; li < section.lines.size(); ++li) {
            lineCaption(table, QStringLiteral("QRLabelLine%1_%2").arg(si).arg(li),
                        {0, y, captionWidth, rowHeight}, section.lines[li].caption);
            for (qsizetype c = 0; c < s.columns.size(); ++c) {
                const qreal x = captionWidth + group * qreal(c);
                valueCell(table, countName(si, li, c), {x, y, half, rowHeight});
                valueCell(table, shareName(si, li, c), {x + half, y, half, rowHeight});
            }
            y += rowHeight;
        }
    }
}

// Table 5: the annual bands down, the exam bands across, each with its count and share.
void crossTable(Report &page, const stats::Statistic &s, qreal width)
{
    // Only the first section is drawn, and its cells are named with section 0. The statistic must
    // therefore have a section, and at least one column, since the width is divided by their
    // number.
    const stats::Section &section = s.sections.first();
    const qreal captionWidth = 42;
    // Unlike the other tables, the columns share whatever width is left: at a width of 194, four
    // columns would get (194 - 42) / 4 = 38 each, 19 for the count and 19 for the share.
    const qreal group = (width - captionWidth) / qreal(s.columns.size());
    const qreal half = group / 2;
    const qreal top = 10;
    // The section heading takes the first 10, then come three heading rows and the lines: five
    // lines would give 10 + 7 * 8 = 66, and a band of 70.
    const qreal height = top + rowHeight * (3 + section.lines.size());
    Band *table = page.addDetail(u("QRBandTable"), height + 4, nullptr);

    Label *heading = parts::caption(table, u("QRLabelSection0"), {0, 0, width, rowHeight},
                                    section.heading, 12);
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::heading(table, u("QRLabelHead"), {0, top, captionWidth, 3 * rowHeight},
                   u("نتائج التقويم المستمر"));
    // The heading has three levels to the right of the caption cell: the exam title over the full
    // width, the bands, then count and share. The caption cell spans the three.
    parts::heading(table, u("QRLabelExam"), {captionWidth, top, width - captionWidth, rowHeight},
                   u("نتائج ش.ت.م"));
    for (qsizetype c = 0; c < s.columns.size(); ++c) {
        const qreal x = captionWidth + group * qreal(c);
        parts::heading(table, QStringLiteral("QRLabelGroup%1").arg(c),
                       {x, top + rowHeight, group, rowHeight}, s.columns[c], 10);
        parts::heading(table, QStringLiteral("QRLabelCount%1").arg(c),
                       {x, top + 2 * rowHeight, half, rowHeight}, u("العدد"));
        parts::heading(table, QStringLiteral("QRLabelShare%1").arg(c),
                       {x + half, top + 2 * rowHeight, half, rowHeight}, u("%"));
    }
    qreal y = top + 3 * rowHeight;
    for (qsizetype li = 0; li < section.lines.size(); ++li) {
        lineCaption(table, QStringLiteral("QRLabelLine0_%1").arg(li),
                    {0, y, captionWidth, rowHeight}, section.lines[li].caption);
        for (qsizetype c = 0; c < s.columns.size(); ++c) {
            const qreal x = captionWidth + group * qreal(c);
            valueCell(table, countName(0, li, c), {x, y, half, rowHeight});
            valueCell(table, shareName(0, li, c), {x + half, y, half, rowHeight});
        }
        y += rowHeight;
    }
}

// Draws the page of one table, without figures. Table 5 has the most to fit across, so its side
// margins are 8 instead of 10, which gives a width of 194 instead of 190.
void build(Report &page, int number)
{
    const stats::Statistic s = stats::shape(number);
    const bool cross = number == 5;
    const qreal side = cross ? 8 : 10;
    const qreal width = 210 - 2 * side;
    page.setTitle(s.title);
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(side, 10, side, 10);
    page.setFont(parts::font(), 11);

    Band *title = page.addBand(BandType::Title, u("QRBandTitle"), 52);
    parts::ministryHeading(title, 0);
    Label *caption = parts::caption(title, u("QRLabelTitle"), {0, 28, width, 16}, s.title, 12);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    caption->setWordWrap(true);
    Label *table = parts::caption(title, u("QRLabelNumber"), {0, 44, width, 7},
                                  u("جدول رقم ") + QString::number(number), 12);
    table->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    if (cross)
        crossTable(page, s, width);
    else
        sexTable(page, s, width);

    // The pies, two across, then the closing block.
    const qreal pieWidth = (width - 4) / 2;
    // More than two pies need a second row, so each is made lower: four take 2 * 56 = 112 in
    // height, two take 69.
    const qreal pieHeight = s.pies.size() > 2 ? 55 : 68;
    // Rounds up, so three pies take two rows; with none the band has no height.
    const qsizetype pieRows = (s.pies.size() + 1) / 2;
    Band *closing = page.addBand(BandType::Summary, u("QRBandClosing"),
                                 qreal(pieRows) * (pieHeight + 1));
    for (qsizetype p = 0; p < s.pies.size(); ++p) {
        // Pies run left to right, then down; p / 2 is a whole division. At a width of 190 a pie is
        // 93 wide, and the fourth (p = 3) stands at x 97, y 56.
        const QRectF at{(p % 2) * (pieWidth + 4), qreal(p / 2) * (pieHeight + 1), pieWidth,
                        pieHeight};
        Chart *pie = closing->addChart(chartName(p), at, Chart::Kind::Pie);
        pie->setTitle(s.pies[p].title);
        pie->setFont(parts::font(), 7);
        pie->setMarks(Chart::Marks::Percent);
        // Two pies have room for their legend beside them; four keep it under.
        pie->setLegend(true, s.pies.size() > 2 ? Qt::AlignBottom : Qt::AlignLeft);
    }
    Band *sign = closing->addChild(u("ChildBandSign"), 32);
    parts::closingBlock(sign, width - 70, 2);
}

} // namespace

TSC_Etat821::TSC_Etat821()
    : QuickRep1(QStringLiteral("QuickRep1"))
    , QuickRep2(QStringLiteral("QuickRep2"))
    , QuickRep3(QStringLiteral("QuickRep3"))
    , QuickRep4(QStringLiteral("QuickRep4"))
    , QuickRep5(QStringLiteral("QuickRep5"))
{
    // Tables are numbered from 1. The pages are laid out here once, and fill() only changes their
    // contents.
    for (int n = 1; n <= stats::count; ++n)
        build(page(n), n);
}

// The number is not checked: 5 and whatever lies outside 1 to 4 give QuickRep5.
report::Report &TSC_Etat821::page(int number)
{
    switch (number) {
    case 1:
        return QuickRep1;
    case 2:
        return QuickRep2;
    case 3:
        return QuickRep3;
    case 4:
        return QuickRep4;
    default:
        return QuickRep5;
    }
}

void TSC_Etat821::prepare(int number)
{
    fill(stats::compute(Data1->Data, number));
}

void TSC_Etat821::fill(const stats::Statistic &s)
{
    // The statistic carries its own table number, which chooses the page.
    Report &p = page(s.number);
    for (qsizetype si = 0; si < s.sections.size(); ++si) {
        const QList<stats::Line> &lines = s.sections[si].lines;
        for (qsizetype li = 0; li < lines.size(); ++li) {
            // The loop follows the counts and reads the shares with the same index, so a line
            // needs at least as many shares as counts.
            for (qsizetype c = 0; c < lines[li].counts.size(); ++c) {
                const int n = lines[li].counts[c];
                // A count of 0 is printed as an empty cell, and 12 as "12". Writing the empty text
                // also removes a figure left by an earlier filling.
                p.setText(countName(si, li, c), n > 0 ? QString::number(n) : QString());
                p.setText(shareName(si, li, c), lines[li].shares[c]);
            }
        }
    }
    for (qsizetype pi = 0; pi < s.pies.size(); ++pi) {
        const stats::Pie &pie = s.pies[pi];
        Chart *chart = p.element<Chart>(chartName(pi));
        // Points are added, not replaced, so without this a second filling would double the
        // slices.
        chart->clear();
        // A pie shows one column of one section, with a slice per line. Its section and column are
        // used as indices directly and must exist in the statistic.
        for (const stats::Line &line : s.sections[pie.section].lines)
            chart->addPoint(0, line.caption, line.counts[pie.column]);
    }
}

namespace orientation {

void printExamStatistic(int number)
{
    // Comes before the counting. The form lays out its five pages even though one is filled and
    // shown; if the counting throws, nothing is previewed.
    Main1->Desactive();
    TSC_Etat821 form;
    form.prepare(number);
    form.page(number).preview();
}

} // namespace orientation
