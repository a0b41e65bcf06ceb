/*
 * Builds three printable welfare pages: the orphans grouped by level, a landscape list of needy
 * pupils, and a landscape page with two pies. Each factory hands the caller a new report, with
 * bands and elements laid out in code and the lists bound to the datasets of the global Data1,
 * which has to exist before a list is built. Figures that depend on the data at print time are
 * left to beforePrint hooks: the orphans page reruns its query there and the needy list reads its
 * row count. The legend figures and pies start empty.
 */
#include "orientation/SC_Etat101.h"

#include "data/Data1.h"
#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/report/Report.h"
#include "pupils/ListColumns.h"
#include "pupils/ReportParts.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;
namespace lists = pupils::lists;

Label *centred(Band *band, const QString &name, const QRectF &at, const QString &text,
               qreal size = 12)
{
    Label *label = parts::caption(band, name, at, text, size);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

// The level band walks Divs, and the sub-detail below it lists the orphans that the page's own
// query finds for that level.
class OrphansPage : public Report
{
public:
    explicit OrphansPage(const QString &pupils)
        : Report(QStringLiteral("QuickRep4"))
        , Query1(&Data1->Data)
    {
        TData1 &d = *Data1;
        // Only one level is selected at a time through :niv, so the order that matters within a
        // level is the sum pvr1+pvr2, highest first: 14 and 12 (26) come before 15 and 10 (25).
        Query1.setSql(s("select mat, nom, prenom, niv, numclass, pvr1, pvr2, (pvr1+pvr2) as "
                        "total, VieParents, Ness, DtNess, AnnNess\n"
                        "from eleves\n"
                        "where niv=:niv and VieParents<>'لا'\n"
                        "Order by niv, Total desc"));
        Query1.setParamSource(&d.S_Divs);
        Query1.setFilter(s("VieParents<>'لا'"));
        Query1.addCalculatedField(s("DateNess"), db::FieldType::Alpha, 10);
        Query1.addCalculatedField(s("Class"), db::FieldType::Alpha, 10);
        // Fills the two calculated columns for each row. Ness = D prints DtNess in full, such as
        // 2008/03/15, and any other value prints AnnNess as it stands. Class joins level, letter
        // and class number: niv 7 with numclass 2 gives 7.أ.2, while niv 4 gives 4.م.2, the letter
        // changing above level 6.
        Query1.onCalcFields = [](db::Dataset &row) {
            const bool full = row.field(s("Ness")).asString() == s("D");
            row.field(s("DateNess"))
                .setAsString(full ? row.field(s("DtNess")).asDate().toString(s("yyyy/MM/dd"))
                                  : row.field(s("AnnNess")).asString());
            const qint64 level = row.field(s("niv")).asInteger();
            row.field(s("Class"))
                .setAsString(QString::number(level) + (level > 6 ? s(".أ.") : s(".م."))
                             + row.field(s("numclass")).asString());
        };

        lists::setUpPortrait(*this, s("قائمة التلاميذ  اليتامى"));
        const qreal width = lists::portraitWidth;
        Band *top = addBand(BandType::Title, s("QRBand1"), 78);
        parts::republic(top, width);
        parts::caption(top, s("QRLabel1"), {0, 9, 80, 7}, s("وزارة التربية الوطنية"));
        parts::caption(top, s("QRLabel2"), {0, 16, 38, 7}, s("مديريـــة التربيـــة"));
        parts::value(top, s("QRDBText1"), {38, 16, 50, 7}, s("Wilaya"), &d.Societe);
        parts::caption(top, s("QRLabel3"), {0, 23, 80, 7}, s("مصلحة التنظيم التربوي"));
        parts::caption(top, s("QRLabel4"), {0, 30, 80, 7}, s("مكتب النشاط الثقافي"));
        parts::caption(top, s("QRLabel5"), {0, 37, 80, 7}, s("و الريلضي المدرسي"));
        centred(top, s("QRLabel6"), {0, 45, width, 9}, s("قائمة التلاميذ  اليتامى"), 16);
        parts::value(top, s("QRDBText2"), {0, 55, 100, 7}, s("Nom"), &d.Societe);
        parts::caption(top, s("QRLabel7"), {110, 55, 18, 7}, s("بلدية :"));
        parts::value(top, s("QRDBText3"), {128, 55, 62, 7}, s("Commune"), &d.Societe);
        parts::caption(top, s("QRLabel8"), {110, 62, 18, 7}, s("دائرة :"));
        parts::value(top, s("QRDBText4"), {128, 62, 62, 7}, s("Daira"), &d.Societe);
        parts::caption(top, s("QRLabel9"), {0, 69, 75, 7}, s("عدد التلاميذ المسجلين بالمؤسسة :"));
        parts::caption(top, s("tt1"), {75, 69, 30, 7}, pupils, 12, false);

        Band *head = addBand(BandType::ColumnHeader, s("QRBand2"), 8);
        // The level band has height 0: it prints nothing itself and serves only to step through
        // Divs and drive the sub-detail.
        Band *level = addDetail(s("QRBand3"), 0, &d.Divs);
        Band *row = addSubDetail(s("QRSubDetail1"), 7, level, &Query1);
        lists::columns(head, 0, row, &Query1,
                       {{s("الرقم"), 14, s("#")},
                        {s("اللقب"), 38, s("nom")},
                        {s("الإسم"), 38, s("prenom")},
                        {s("تاريخ الإزدياد"), 30, s("DateNess")},
                        {s("المستوى الدراسي"), 34, s("Class")},
                        {s("نوع اليتم"), 36, s("VieParents")}});
        // Every level prints its count, none included.
        Band *levelEnd = row->footer(8);
        row->setPrintIfEmpty(true);
        parts::caption(levelEnd, s("QRLabel10"), {0, 1, 25, 7}, s("المجموع :"));
        // Both counters count the rows of the sub-detail. This one starts again with each group,
        // while QRExpr2 in the summary is never reset: levels with 3, 0 and 2 orphans print 3, 0
        // and 2, then a total of 5.
        Expression *count = levelEnd->addExpression(s("QRExpr1"), {25, 1, 20, 7}, s("COUNT"));
        count->setMaster(row);
        count->setReset(Expression::Reset::Group);

        Band *end = addBand(BandType::Summary, s("QRBand4"), 42);
        parts::caption(end, s("QRLabel11"), {0, 1, 36, 7}, s("المجموع الكلي :"));
        Expression *total = end->addExpression(s("QRExpr2"), {36, 1, 20, 7}, s("COUNT"));
        total->setMaster(row);
        total->setReset(Expression::Reset::Never);
        parts::closingBlock(end, 0, 10);

        // Closing first makes the query run again, so a page printed twice shows the data of the
        // moment and not the rows of the first run.
        beforePrint = [this](bool &) {
            Query1.close();
            Query1.open();
        };
    }

    db::Query Query1;
};

// The legend in the order of the labels P1 to P6. The fifth text is two adjacent literals joined
// into one; a comma between them would make seven entries for an array of six.
const char *const categories[6] = {
    "1 - الأطفال اليتامى",
    "2 - أبناء ضحايا الإرهاب",
    "3 - الأطفال المعوقين",
    "4 - أطفال العائلات المعوزة",
    "5 - الأطفال الذين لا يمارس أولياؤهم أي نشاط أو هم في الحد الأدنى في نظام التأمين على "
    "البطالة",
    "6 - التلاميذ الضين لا يتجاوز الدخل الشهري لأوليائهم 8000 د.ج",
};

// A4 is 297 wide in landscape; the side margins of 10 leave the 277 that the pages below lay out
// against.
void landscape(Report &page, const QString &title)
{
    page.setTitle(title);
    page.setPaper(Paper::A4, QPageLayout::Landscape);
    page.setMargins(10, 8, 10, 8);
    page.setFont(parts::font(), 11);
}

} // namespace

