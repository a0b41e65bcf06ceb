/*
 * Lays out two landscape lists of transferred pupils and has buildStatement fill the third page.
 * The constructor builds all three pages at once, so Data1 must exist by then: every builder
 * dereferences it and ties bands to its datasets. Each list builder supplies only a title, a row
 * dataset, a column table and a date field; buildList turns the table into headings and cells. The
 * code here binds fields by name and reads no row itself.
 */
#include "pupils/SC_Etat031.h"

#include "data/Data1.h"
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

// Width of an A4 sheet on its side less the two margins of 10 set in buildList: 297 - 20 = 277.
// The column widths of both lists add up to it, so widening one column means narrowing another.
constexpr qreal landscape = 277;

struct Column
{
    const char *caption;
    // Selects the kind of cell: null gives the row number, a leading '=' an expression made of the
    // text after it, anything else the name of a field of the list's dataset.
    const char *field;
    qreal width;
};

// A transfer list: the school, the title, the columns, one line per row, and the signature
// after the last line with the print date of dateSource.
void buildList(Report &page, const char *title, db::Dataset *rows, const QList<Column> &columns,
               db::Dataset *dateSource, const char *dateField)
{
    TData1 &d = *Data1;
    page.setTitle(u(title));
    page.setPaper(Paper::A4, QPageLayout::Landscape);
    page.setMargins(10, 10, 10, 10);
    page.setFont(parts::font(), 11);

    Band *head = page.addBand(BandType::PageHeader, u("QRBand1"), 52);
    parts::value(head, u("QRDBText1"), {0, 0, 140, 7}, u("Nom"), &d.Societe, 12);
    parts::value(head, u("QRDBText2"), {0, 7, 100, 7}, u("Commune"), &d.Societe, 12);
    parts::caption(head, u("QRLabel1"), {0, 14, 40, 7}, u("مديريــة التربيــة"));
    parts::value(head, u("QRDBText3"), {40, 14, 60, 7}, u("Wilaya"), &d.Societe, 12);
    Label *caption = parts::caption(head, u("QRLabel2"), {0, 24, landscape, 10}, u(title), 18);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    Band *detail = page.addDetail(u("QRBand3"), 8, rows);
    qreal x = 0;
    int n = 1;
    for (const Column &c : columns) {
        parts::heading(head, QStringLiteral("QRLabelH%1").arg(n), {x, 40, c.width, 12},
                       u(c.caption), 10);
        // The null test comes first because the numbering column has no text to look into. For
        // "=Entrees.Nom + ' ' + Entrees.Prenom" the pointer moves on by one, so the expression
        // starts at Entrees.
        if (c.field && c.field[0] == '=') {
            Expression *e = detail->addExpression(QStringLiteral("QRExpr%1").arg(n),
                                                  {x, 0, c.width, 8}, u(c.field + 1));
            e->setFont(parts::font(), 9);
            e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            e->frame().setAll(true);
        } else if (c.field) {
            // Adding 10 keeps these names clear of QRDBText1 to QRDBText3 in the page header: the
            // second column becomes QRDBText12.
            parts::cell(detail, QStringLiteral("QRDBText%1").arg(n + 10), {x, 0, c.width, 8},
                        u(c.field), rows, 9)
                ->setWordWrap(true);
        } else {
            // The name is fixed, so a list can hold one numbering column without repeating it.
            SystemData *number = detail->addSystemData(u("QRSysData1"), {x, 0, c.width, 8},
                                                       SystemData::Kind::RecordNumber);
            number->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            number->frame().setAll(true);
        }
        // Heading and cell share x, which moves on by the column's width: 0, 12, 28, then 68 in
        // both lists.
        x += c.width;
        ++n;
    }
    Band *sign = page.addBand(BandType::Summary, u("QRBand4"), 40);
    parts::caption(sign, u("QRLabelA"), {190, 6, 15, 7}, u("بـــــ :"));
    parts::value(sign, u("QRDBTextA"), {205, 6, 60, 7}, u("Commune"), &d.Societe);
    parts::caption(sign, u("QRLabelF"), {190, 13, 15, 7}, u("في :"));
    parts::value(sign, u("QRDBTextF"), {205, 13, 60, 7}, u(dateField), dateSource);
    parts::caption(sign, u("QRLabelDirecteur"), {190, 21, 75, 7}, u("المــــــديــــر"))
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::value(sign, u("QRDBTextDirect"), {190, 28, 75, 7}, u("Direct"), &d.Societe)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

} // namespace

TSC_Etat031::TSC_Etat031()
    : QuickRep1(QStringLiteral("QuickRep1"))
    , QuickRep2(QStringLiteral("QuickRep2"))
    , QuickRep3(QStringLiteral("QuickRep3"))
{
    buildArrivals(QuickRep1);
    buildDepartures(QuickRep2);
    buildStatement(QuickRep3);
}

void TSC_Etat031::buildArrivals(Report &page)
{
    TData1 &d = *Data1;
    // The arrivals print the school record's own print date, the departures the print date.
    buildList(page, "قائمة التحويلات - دخول", &d.Entrees,
              {{"الرقم", nullptr, 12},
               {"رقم الدخول", "NumEntree", 16},
               {"اللقب و الإسم", "=Entrees.Nom + ' ' + Entrees.Prenom", 40},
               {"تاريخ الإزدياد", "DateNess", 24},
               {"القسم", "Class", 16},
               {"النوعية", "sysnom", 18},
               {"المؤسسة السابقة", "NomDernierEts", 40},
               {"سبب التحويل", "ObsEntree", 34},
               {"رأى المدير", "AvisEntree", 26},
               {"تاريخ الدخول", "DateEntree", 24},
               {"ملاحظة م. الإقتصادية", "ObsEco", 27}},
              &d.Societe, "DateIMP");
}

// Before the closing remark column stand two dates, 24 and 26 wide, where the arrivals have an
// opinion of 26 and a date of 24, so the total stays 277.
void TSC_Etat031::buildDepartures(Report &page)
{
    TData1 &d = *Data1;
    buildList(page, "قائمة التحويلات - خروج", &d.Sorties,
              {{"الرقم", nullptr, 12},
               {"رقم الخروج", "NumSortie", 16},
               {"اللقب و الإسم", "=Sorties.Nom + ' ' + Sorties.Prenom", 40},
               {"تاريخ الإزدياد", "DateNess", 24},
               {"القسم", "Class", 16},
               {"النوعية", "sysnom", 18},
               {"المؤسسة المستقبلة", "NomNewEts", 40},
               {"سبب التحويل", "ObsSortie", 34},
               {"تاريخ الخروج", "DateSortie", 24},
               {"تاريخ الإعلان", "DateAnonce", 26},
               {"ملاحظة م. الإقتصادية", "ObsEco", 27}},
              &d.IMP, "DateImp");
}
