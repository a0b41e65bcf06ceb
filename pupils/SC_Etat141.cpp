/*
 * Lays out pupil lists under a common heading of republic, ministry and title. The constructor
 * builds the pages; the first two have a last column left open, which setVariableColumn ties to a
 * heading and a field before printing. Their titles start empty too and are set by name, while the
 * grants list has a fixed one.
 */
#include "pupils/SC_Etat141.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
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
constexpr qreal width = lists::portraitWidth;

// The republic, the ministry heading and the list's title label.
void heading(Band *band, const QString &titleName, const QString &text = {})
{
    // The title ends at 49, so the column heads must start below that: at 51 in the first list,
    // and in a band after this one, 52 high, in the next two.
    parts::republic(band, width);
    parts::ministryHeading(band, 9);
    Label *label = parts::caption(band, titleName, {0, 40, width, 9}, text, 15);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

} // namespace

// The member eleves is separate from the data module's cursor of the same name; buildWithColumn,
// buildWithPie and buildGrants print the data module's.
TSC_Etat141::TSC_Etat141()
    : QuickRep1(QStringLiteral("QuickRep1"))
    , QuickRep2(QStringLiteral("QuickRep2"))
    , QuickRep3(QStringLiteral("QuickRep3"))
    , QuickRep5(QStringLiteral("QuickRep5"))
    , Table1(&db::Database::work(), QStringLiteral("EPS"))
    , eleves(&Data1->Data)
{
    buildWithColumn();
    buildWithPie();
    buildGrants();
    buildWorkList();
}

void TSC_Etat141::setVariableColumn(Report &page, const QString &heading, const QString &field)
{
    // Told apart by address, so pass this object's own page and not a copy. Any page other than
    // QuickRep1 is taken to have the element names of QuickRep2.
    const bool first = &page == &QuickRep1;
    page.setText(first ? s("case1") : s("Titre20"), heading);
    page.element<FieldText>(first ? s("case2") : s("QRDBText20"))->setField(field);
}

void TSC_Etat141::buildWithColumn()
{
    TData1 &d = *Data1;
    Report &page = QuickRep1;
    lists::setUpPortrait(page, s("قائمة التلاميذ"));
    // The title on every page.
    Band *top = page.addBand(BandType::PageHeader, s("QRBand1"), 60);
    heading(top, s("Titre1"));
    Band *row = page.addDetail(s("QRBand3"), 7, &d.eleves);
    // The heads start at 51 and are 9 high, which fills the band's 60. The last column has no
    // heading and shows Mat until setVariableColumn changes it through case1 and case2.
    lists::columns(top, 51, row, &d.eleves,
                   {{s("الرقم"), 12, s("#")},
                    {s("رمز التلميذ"), 22, s("Mat")},
                    {s("اللقب"), 40, s("Nom")},
                    {s("الإسم"), 40, s("Prenom")},
                    {s("القسم"), 22, s("Class")},
                    {s(""), 54, s("Mat"), s("case1"), s("case2")}},
                   9);
    // In the page footer, so the closing block comes on each page, unlike the other lists, which
    // close once in a summary.
    Band *foot = page.addBand(BandType::PageFooter, s("QRBand4"), 32);
    parts::closingBlock(foot, 0, 2);
}

void TSC_Etat141::buildWithPie()
{
    TData1 &d = *Data1;
    Report &page = QuickRep2;
    lists::setUpPortrait(page, s("قائمة التلاميذ"));
    Band *top = page.addBand(BandType::Title, s("QRBand1"), 52);
    heading(top, s("Titre2"));
    Band *head = page.addBand(BandType::ColumnHeader, s("QRBand2"), 9);
    Band *row = page.addDetail(s("QRBand3"), 7, &d.eleves);
    // The open column is named Titre20 and QRDBText20 here, the names setVariableColumn uses for
    // this page.
    lists::columns(head, 0, row, &d.eleves,
                   {{s("الرقم"), 12, s("#")},
                    {s("رمز التلميذ"), 20, s("Mat")},
                    {s("اللقب"), 32, s("Nom")},
                    {s("الإسم"), 32, s("Prenom")},
                    {s("تاريخ الإزدياد"), 24, s("DateNess")},
                    {s("القسم"), 20, s("Class")},
                    {s(""), 50, s("Mat"), s("Titre20"), s("QRDBText20")}},
                   9);
    // Tall enough for the pie, which starts at 2 and is 76 high, so it ends at 78, beside the
    // closing block.
    Band *sign = page.addBand(BandType::Summary, s("QRBand4"), 80);
    parts::closingBlock(sign, 0, 2);
    Chart *pie = sign->addChart(s("DBChart1"), {80, 2, 110, 76}, Chart::Kind::Pie);
    // The series starts out empty; the layout gives it no data.
    pie->addSeries({});
}

void TSC_Etat141::buildGrants()
{
    TData1 &d = *Data1;
    Report &page = QuickRep3;
    const QString caption = s("قائمة التلاميذ الممنوحين");
    lists::setUpPortrait(page, caption);
    Band *top = page.addBand(BandType::Title, s("QRBand1"), 52);
    heading(top, s("QRLabel1"), caption);
    Band *head = page.addBand(BandType::ColumnHeader, s("QRBand2"), 9);
    Band *row = page.addDetail(s("QRBand3"), 7, &d.eleves);
    // Grant type and rate take the place of the open column, so setVariableColumn does not apply
    // to this page.
    lists::columns(head, 0, row, &d.eleves,
                   {{s("الرقم"), 12, s("#")},
                    {s("رمز التلميذ"), 20, s("Mat")},
                    {s("اللقب"), 30, s("Nom")},
                    {s("الإسم"), 30, s("Prenom")},
                    {s("تاريخ الإزدياد"), 24, s("DateNess")},
                    {s("القسم"), 20, s("Class")},
                    {s("نوع المنحة"), 34, s("TypeBourse")},
                    {s("النسبة"), 20, s("TauxBourse")}},
                   9);
    Band *sign = page.addBand(BandType::Summary, s("QRBand4"), 32);
    parts::closingBlock(sign, 0, 2);
}