std::unique_ptr<Report> TSC_Etat101::QuickRep4(const pupils::ReportOptions &options)
{
    return std::make_unique<OrphansPage>(options.value(s("tt1")).toString());
}

std::unique_ptr<Report> TSC_Etat101::QuickRep2(const pupils::ReportOptions &)
{
    TData1 &d = *Data1;
    auto page = std::make_unique<Report>(QStringLiteral("QuickRep2"));
    landscape(*page, s("قائمة التلاميذ المعوزيين"));
    constexpr qreal width = 277;

    Band *top = page->addBand(BandType::Title, s("QRBand1"), 64);
    parts::republic(top, width);
    parts::caption(top, s("QRLabel1"), {0, 9, 15, 7}, s("ولاية"));
    parts::value(top, s("QRDBText1"), {15, 9, 60, 7}, s("Wilaya"), &d.Societe);
    parts::caption(top, s("QRLabel2"), {0, 16, 15, 7}, s("دائرة"));
    parts::value(top, s("QRDBText2"), {15, 16, 60, 7}, s("Daira"), &d.Societe);
    parts::value(top, s("QRDBText3"), {0, 23, 75, 7}, s("Commune"), &d.Societe);
    centred(top, s("QRLabel3"), {0, 24, width, 9}, s("قائمة التلاميذ المعوزيين"), 16);
    centred(top, s("QRLabel4"), {0, 33, width, 8}, s("المستفيدين من منحة 3000 د.ج"), 14);
    centred(top, s("QRLabel5"), {0, 41, width, 7}, s("لجنة الدائرة المكلفة بضبط القوائم"));
    parts::caption(top, s("QRLabel6"), {0, 49, 20, 7}, s("المأمن :"));
    parts::value(top, s("QRDBText4"), {20, 49, 90, 7}, s("Nom"), &d.Societe);
    parts::caption(top, s("QRLabel7"), {120, 49, 25, 7}, s("المؤسسة :"));
    parts::value(top, s("QRDBText5"), {145, 49, 90, 7}, s("Nom"), &d.Societe);
    parts::caption(top, s("QRLabel8"), {0, 56, 50, 7}, s("تعداد التلاميذ العام :"));
    Label *rows = parts::caption(top, s("QRLabelCount1"), {50, 56, 20, 7}, {}, 12, false);

    Band *head = page->addBand(BandType::ColumnHeader, s("QRBand2"), 9);
    Band *row = page->addDetail(s("QRBand3"), 7, &d.eleves);
    // The ten widths add up to the page width of 277, so widening one column means narrowing
    // another. The remarks column has no field behind it.
    lists::columns(head, 0, row, &d.eleves,
                   {{s("الرقم"), 12, s("#")},
                    {s("لقب و إسم التلميذ"), 45, s("Nom + '  ' + Prenom")},
                    {s("القسم"), 14, s("Class")},
                    {s("الفئة"), 11, s("Pauv_cat")},
                    {s("الوثائق الثبوتية"), 35, s("Pauv_doc")},
                    {s("لقب و إسم الولي"), 35, s("Resp")},
                    {s("إبن)ة)"), 29, s("Pere")},
                    {s("و إبن)ة)"), 35, s("Mere")},
                    {s("تاريخ و مكان الميلاد"), 43, s("DateNess + ' ' + Lieuness")},
                    {s("ملاحظات"), 18, {}}},
                   9);

    Band *end = page->addBand(BandType::Summary, s("QRBand4"), 62);
    parts::caption(end, s("QRLabel9"), {0, 1, 66, 7}, s("أوقفت هذه القائمة عند العدد :"));
    Label *stopped = parts::caption(end, s("QRLabelCount2"), {66, 1, 20, 7}, {}, 12, false);
    parts::caption(end, s("QRLabel10"), {0, 9, 80, 7}, s("ممثــل جمعية أوليــاء التلاميــذ"));
    parts::closingBlock(end, 0, 24);
    parts::caption(end, s("QRLabel11"), {90, 1, 20, 7}, s("الفئــة :"));
    // Text and figure of a category share one height, 8 below the previous pair: the sixth starts
    // at 8 + 8 * 5 = 48 and ends at 55, inside the band's 62.
    for (int i = 0; i < 6; ++i) {
        parts::caption(end, QStringLiteral("QRLabelCat%1").arg(i + 1), {110, 8.0 + 8 * i, 150, 7},
                       s(categories[i]), 10, false);
        parts::caption(end, QStringLiteral("P%1").arg(i + 1), {260, 8.0 + 8 * i, 17, 7}, {}, 10);
    }
    // The number of rows printed, in the title and the closing block.
    page->beforePrint = [rows, stopped](bool &) {
        const QString count = QString::number(Data1->eleves.recordCount());
        rows->setText(count);
        stopped->setText(count);
    };
    return page;
}

std::unique_ptr<Report> TSC_Etat101::QuickRep3(const pupils::ReportOptions &)
{
    auto page = std::make_unique<Report>(QStringLiteral("QuickRep3"));
    landscape(*page, s("قائمة التلاميذ المعوزيين"));
    Band *charts = page->addBand(BandType::Title, s("QRBand1"), 180);
    // The pies stand side by side: the first spans 0 to 138, the second 139 to 277, the full page
    // width.
    for (int i = 0; i < 2; ++i) {
        Chart *pie = charts->addChart(QStringLiteral("DBChart%1").arg(i + 1),
                                      {i * 139.0, 5, 138, 170}, Chart::Kind::Pie);
        pie->setMarks(Chart::Marks::Percent);
        pie->setLegend(true, Qt::AlignBottom);
        pie->addSeries({});
    }
    return page;
}
