/*
 * Lays out one tall band that prints a full page for a row of absence figures. Two calls of
 * staffBlock draw the administrative staff and the teachers, and the constructor adds the pupils'
 * part below them. Days and rates come ready from the row; nothing is calculated here, and the
 * pies take their values as the band is about to print. The page keeps a reference to the dataset,
 * which has to outlive it.
 */
#include "pupils/SC_Etat0021.h"

#include "platform/db/Dataset.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ReportParts.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;

// One staff block from y: the count, the days and rates of the three leaves, the general
// rate, and a pie of the three leaves named with suffix.
void staffBlock(Band *band, db::Dataset &row, qreal y, const QString &number,
                const QString &title, const QString &prefix, const QString &suffix)
{
    const QString n = number;
    parts::caption(band, u("QRLabelB") + n, {0, y, 80, 8}, title, 13);
    parts::caption(band, u("QRLabelC") + n, {80, y, 15, 8}, u("العدد :"));
    parts::value(band, u("QRDBText") + prefix + u("T"), {95, y, 15, 8}, prefix + u("T"), &row);
    parts::caption(band, u("QRLabelD") + n, {40, y + 9, 25, 7}, u("عدد الأيام :"), 11);
    parts::caption(band, u("QRLabelR") + n, {68, y + 9, 25, 7}, u("النسبة"), 11);
    const char *leaves[] = {"- عطلة مرضية :", "- غياب شخصي :", "- أيام تكوينية"};
    for (int i = 0; i < 3; ++i) {
        // Three lines of 8 mm, one for each leave. Fields 1 to 3 hold the days and 4 to 6 the
        // rates, so with prefix P the first line reads P1 and P4; the general rate is P7 and the
        // count PT.
        const qreal line = y + 17 + i * 8;
        const QString days = prefix + QString::number(i + 1);
        const QString rate = prefix + QString::number(i + 4);
        parts::caption(band, u("QRLabelL") + n + QString::number(i), {5, line, 35, 7},
                       u(leaves[i]), 11, false);
        parts::value(band, u("QRDBText") + days, {40, line, 25, 7}, days, &row);
        parts::value(band, u("QRDBText") + rate, {68, line, 25, 7}, rate, &row);
    }
    parts::caption(band, u("QRLabelG") + n, {5, y + 42, 35, 7}, u("النسبة العامة"), 11);
    parts::value(band, u("QRDBText") + prefix + u("7"), {68, y + 42, 25, 7}, prefix + u("7"),
                 &row);
    Chart *pie = band->addChart(u("DBChart") + n, {105, y + 6, 85, 48}, Chart::Kind::Pie);
    pie->setFont(parts::font(), 8);
    // The band has one handler but two pies. The handler already there is kept and called first;
    // otherwise the second block would replace it and the first pie would stay empty.
    auto fill = band->beforePrint;
    band->beforePrint = [fill, pie, &row, prefix, suffix](bool &print) {
        if (fill)
            fill(print);
        // Without this a second printing of the band would add its three slices to the earlier
        // ones.
        pie->clear();
        pie->addPoint(0, u("عطلة مرضية") + suffix, row.field(prefix + u("1")).asFloat());
        pie->addPoint(0, u("غياب شخصي") + suffix, row.field(prefix + u("2")).asFloat());
        pie->addPoint(0, u("أيام تكوينية") + suffix, row.field(prefix + u("3")).asFloat());
    };
}

} // namespace

TSC_Etat0021::TSC_Etat0021(db::Dataset &absTaux)
    : QuickRep4(QStringLiteral("QuickRep4"))
{
    Report &page = QuickRep4;
    page.setTitle(u("نسب الغيابات للموظفين و التلاميذ"));
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(10, 10, 10, 10);
    page.setFont(parts::font(), 12);

    Band *band = page.addDetail(u("QRBand1"), 262, &absTaux);
    parts::ministryHeading(band);
    Label *title = parts::caption(band, u("QRLabel1"), {0, 30, 190, 10},
                                  u("نسب الغيابات للموظفين و التلاميذ"), 16);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::caption(band, u("QRLabel2"), {70, 41, 18, 8}, u("لشهر :"));
    parts::caption(band, u("Mois4"), {88, 41, 30, 8}, QString());
    parts::caption(band, u("QRLabel3"), {0, 52, 40, 8}, u("عدد أيام العمل :"));
    parts::value(band, u("QRDBTextT"), {40, 52, 20, 8}, u("T"), &absTaux);

    // A block ends with its pie at y + 54, so starts 58 mm apart, at 64, 122 and 180, leave 4 mm
    // between them.
    staffBlock(band, absTaux, 64, u("1"), u("01 - الموظفين الإداريين"), u("P"), QString());
    staffBlock(band, absTaux, 122, u("2"), u("02 - الأساتذة و المعلمون"), u("E"), u(" "));

    const qreal y = 180;
    parts::caption(band, u("QRLabelB3"), {0, y, 80, 8}, u("03 - التلاميذ"), 13);
    const char *captions[] = {"العدد :", "عدد الحصص الواجبة :", "مجموع ساعات الغياب :",
                              "النسبة العامة :"};
    // TE is the pupils' count and is not to be confused with ET, which staffBlock forms for the
    // teachers from prefix E.
    const char *fields[] = {"TE", "VT", "V1", "V2"};
    for (int i = 0; i < 4; ++i) {
        parts::caption(band, u("QRLabelV") + QString::number(i), {5, y + 9 + i * 8, 50, 7},
                       u(captions[i]), 11);
        parts::value(band, u("QRDBText") + u(fields[i]), {55, y + 9 + i * 8, 30, 7},
                     u(fields[i]), &absTaux);
    }
    parts::caption(band, u("QRLabelN"), {0, y + 44, 20, 7}, u("ملاحظة :"), 11);
    parts::caption(band, u("QRLabelN2"), {20, y + 44, 100, 7},
                   u("- لا تدرج أيام التكوين في النسبة العامة"), 11, false);
    parts::closingBlock(band, 0, y + 52);
}
