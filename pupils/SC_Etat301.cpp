/*
 * Lays out the two monthly absence prints over the cursors of a window passed in by reference. One
 * gives each class a page with its absent pupils, hour totals and a pie; the other lists classes
 * with their hours and rates, by level or for the whole school. The layout is fixed at
 * construction, while the pies are filled by band callbacks during printing. Those callbacks and
 * the bands refer to the window's own cursors, so the window must outlive this object.
 */
#include "pupils/SC_Etat301.h"

#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/AbsMois1.h"
#include "pupils/ReportParts.h"

#include <memory>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;

// The width of A4, 210 mm, less the two margins of 10 set below. The columns of both pages add up
// to it.
constexpr qreal pageWidth = 190;

void setUpPage(Report &page)
{
    page.setTitle(u("الغيابات الشهرية للتلاميذ"));
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(10, 10, 10, 10);
    page.setFont(parts::font(), 11);
}

Label *title(Band *band, qreal y)
{
    Label *label = parts::caption(band, u("QRLabelTitre"), {0, y, pageWidth, 9},
                                  u("الغيابات الشهرية للتلاميذ"), 15);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

// The closing of both pages, signed "المدير".
void closing(Band *band, qreal y)
{
    // The director's label is addressed by name, so its text is set after closingBlock has laid
    // out the block.
    parts::closingBlock(band, 0, y);
    band->report()->setText(u("QRLabelDirecteur"), u("المدير"));
}

// One section per class: its absent pupils, the class's and level's hours and a pie.
void layOutClasses(Report &page, TAbsMois1 &w)
{
    setUpPage(page);
    // The class is the master row: its band carries the page heading and starts a new page, so two
    // classes do not share a sheet.
    Band *head = page.addDetail(u("QRBand1"), 52, &w.Classes);
    head->setForceNewPage(true);
    parts::ministryHeading(head);
    title(head, 30);
    parts::caption(head, u("QRLabel2"), {70, 41, 20, 8}, u("القسم :"));
    parts::value(head, u("QRDBText1"), {90, 41, 30, 8}, u("Class"), &w.Classes);

    // No filter is set here between the two cursors: AbsMois has to follow the current row of
    // Classes for the lines to belong to the class in the heading.
    Band *lines = page.addSubDetail(u("QRSubDetail1"), 7, head, &w.AbsMois);
    Band *columns = lines->header(14);
    parts::heading(columns, u("QRLabel3"), {0, 0, 12, 14}, u("الرقم"));
    parts::heading(columns, u("QRLabel4"), {12, 0, 62, 14}, u("اللقب و الإسم"));
    parts::heading(columns, u("QRLabel5"), {74, 0, 24, 14}, u("منذ"));
    // This caption is half height and spans 98 to 128, above the two 15 mm columns for days and
    // hours. The other captions take the full 14.
    parts::heading(columns, u("QRLabel6"), {98, 0, 30, 7}, u("مدة الغياب"));
    parts::heading(columns, u("QRLabel7"), {98, 7, 15, 7}, u("أيام"));
    parts::heading(columns, u("QRLabel8"), {113, 7, 15, 7}, u("ساعات"));
    parts::heading(columns, u("QRLabel9"), {128, 0, 28, 14}, u("إشعار"));
    parts::heading(columns, u("QRLabel10"), {156, 0, 34, 14}, u("ملاحظات"));
    // A count that restarts with the group numbers the pupils from 1 in each class.
    Expression *number = lines->addExpression(u("QRExpr1"), {0, 0, 12, 7}, u("COUNT"));
    number->setReset(Expression::Reset::Group);
    number->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    number->frame().setAll(true);
    // An expression is used because the cell joins two fields, which a cell bound to a single
    // field cannot do.
    Expression *name = lines->addExpression(u("QRExpr2"), {12, 0, 62, 7},
                                            u("AbsMois.Nom + ' ' + AbsMois.PreNom"));
    name->frame().setAll(true);
    parts::cell(lines, u("QRDBText2"), {74, 0, 24, 7}, u("DateAbs"), &w.AbsMois);
    parts::cell(lines, u("QRDBText3"), {98, 0, 15, 7}, u("Jours"), &w.AbsMois);
    parts::cell(lines, u("QRDBText4"), {113, 0, 15, 7}, u("Dure"), &w.AbsMois);
    parts::cell(lines, u("QRDBText5"), {128, 0, 28, 7}, u("Avis"), &w.AbsMois);
    parts::cell(lines, u("QRDBText6"), {156, 0, 34, 7}, u("OBS"), &w.AbsMois);

    Band *totals = lines->footer(100);
    // A class without absences has no lines, but its footer with the totals, pie and signature
    // must still print.
    lines->setPrintIfEmpty(true);
    parts::caption(totals, u("QRLabel11"), {0, 4, 70, 7}, u("مجموع ساعات الغياب للمستوى :"));
    // Both totals are read from the current Classes row, not summed from the lines above: TOTAL3
    // for the level and Dure for the class.
    parts::value(totals, u("QRDBText7"), {70, 4, 25, 7}, u("TOTAL3"), &w.Classes);
    parts::caption(totals, u("QRLabel12"), {0, 11, 70, 7}, u("مجموع ساعات الغياب للقسم :"));
    parts::value(totals, u("QRDBText8"), {70, 11, 25, 7}, u("Dure"), &w.Classes);
    parts::caption(totals, u("QRLabel13"), {0, 18, 70, 7}, u("نسبة الغياب :"));
    parts::value(totals, u("QRDBText9"), {70, 18, 18, 7}, u("taux"), &w.Classes);
    parts::caption(totals, u("QRLabel14"), {88, 18, 8, 7}, u("%"), 12, false);
    Chart *pie = totals->addChart(u("QRChart1"), {105, 2, 85, 60}, Chart::Kind::Pie);
    pie->setFont(parts::font(), 9);
    closing(totals, 66);
    // Runs before each class's footer. With 12 hours for the class and 50 for its level, the
    // slices are 12 and 38, the second unnamed. The floor at zero keeps a slice from going
    // negative should the level's figure be below the class's.
    totals->beforePrint = [&w, pie](bool &) {
        const double cls = w.Classes.field(u("Dure")).asFloat();
        const double level = w.Classes.field(u("TOTAL3")).asFloat();
        // The same chart serves every class, so the previous class's slices must go first.
        pie->clear();
        pie->addPoint(0, u("الغياب"), cls);
        pie->addPoint(0, QString(), qMax(0.0, level - cls));
    };
}

// The classes with their hours lost and rates: one section per level of Divs, or every class
// of the school in one table (whole).
void layOutLevels(Report &page, TAbsMois1 &w, bool whole)
{
    // The flag whole swaps the band types: the heading becomes a title printed once and the
    // classes become the main rows. Otherwise the levels of Divs are the main rows, with their
    // classes beneath.
    setUpPage(page);
    Band *head = whole ? page.addBand(BandType::Title, u("QRBand1"), 52)
                       : page.addDetail(u("QRBand1"), 52, &w.Divs);
    head->setForceNewPage(!whole);
    parts::ministryHeading(head);
    title(head, 30);
    Label *levelCaption = parts::caption(head, u("QRLabel2"), {70, 41, 24, 8}, u("المستوى :"));
    FieldText *level = parts::value(head, u("QRDBText1"), {94, 41, 28, 8}, u("Label"), &w.Divs);
    levelCaption->frame().setAll(true);
    // For the whole school no single level applies, so the level's caption and value are created
    // but hidden.
    levelCaption->setVisible(!whole);
    level->setVisible(!whole);

    Band *lines = whole ? page.addDetail(u("QRSubDetail1"), 7, &w.Classes)
                        : page.addSubDetail(u("QRSubDetail1"), 7, head, &w.Classes);
    Band *columns = whole ? page.addBand(BandType::ColumnHeader, u("QRBand2"), 12)
                          : lines->header(12);
    parts::heading(columns, u("QRLabel3"), {0, 0, 12, 12}, u("الرقم"));
    parts::heading(columns, u("QRLabel4"), {12, 0, 30, 12}, u("القسم"));
    parts::heading(columns, u("QRLabel5"), {42, 0, 28, 12}, u("مدة الغياب"));
    parts::heading(columns, u("QRLabel6"), {70, 0, 36, 12}, u("النسبة/مج الغيابات"));
    parts::heading(columns, u("QRLabel7"), {106, 0, 44, 12}, u("ملاحظات"));
    parts::heading(columns, u("QRLabel8"), {150, 0, 40, 12}, u("النسبة إلى التعداد"));
    Expression *number = lines->addExpression(u("QRExpr1"), {0, 0, 12, 7}, u("COUNT"));
    // The whole-school table has no level group to restart at, so its numbering runs on to the
    // end.
    number->setReset(whole ? Expression::Reset::Never : Expression::Reset::Group);
    number->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    number->frame().setAll(true);
    parts::cell(lines, u("QRDBText2"), {12, 0, 30, 7}, u("Class"), &w.Classes);
    parts::cell(lines, u("QRDBText3"), {42, 0, 28, 7}, u("Dure"), &w.Classes);
    parts::cell(lines, u("QRDBText4"), {70, 0, 36, 7}, u("taux"), &w.Classes)
        ->setMask(u("00.00 %"));
    Label *remark = parts::caption(lines, u("QRLabel9"), {106, 0, 44, 7}, QString());
    remark->frame().setAll(true);
    parts::cell(lines, u("QRDBText5"), {150, 0, 40, 7}, u("Taux2"), &w.Classes)
        ->setMask(u("00.00 %"));

    Band *totals = whole ? page.addBand(BandType::Summary, u("QRBand3"), 108)
                         : lines->footer(108);
    // Lets a level without classes still print its totals and signature.
    if (!whole)
        lines->setPrintIfEmpty(true);
    parts::heading(totals, u("QRLabel10"), {12, 0, 30, 7}, u("المجموع :"));
    Expression *sum = totals->addExpression(u("QRExpr2"), {42, 0, 28, 7},
                                            u("SUM(Classes.Dure)"));
    // The rate divides the sums and does not average the classes' rates. Classes with Dure 10 and
    // 10 and HR 100 and 300 give 20 × 100 / 400 = 5 %, whereas the mean of 10 % and 3.33 % would
    // be 6.67 %.
    Expression *rate = totals->addExpression(u("QRExpr3"), {150, 0, 40, 7},
                                             u("SUM(Classes.Dure)*100/SUM(Classes.HR)"));
    rate->setMask(u("00.00 %"));
    for (Expression *e : {sum, rate}) {
        e->setReset(whole ? Expression::Reset::Never : Expression::Reset::Group);
        e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        e->frame().setAll(true);
        // By level, the sums are tied to the class lines they add up.
        if (!whole)
            e->setMaster(lines);
    }
    // Fixed text: the classes' shares of the absences make up the whole, so nothing is computed
    // here.
    parts::heading(totals, u("QRLabel11"), {70, 0, 36, 7}, u("100 %"));
    Chart *pie = totals->addChart(u("QRChart1"), {20, 10, 150, 62}, Chart::Kind::Pie);
    pie->setFont(parts::font(), 9);
    closing(totals, 74);

    // The slices of the classes listed since the section began.
    auto slices = std::make_shared<QList<QPair<QString, double>>>();
    // Three callbacks share the list and run after this function has returned, hence the shared
    // pointer. The order matters: the heading empties it, the lines fill it, the totals draw it.
    // Clearing here also keeps a second printing from doubling the slices.
    head->beforePrint = [slices](bool &) { slices->clear(); };
    lines->beforePrint = [&w, slices](bool &) {
        // Level 3, class 2 gives a slice labelled with "3", "م" and "2".
        slices->append({w.Classes.field(u("Niv")).asString() + u("م")
                            + w.Classes.field(u("Numclass")).asString(),
                        w.Classes.field(u("Dure")).asFloat()});
    };
    totals->beforePrint = [pie, slices](bool &) {
        pie->clear();
        for (const auto &[label, hours] : *slices)
            pie->addPoint(0, label, hours);
    };
}

} // namespace

// The flag whole affects QuickRep2; QuickRep1 is laid out the same either way.
TSC_Etat301::TSC_Etat301(TAbsMois1 &window, bool whole)
    : QuickRep1(QStringLiteral("QuickRep1"))
    , QuickRep2(QStringLiteral("QuickRep2"))
{
    layOutClasses(QuickRep1, window);
    layOutLevels(QuickRep2, window, whole);
}
