/*
 * Builds the age table by level as a page that owns its query. The constructor writes SQL that
 * sums the age columns of one level's classes, takes the level from the data module, and lays out
 * the sums, their shares of the total and a bar chart. The detail band walks the levels and its
 * sub-detail prints the query's row. When the query is wanted, it is opened as printing starts.
 */
#include "orientation/SC_Etat361.h"

#include "data/Data1.h"
#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/report/Report.h"
#include "pupils/AgeCensus.h"
#include "pupils/AgeTables.h"
#include "pupils/ReportParts.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

namespace ages = pupils::ages;
namespace parts = pupils::parts;
using namespace report;

// Names the field or expression of one cell. Kind 0 is girls, 1 boys and 2 both; band bandCount,
// one past the last age band, is the total column, so figure(bandCount, 1) gives TOTALG.
QString figure(int band, int kind)
{
    if (band == ages::bandCount)
        return QStringList{s("TOTALF"), s("TOTALG"), s("TOTAL")}.at(kind);
    if (kind == 2)
        return ages::bandTotal(band);
    return pupils::census::column(band, kind == 1);
}

class AgeTablePage : public Report
{
public:
    explicit AgeTablePage(bool openQuery)
        : Report(QStringLiteral("QuickRep3"))
        , Query1(&Data1->Data)
    {
        TData1 &d = *Data1;
        QStringList lines = {s("SELECT DISTINCT Niv,")};
        for (bool boys : {false, true}) {
            // Each sum keeps the name of its column, so figure() can use the census names on the
            // result.
            for (int b = 0; b < ages::bandCount; ++b)
                lines << QStringLiteral("SUM(%1) as %1,").arg(pupils::census::column(b, boys));
        }
        // The last SUM line ends in a comma, which SQL refuses before FROM.
        lines.last().chop(1);
        lines << s("FROM Classes") << s("where niv=:niv") << s("Group by  Niv")
              << s("Order by Niv  desc");
        Query1.setSql(lines.join(QLatin1Char('\n')));
        Query1.setParamSource(&d.S_Divs);
        ages::addSumFields(Query1, true);

        const QString title = s("جدول الأعمار حسب الجنس ( المستوى )");
        ages::setUpPage(*this, title);
        Band *header = addBand(BandType::PageHeader, s("QRBand1"), 26);
        Label *caption = parts::caption(header, s("QRLabel1"), {0, 0, ages::width, 9}, title, 15);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        parts::value(header, s("QRDBText1"), {0, 10, 120, 7}, s("Nom"), &d.Societe);
        parts::value(header, s("QRDBText2"), {0, 17, 120, 7}, s("Commune"), &d.Societe);

        Band *level = addDetail(s("QRBand2"), 0, &d.Divs);
        Band *row = addSubDetail(s("QRSubDetail1"), 140, level, &Query1);
        Band *head = row->header(24);
        head->setForceNewPage(true);
        FieldText *label = parts::value(head, s("QRDBText3"), {0, 0, 60, 8}, s("LABEL"), &Query1,
                                        14);
        label->setFont(parts::font(), 14, true);
        ages::headings(head, 10, QString(), s("المجموع"));

        ages::firstCell(row, 0, 8, s("QRLabel2"), s("المجموع"));
        ages::figures(row, 0, 8, s("QRExpr"), figure, {});
        ages::firstCell(row, 8, 7, s("QRLabel3"), s("% النسبة"));
        ages::figures(row, 8, 7, s("QRExprP"),
                      [](int b, int k) { return figure(b, k) + s("*100/TOTAL"); },
                      s("0.00"));
        Chart *chart = ages::addChart(row, s("QRDBChart1"), 20, 118);
        // The chart is refilled from the query before each row prints.
        row->beforePrint = [this, chart](bool &) { ages::fillChart(chart, Query1); };

        if (openQuery) {
            // Closing first makes each print run the query anew, with the level bound at that
            // moment.
            beforePrint = [this](bool &) {
                Query1.close();
                Query1.open();
            };
        } else {
            // The query left closed prints no level.
            row->setEnabled(false);
        }
    }

    db::Query Query1;
};

} // namespace

std::unique_ptr<Report> TSC_Etat361::QuickRep3(const pupils::ReportOptions &options)
{
    return std::make_unique<AgeTablePage>(options.value(s("levelQuery"), true).toBool());
}
