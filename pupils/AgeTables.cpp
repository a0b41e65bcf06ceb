/*
 * Builds the parts the age tables share: the landscape page, a grid of ten groups of three columns
 * (nine bands and a total), the calculated sums behind the figures, and a bar chart of one row.
 * Headings and figures place their cells with the same two helpers, columnWidth and cellX, so
 * captions and numbers stay aligned. The names of the stored age columns come from the census
 * code, so the sums and the chart read the very fields the census fills.
 */
#include "pupils/AgeTables.h"

#include "platform/db/Db.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/report/Report.h"
#include "pupils/AgeCensus.h"
#include "pupils/ReportParts.h"

namespace pupils::ages {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;

void centre(TextElement *text)
{
    text->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    text->frame().setAll(true);
}

// A band's three columns share 3 × cellWidth: girls and boys narrower, the total wider, so
// that "المجموع", a share of "100.00" and a head count of four figures show whole, and a
// girls' or boys' share ("33.33") in no less than the smallest type.
constexpr qreal sideWidth = 7.75;

qreal columnWidth(int kind)
{
    // With a cellWidth of 8.85 a group is 26.55 wide: 7.75 each for girls and boys, which leaves
    // 11.05 for the total.
    return kind == 2 ? 3 * cellWidth - 2 * sideWidth : sideWidth;
}

qreal cellX(int column)
{
    // The column runs from 0 to 29. Column 4 is boys in group 1: 17.5 + 26.55 + 7.75 = 51.8.
    // Column 29 starts at 271.95 and ends at 283, the full body width.
    const int kind = column % 3;
    return firstWidth + (column / 3) * 3 * cellWidth + (kind > 0 ? sideWidth : 0)
           + (kind > 1 ? sideWidth : 0);
}

} // namespace

QStringList bandCaptions()
{
    // The order is that of the band numbers, since headings uses the position in the list as the
    // group number.
    QStringList captions = {s("أقل من 11 سنة")};
    for (int year = 11; year <= 17; ++year)
        captions << QString::number(year) + s(" سنة");
    captions << s("أكبر من 17 سنة");
    return captions;
}

QStringList chartLabels()
{
    // fillChart reads one label per band by index, so this list must keep bandCount entries.
    QStringList labels = {s("10  =>")};
    for (int year = 11; year <= 17; ++year)
        labels << QString::number(year) + s(" س");
    labels << s("18  =<");
    return labels;
}

QString bandTotal(int band)
{
    if (band == 0)
        return s("MIN");
    if (band == bandCount - 1)
        return s("MAX");
    // Unlike the stored columns, these names carry no sex letter: band 3 is "A13" beside "A13g"
    // and "A13f".
    return s("A") + QString::number(band + 10);
}

void setUpPage(Report &page, const QString &title)
{
    page.setTitle(title);
    page.setPaper(Paper::A4, QPageLayout::Landscape);
    page.setMargins(7, 8, 7, 8);
    page.setFont(parts::font(), 10);
}

void headings(Band *band, qreal y, const QString &first, const QString &totalCaption)
{
    const qreal h = 7;
    // The first caption is two rows high, as nothing is split below it.
    centre(parts::heading(band, s("QRLabelH0"), {0, y, firstWidth, 2 * h}, first, 9));
    QStringList captions = bandCaptions();
    captions << s("المجموع");
    for (int b = 0; b < captions.size(); ++b) {
        centre(parts::heading(band, QStringLiteral("QRLabelB%1").arg(b),
                              {cellX(3 * b), y, 3 * cellWidth, h}, captions.at(b), 9));
        // The order girls, boys, total is the kind 0, 1, 2 of figures; changing one without the
        // other would put numbers under the wrong caption.
        const QString split[3] = {s("إناث"), s("ذكور"), totalCaption};
        for (int k = 0; k < 3; ++k)
            centre(parts::heading(band, QStringLiteral("QRLabelS%1_%2").arg(b).arg(k),
                                  {cellX(3 * b + k), y + h, columnWidth(k), h}, split[k],
                                  k == 2 ? 7 : 8));
    }
}

