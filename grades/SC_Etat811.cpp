// The evolution statistics: per class, pupils who improved, kept or worsened their results.
#include "grades/SC_Etat811.h"

#include "grades/Stat71.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ReportParts.h"

#include <array>

namespace {

// The literals here hold Arabic text, so they are decoded explicitly as UTF-8 rather than through
// a locale-dependent conversion.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;

// A4 portrait is 210 mm wide, less two margins of 10. The columns take 24 + 20 + 3 × (22 + 26) =
// 188 of the 190, so widening one by more than 2 overruns the page.
constexpr qreal width = 190;
constexpr qreal classWidth = 24;
constexpr qreal totalWidth = 20;
constexpr qreal countWidth = 22;
constexpr qreal percentWidth = 26;

// The order is tied to the fields Total1 to Total3: entry b captions the column and names the pie
// slice of Total(b + 1).
const char *const bandNames[3] = {"التلاميذ الذين تحسنت نتائجهم",
                                  "التلاميذ الذين حافظوا على نتائجهم",
                                  "التلاميذ الذين تدهورت نتائجهم"};

void setUp(Report &page, const char *title)
{
    page.setTitle(u(title));
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(10, 10, 10, 10);
    page.setFont(parts::font(), 12);
}

Label *centred(Band *band, const QString &name, const QRectF &at, const QString &text,
               qreal size)
{
    Label *label = parts::caption(band, name, at, text, size);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

// "القسم", "المجموع", then each band over its count and percentage.
void columnHeads(Band *head)
{
    parts::heading(head, u("QRLabelH1"), {0, 0, classWidth, 18}, u("القسم"));
    parts::heading(head, u("QRLabelH2"), {classWidth, 0, totalWidth, 18}, u("المجموع"));
    qreal x = classWidth + totalWidth;
    for (int b = 0; b < 3; ++b) {
        // The band's name spans its two columns; at 11 high over sub-heads of 7 it matches the 18
        // of the single heads and of the bands that hold them.
        parts::heading(head, QStringLiteral("QRLabelB%1").arg(b + 1),
                       {x, 0, countWidth + percentWidth, 11}, u(bandNames[b]), 10);
        parts::heading(head, QStringLiteral("QRLabelN%1").arg(b + 1), {x, 11, countWidth, 7},
                       u("العدد"), 10);
        parts::heading(head, QStringLiteral("QRLabelP%1").arg(b + 1),
                       {x + countWidth, 11, percentWidth, 7}, u("%"), 10);
        x += countWidth + percentWidth;
    }
}

// A null mask leaves the element's mask unset, as for class names and plain counts; the
// percentages pass one.
Expression *figure(Band *band, const QString &name, const QRectF &at, const QString &expression,
                   const char *mask, bool bold)
{
    Expression *e = band->addExpression(name, at, expression);
    if (mask)
        e->setMask(u(mask));
    e->setFont(parts::font(), 11, bold);
    e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    e->frame().setAll(true);
    return e;
}

// A class line: its label, its head (TOTAL, or Total0 the repeaters), each band's count and
// its share of the head.
void classLine(Band *line, const QString &head)
{
    const QString c = u("Classes.");
    figure(line, u("QRExprClass"), {0, 0, classWidth, 7}, c + u("Class"), nullptr, false);
    figure(line, u("QRExprHead"), {classWidth, 0, totalWidth, 7}, c + head, nullptr, false);
    qreal x = classWidth + totalWidth;
    for (int b = 1; b <= 3; ++b) {
        const QString count = c + QStringLiteral("Total%1").arg(b);
        figure(line, QStringLiteral("QRExprN%1").arg(b), {x, 0, countWidth, 7}, count, nullptr,
               false);
        // For Total1 and head TOTAL the text is "Classes.Total1*100/Classes.TOTAL", so 5 pupils
        // out of 20 give 25.
        figure(line, QStringLiteral("QRExprP%1").arg(b), {x + countWidth, 0, percentWidth, 7},
               count + u("*100/") + c + head, "00.00 %", false);
        x += countWidth + percentWidth;
    }
}

// "المجموع" with the sums of the lines and each band's sum over the sum of the heads.
void totalsLine(Band *band, const QString &head, Expression::Reset reset)
{
    const QString c = u("Classes.");
    // This same text serves as the total and as the divisor of each percentage, which keeps the
    // two consistent.
    const QString heads = u("SUM(") + c + head + u(")");
    centred(band, u("QRLabelSum"), {0, 0, classWidth, 7}, u("المجموع"), 11)->frame().setAll(true);
    figure(band, u("QRExprSumHead"), {classWidth, 0, totalWidth, 7}, heads, nullptr, true)
        ->setReset(reset);
    qreal x = classWidth + totalWidth;
    for (int b = 1; b <= 3; ++b) {
        const QString sum = u("SUM(") + c + QStringLiteral("Total%1)").arg(b);
        figure(band, QStringLiteral("QRExprSumN%1").arg(b), {x, 0, countWidth, 7}, sum, nullptr,
               true)
            ->setReset(reset);
        // The share is computed from the sums, not averaged over the lines: 10 of 20 and 10 of 40
        // give 2000/60 = 33.33, where the mean of 50 and 25 would be 37.5.
        figure(band, QStringLiteral("QRExprSumP%1").arg(b), {x + countWidth, 0, percentWidth, 7},
               sum + u("*100/") + heads, "00.00 %", true)
            ->setReset(reset);
        x += countWidth + percentWidth;
    }
}

Chart *pie(Band *band, qreal y)
{
    Chart *chart = band->addChart(u("DBChart1"), {30, y, 130, 75}, Chart::Kind::Pie);
    chart->setMarks(Chart::Marks::Percent);
    // This creates series 0, to which fillPie adds its points.
    chart->addSeries({});
    return chart;
}

// The three slices: the bands summed over the classes the dataset shows.
void fillPie(Chart *chart, db::Dataset &classes)
{
    // Zeroed because the loop only accumulates; with no rows the three slices are added with value
    // 0.
    std::array<double, 3> sums{};
    for (int b = 0; b < 3; ++b) {
        const int index = classes.field(QStringLiteral("Total%1").arg(b + 1)).index();
        for (int row = 0; row < classes.recordCount(); ++row)
            sums[b] += classes.rowValue(row, index).toDouble();
    }
    // The same chart is refilled each time its band prints, once per level for the repeaters, so
    // the previous slices must go first.
    chart->clear();
    for (int b = 0; b < 3; ++b)
        chart->addPoint(0, u(bandNames[b]), sums[b]);
}

} // namespace

// Only the layout is built here. Both reports keep pointers to the window's tables and read them
// when printing, so the window must outlive this object.
TSC_Etat811::TSC_Etat811(TStat71 &window)
    : QuickRep1(QStringLiteral("QuickRep1"))
    , QuickRep2(QStringLiteral("QuickRep2"))
    , m_window(window)
{
    buildFirstYear();
    buildRepeaters();
}

void TSC_Etat811::buildFirstYear()
{
    Report &page = QuickRep1;
    setUp(page, "تطور نتائج السنة 1 متوسط");
    db::Table &classes = m_window.Classes;
    page.setDataset(u("Classes"), &classes);

    Band *title = page.addBand(BandType::Title, u("QRBand1"), 60);
    parts::ministryHeading(title);
    centred(title, u("QRLabel1"), {0, 32, width, 9}, u("تطور نتائج السنة 1 متوسط"), 16);
    centred(title, u("QRLabel2"), {0, 42, width, 8}, u("مقارنة بمعدل السنة السادسة ابتدائي"),
            14);
    // Created blank, unlike the two fixed headings above it.
    centred(title, u("Trim"), {0, 51, width, 8}, {}, 13);

    columnHeads(page.addBand(BandType::ColumnHeader, u("QRBand2"), 18));
    classLine(page.addDetail(u("QRBand3"), 7, &classes), u("TOTAL"));

    // Ten classes, their totals, the pie and the signature on one page.
    Band *summary = page.addBand(BandType::Summary, u("QRBand4"), 122);
    // Heights add up to one page: 60 + 18 + 10 × 7 + 122 = 270 of the 277 left by the margins.
    // Inside the band, the totals end at 7, the pie runs from 12 to 87 and the closing block is
    // given 92.
    totalsLine(summary, u("TOTAL"), Expression::Reset::Never);
    Chart *chart = pie(summary, 12);
    parts::closingBlock(summary, 110, 92);
    // The sums are taken at print time, since the rows may change after construction. The flag is
    // left untouched.
    summary->beforePrint = [chart, &classes](bool &) { fillPie(chart, classes); };
}

void TSC_Etat811::buildRepeaters()
{
    Report &page = QuickRep2;
    setUp(page, "تطور نتائج التلاميذ المعيدين");
    db::Table &classes = m_window.Classes;
    db::Table &levels = m_window.Divs;
    page.setDataset(u("Classes"), &classes);

    Band *header = page.addBand(BandType::PageHeader, u("QRBand1"), 50);
    parts::ministryHeading(header);
    centred(header, u("QRLabel1"), {0, 32, width, 9}, u("تطور نتائج التلاميذ المعيدين"), 16);
    centred(header, u("QRLabel2"), {0, 42, width, 8}, u("مقارنة بالمعدل العام للسنة السابقة"),
            14);

    Band *level = page.addDetail(u("QRBand2"), 12, &levels);
    // Each level starts on its own page, under the repeated page header.
    level->setForceNewPage(true);
    parts::value(level, u("QRDBTextLevel"), {0, 2, width, 8}, u("Label"), &levels, 14)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    // Class lines are nested under the level band, with column heads and totals as the group's
    // header and footer, so both come once per level.
    Band *lines = page.addSubDetail(u("QRSubDetail1"), 7, level, &classes);
    columnHeads(lines->header(18));
    classLine(lines, u("Total0"));
    Band *totals = lines->footer(95);
    lines->setPrintIfEmpty(true);
    // Group reset restarts the sums for each level; with Never, as on the first-year page, a level
    // would also count the classes of those before it.
    totalsLine(totals, u("Total0"), Expression::Reset::Group);
    Chart *chart = pie(totals, 12);
    // fillPie adds up every row Classes shows at that moment, so the table must be limited to the
    // printed level for the pie to agree with the totals above it.
    totals->beforePrint = [chart, &classes](bool &) { fillPie(chart, classes); };

    // Within its height, so that it stays on the last level's page.
    Band *summary = page.addBand(BandType::Summary, u("QRBand4"), 30);
    // With ten classes the last page takes 50 + 12 + 18 + 70 + 95 + 30 = 275 of 277, so little can
    // be added to any band.
    parts::closingBlock(summary, 110, 0);
}
