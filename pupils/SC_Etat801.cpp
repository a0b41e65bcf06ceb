/*
 * Draws a fixed grid of labels with two rows, a total row and two charts, without reading the
 * figures from a table. The labels start at "0" and the chart series start empty; the caller finds
 * them by name on the page and supplies the values, totals included, before printing. Heading,
 * rows and remarks share the same column arithmetic, so they stay aligned when a width changes.
 */
#include "pupils/SC_Etat801.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ReportParts.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The 297 of A4 landscape less the side margins of 10 set in the constructor.
constexpr qreal width = 277;
// Wide enough for the drawn-out "المجمــــ…ــوع" of the total row.
constexpr qreal first = 48;
constexpr qreal remarks = 22;
// What is left for fifteen figures: (277 - 48 - 22) / 15 = 13.8.
constexpr qreal cell = (width - first - remarks) / 15;

// Left edge of a column counted from 0. Column 15 is one past the figures, 48 + 15 * 13.8 = 255,
// where the remarks begin.
qreal cellX(int column)
{
    return first + column * cell;
}

void centre(report::TextElement *text)
{
    text->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    text->frame().setAll(true);
}

// One row: its caption, fifteen labels named prefix1..prefix15, and the empty remarks cell.
void row(report::Band *band, const QString &caption, const QString &prefix, qreal y)
{
    namespace parts = pupils::parts;
    centre(parts::caption(band, prefix + s("Caption"), {0, y, first, 9}, caption, 11));
    // Names count from 1 while positions count from 0: with prefix "Q", i = 4 makes Q5 at 103.2.
    // The test i % 3 == 2 picks columns 3, 6, 9, 12 and 15, which hold the totals of each group of
    // three.
    for (int i = 0; i < 15; ++i) {
        report::Label *figure = parts::caption(band, prefix + QString::number(i + 1),
                                               {cellX(i), y, cell, 9}, s("0"), 11, i % 3 == 2);
        centre(figure);
    }
    centre(parts::caption(band, prefix + s("Remarks"), {cellX(15), y, remarks, 9}, {}, 11));
}

} // namespace

TSC_Etat801::TSC_Etat801()
    : QuickRep1(QStringLiteral("QuickRep1"))
{
    using namespace report;
    namespace parts = pupils::parts;
    TData1 &d = *Data1;
    Report &page = QuickRep1;
    const QString title = s("جدول تعداد التلاميذ المعوقين");
    page.setTitle(title);
    page.setPaper(Paper::A4, QPageLayout::Landscape);
    page.setMargins(10, 8, 10, 8);
    page.setFont(parts::font(), 11);

    Band *top = page.addBand(BandType::Title, s("QRBand1"), 46);
    parts::ministryHeading(top);
    Label *caption = parts::caption(top, s("QRLabel1"), {0, 29, width, 9}, title, 16);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::caption(top, s("QRLabel2"), {100, 38, 35, 7}, s("للسنة الدراسية"));
    parts::value(top, s("QRDBText1"), {135, 38, 40, 7}, s("annee"), &d.Societe);

    Band *head = page.addBand(BandType::ColumnHeader, s("QRBand2"), 24);
    centre(parts::heading(head, s("QRLabel3"), {0, 0, first, 24}, s("طبيعة الإعاقة")));
    centre(parts::heading(head, s("QRLabel4"), {cellX(0), 0, 15 * cell, 8},
                          s("عدد المعوقين حسب المستوى")));
    const QString levels[] = {s("السنة الأولى متوسط"), s("السنة الثانية متوسط"),
                              s("السنة الثالثة متوسط"), s("السنة الرابعة متوسط (9أساسي)"),
                              s("المجموع")};
    // Each level spans three columns, so the fourth starts at column 9. Its longer caption gets
    // size 7 instead of 9 to fit the same width.
    for (int l = 0; l < 5; ++l) {
        centre(parts::heading(head, QStringLiteral("QRLabelL%1").arg(l + 1),
                              {cellX(3 * l), 8, 3 * cell, 8}, levels[l], l == 3 ? 7 : 9));
        const QString split[3] = {s("إناث"), s("ذكور"), s("المجموع")};
        for (int k = 0; k < 3; ++k)
            centre(parts::heading(head, QStringLiteral("QRLabelS%1_%2").arg(l + 1).arg(k),
                                  {cellX(3 * l + k), 16, cell, 8}, split[k], 9));
    }
    centre(parts::heading(head, s("QRLabel5"), {cellX(15), 0, remarks, 24}, s("ملاحظات")));

    // No dataset drives this band: its two rows are fixed labels, 9 high each, which makes the 18.
    Band *detail = page.addDetail(s("QRBand3"), 18, nullptr);
    row(detail, s("إعاقة بصرية"), s("Q"), 0);
    row(detail, s("إعاقة حركية"), s("A"), 9);

    // Totals, signature and both charts on the table's page.
    Band *summary = page.addBand(BandType::Summary, s("QRBand4"), 104);
    row(summary, s("المجمــــــــــــــــــــــوع"), s("T"), 0);
    parts::closingBlock(summary, 0, 12);
    const QString chartTitles[] = {s("المعوقين بصريا"), s("المعوقين حركيا")};
    for (int c = 0; c < 2; ++c) {
        // The charts start below the total row, to the right of the signature's corner. At x = 75
        // and 176, each 100 wide, they end at 276, just inside the table's 277.
        Chart *chart = summary->addChart(QStringLiteral("DBChart%1").arg(c + 1),
                                         {75.0 + c * 101, 10, 100, 92}, Chart::Kind::Bar);
        chart->setTitle(chartTitles[c]);
        chart->addSeries(s("إناث"));
        chart->addSeries(s("ذكور"));
        chart->addSeries(s("المجموع"));
    }
}