void figures(Band *band, qreal y, qreal height, const QString &prefix,
             const std::function<QString(int band, int kind)> &figure, const QString &mask)
{
    // Runs one step past the last band: index 9 is the totals group, so the figure function must
    // accept it.
    for (int b = 0; b <= bandCount; ++b) {
        for (int k = 0; k < 3; ++k) {
            Expression *cell =
                band->addExpression(QStringLiteral("%1%2_%3").arg(prefix).arg(b).arg(k),
                                    {cellX(3 * b + k), y, columnWidth(k), height},
                                    figure(b, k));
            // A row with a mask holds shares, whose text is longer than a head count, so it gets
            // smaller type.
            cell->setFont(parts::font(), mask.isEmpty() ? 9 : (k == 2 ? 7 : 6.5), k == 2);
            if (!mask.isEmpty())
                cell->setMask(mask);
            // Applies to the two narrow columns only; the total column has room for the full text.
            if (!mask.isEmpty() && k < 2) {
                // A whole level in one column: "100.00" passes it even in the smallest type.
                cell->onPrint = [](QString &text) {
                    if (text == QLatin1String("100.00"))
                        text = QStringLiteral("100");
                };
            }
            centre(cell);
        }
    }
}

void firstCell(Band *band, qreal y, qreal height, const QString &name, const QString &text)
{
    centre(parts::caption(band, name, {0, y, firstWidth, height}, text, 9));
}

void addSumFields(db::Dataset &sums, bool label)
{
    if (label)
        sums.addCalculatedField(s("LABEL"), db::FieldType::Alpha, 20);
    for (int b = 0; b < bandCount; ++b)
        sums.addCalculatedField(bandTotal(b), db::FieldType::Long);
    for (const char *name : {"TOTALG", "TOTALF", "TOTAL"})
        sums.addCalculatedField(s(name), db::FieldType::Long);
    // The label flag is captured by value because the handler runs long after this call has
    // returned. The dataset must hold all eighteen age columns under their census names.
    sums.onCalcFields = [label](db::Dataset &row) {
        if (label)
            row.field(s("LABEL"))
                .setAsString(QString::number(row.field(s("Niv")).asInteger()) + s(" متوسط"));
        qint64 boys = 0;
        qint64 girls = 0;
        for (int b = 0; b < bandCount; ++b) {
            const qint64 g = row.field(census::column(b, true)).asInteger();
            const qint64 f = row.field(census::column(b, false)).asInteger();
            // With 12 boys and 9 girls in band 3, A13 becomes 21, and the two numbers also go into
            // the row's totals.
            row.field(bandTotal(b)).setAsInteger(g + f);
            boys += g;
            girls += f;
        }
        row.field(s("TOTALG")).setAsInteger(boys);
        row.field(s("TOTALF")).setAsInteger(girls);
        row.field(s("TOTAL")).setAsInteger(boys + girls);
    };
}

Chart *addChart(Band *band, const QString &name, qreal y, qreal height)
{
    Chart *chart = band->addChart(name, {0, y, width, height}, Chart::Kind::Bar);
    // The order fixes the series numbers fillChart uses: 0 boys, 1 girls, 2 both. The grid differs
    // in putting girls first.
    chart->addSeries(s("ذكور"));
    chart->addSeries(s("إناث"));
    chart->addSeries(s("المجموع"));
    return chart;
}

void fillChart(Chart *chart, db::Dataset &row)
{
    // The same chart is filled again for other rows, so the previous row's points have to go
    // first; the series are added once, in addChart.
    chart->clear();
    const QStringList labels = chartLabels();
    for (int b = 0; b < bandCount; ++b) {
        const double boys = double(row.field(census::column(b, true)).asInteger());
        const double girls = double(row.field(census::column(b, false)).asInteger());
        chart->addPoint(0, labels.at(b), boys);
        chart->addPoint(1, labels.at(b), girls);
        chart->addPoint(2, labels.at(b), girls + boys);
    }
}

} // namespace pupils::ages
