/*
 * Prints the school's age distribution by sex, summed from the Classes table. One query gives a
 * row per level and the other a single row for the whole school; both use the same list of sums,
 * so the same column names work for either. Small functions turn a band and a sex into a field
 * name or a percentage formula, which the report evaluates while printing. The queries are opened
 * just before the page prints, not at construction.
 */
#include "pupils/SC_Etat3361.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/AgeCensus.h"
#include "pupils/AgeTables.h"
#include "pupils/ReportParts.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The eighteen sums of the age columns, each line ending in a comma but the last.
QString sums()
{
    using pupils::census::column;
    // Girls' columns come first, then boys'. Each sum keeps its column's name as alias, so the
    // names figure() returns also fit the query results.
    QStringList lines;
    for (bool boys : {false, true}) {
        for (int b = 0; b < pupils::ages::bandCount; ++b)
            lines << QStringLiteral("SUM(%1) as %1").arg(column(b, boys));
    }
    return lines.join(QStringLiteral(",\n")) + QLatin1Char('\n');
}

// A level or school row's figure: girls, boys or both of a band, or the totals.
QString figure(int band, int kind)
{
    using namespace pupils;
    // The index one past the last band stands for the total column. Kind is 0 for girls, 1 for
    // boys and 2 for both; it indexes the list directly, so no other value may be passed.
    if (band == ages::bandCount)
        return QStringList{s("TOTALF"), s("TOTALG"), s("TOTAL")}.at(kind);
    if (kind == 2)
        return ages::bandTotal(band);
    return census::column(band, kind == 1);
}

// Its share of the row's total.
QString percent(int band, int kind)
{
    // Yields a formula, not a number: for the girls' total it is "TOTALF*100/TOTAL", so 45 girls
    // among 180 pupils print as 25.00.
    return figure(band, kind) + s("*100/TOTAL");
}

} // namespace

TSC_Etat3361::TSC_Etat3361()
    : Query1(&Data1->Data)
    , Query2(&Data1->Data)
    , QuickRep3(QStringLiteral("QuickRep3"))
{
    using namespace report;
    namespace ages = pupils::ages;
    namespace parts = pupils::parts;

    // Grouping by Niv folds the classes of a level into one row; Query2 has no grouping and
    // returns one row for the school.
    Query1.setSql(s("SELECT DISTINCT Niv,\n") + sums()
                  + s("FROM Classes\nGroup by  Niv\nOrder by Niv  desc"));
    Query2.setSql(s("SELECT\n") + sums() + s("FROM Classes"));
    // The SQL returns the sums by sex and, for Query1, Niv. The totals and the LABEL that the
    // bands read must therefore come from fields added on top of it.
    ages::addSumFields(Query1, true);
    ages::addSumFields(Query2, false);

    Report &page = QuickRep3;
    ages::setUpPage(page, s("جدول الأعمار حسب الجنس ( إجمالي )"));
    TData1 &d = *Data1;

    // Registered by name so that formulas such as "Query2.TOTAL" can be resolved although the rows
    // come from Query1.
    page.setDataset(s("Query2"), &Query2);
    Band *header = page.addBand(BandType::PageHeader, s("QRBand1"), 40);
    Label *title = parts::caption(header, s("QRLabel1"), {0, 0, ages::width, 9},
                                  s("جدول الأعمار حسب الجنس ( إجمالي )"), 15);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::value(header, s("QRDBText1"), {0, 10, 120, 7}, s("Nom"), &d.Societe);
    parts::value(header, s("QRDBText2"), {0, 17, 120, 7}, s("Commune"), &d.Societe);
    ages::headings(header, 26, s("المستوى"), s("المجموع"));

    Band *level = page.addDetail(s("QRBand2"), 8, &Query1);
    parts::value(level, s("QRDBText3"), {0, 0, ages::firstWidth, 8}, s("LABEL"), &Query1, 9)
        ->frame()
        .setAll(true);
    ages::figures(level, 0, 8, s("QRExprL"), figure, {});
    Band *levelShare = level->addChild(s("ChildBand1"), 7);
    ages::firstCell(levelShare, 0, 7, s("QRLabel2"), s("% النسبة"));
    ages::figures(levelShare, 0, 7, s("QRExprLP"), percent, s("0.00"));

    // The school's sums, their share, and the chart of the bands over the whole school.
    Band *summary = page.addBand(BandType::Summary, s("QRBand3"), 100);
    ages::firstCell(summary, 0, 8, s("QRLabel3"), s("المجموع"));
    // The prefix directs each name to the school's row; without it the formula would not say which
    // of the two queries is meant.
    ages::figures(summary, 0, 8, s("QRExprS"),
                  [](int b, int k) { return s("Query2.") + figure(b, k); }, {});
    ages::firstCell(summary, 8, 7, s("QRLabel4"), s("% النسبة"));
    ages::figures(summary, 8, 7, s("QRExprSP"),
                  [](int b, int k) {
                      // Both names need the prefix, so percent() cannot be reused: prefixing its
                      // result would qualify the figure but leave TOTAL bare.
                      return s("Query2.") + figure(b, k) + s("*100/Query2.TOTAL");
                  },
                  s("0.00"));
    Chart *chart = ages::addChart(summary, s("QRDBChart1"), 18, 82);
    // The chart is filled at printing because Query2 has no data yet during layout.
    summary->beforePrint = [this, chart](bool &) { ages::fillChart(chart, Query2); };

    // Closing before opening makes a repeated print read Classes again, so changes made since the
    // last one show up.
    page.beforePrint = [this](bool &) {
        Query1.close();
        Query1.open();
        Query2.close();
        Query2.open();
    };
}
