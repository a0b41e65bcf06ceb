/*
 * Lays out three portrait lists: results by level, class delegates, and pupils with their
 * guardian's social-security details. The constructor only builds the pages and ties them to the
 * data module's cursors, so the caller prepares the cursors and sets the open titles before
 * printing. All three share one shape, with a heading band on top, a table of columns and a
 * closing block in the summary.
 */
#include "pupils/SC_Etat131.h"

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

// Without text the label stays empty for the caller to fill by its name, as with Titre and tit.
Label *title(Band *band, const QString &name, qreal y, const QString &text = {})
{
    Label *label = parts::caption(band, name, {0, y, width, 9}, text, 15);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

} // namespace

TSC_Etat131::TSC_Etat131()
    : QuickRep2(QStringLiteral("QuickRep2"))
    , QuickRep3(QStringLiteral("QuickRep3"))
    , QuickRep4(QStringLiteral("QuickRep4"))
{
    buildResults();
    buildDelegates();
    buildSocialSecurity();
}

void TSC_Etat131::buildResults()
{
    TData1 &d = *Data1;
    Report &page = QuickRep2;
    lists::setUpPortrait(page, s("قائمة التلاميذ"));
    Band *top = page.addBand(BandType::Title, s("QRBand1"), 42);
    parts::ministryHeading(top);
    title(top, s("Titre"), 31);

    // Height 0: the level prints nothing itself. It drives the results rows below it and gives its
    // callback a place to run before them.
    Band *level = page.addDetail(s("QRBand2"), 0, &d.Divs);
    Band *row = page.addSubDetail(s("QRSubDetail1"), 7, level, &d.Table1);
    // The heads belong to the rows' own header, so they come again with each level.
    Band *head = row->header(8);
    // The widths add up to 190, as in the other lists here; widening one column means narrowing
    // another.
    lists::columns(head, 0, row, &d.Table1,
                   {{s("الرقم"), 12, s("#")},
                    {s("رمز التلميذ"), 22, s("Mat")},
                    {s("اللقب"), 38, s("Nom")},
                    {s("الإسم"), 38, s("Prenom")},
                    {s("القسم"), 22, s("Class")},
                    {s("تاريخ الإزدياد"), 28, s("DateNess")},
                    {s("المعدل.ع"), 30, s("Moy")}});
    // C7 is the seventh column, the average. Moving that column means changing the number here and
    // in the callback below.
    page.element<FieldText>(s("QRDBTextC7"))->setMask(s("0.00"));
    // The order and the average's heading follow the level.
    level->beforePrint = [&d, &page](bool &) {
        // A Niv of 9 sorts by PSS under the admission average's heading; 8 or less sorts by SMAG
        // under the general one. The index must be set before the level's rows are read, hence in
        // this callback.
        const bool admission = d.Divs.field(s("Niv")).asInteger() > 8;
        d.Table1.setIndexName(admission ? s("PSS") : s("SMAG"));
        page.setText(s("QRLabelC7"), admission ? s("معدل القبول") : s("المعدل.ع"));
    };

    Band *levelEnd = row->footer(16);
    parts::caption(levelEnd, s("QRLabel1"), {0, 1, 16, 7}, s("مجموع"));
    parts::value(levelEnd, s("QRDBText1"), {16, 1, 30, 7}, s("Label"), &d.Divs);
    // Both counts follow the rows, but this one restarts with each level and the next never does:
    // levels of 30 and 25 pupils print 30 and 30, then 25 and 55.
    Expression *count = levelEnd->addExpression(s("QRExpr1"), {46, 1, 20, 7}, s("COUNT"));
    count->setMaster(row);
    count->setReset(Expression::Reset::Group);
    parts::caption(levelEnd, s("QRLabel2"), {0, 8, 36, 7}, s("المجموع الكلي :"));
    Expression *total = levelEnd->addExpression(s("QRExpr2"), {36, 8, 20, 7}, s("COUNT"));
    total->setMaster(row);
    total->setReset(Expression::Reset::Never);

    Band *sign = page.addBand(BandType::Summary, s("QRBand3"), 32);
    parts::closingBlock(sign, 0, 2);
}

void TSC_Etat131::buildDelegates()
{
    TData1 &d = *Data1;
    Report &page = QuickRep3;
    const QString caption = s("قائمة التلاميذ مندوبي الأقسام");
    lists::setUpPortrait(page, caption);
    Band *top = page.addBand(BandType::Title, s("QRBand1"), 42);
    parts::ministryHeading(top);
    title(top, s("QRLabel1"), 31, caption);
    Band *head = page.addBand(BandType::ColumnHeader, s("QRBand2"), 10);
    Band *row = page.addDetail(s("QRBand3"), 7, &d.classes);
    // The girls' and boys' figures are each summed from three fields as the row prints, so 8, 4
    // and 2 give 14; the last column reads the stored TOTAL.
    lists::columns(head, 0, row, &d.classes,
                   {{s("القسم"), 20, s("Class")},
                    {s("مندوب القسم الأول"), 50, s("ChefClass")},
                    {s("مندوب القسم الثاني"), 50, s("AdjoinClass")},
                    {s("عدد الإناث"), 23, s("NfI + NfDI + NfE")},
                    {s("عدد الذكور"), 23, s("NgI + NgDI + NgE")},
                    {s("المجموع"), 24, s("TOTAL")}},
                   10);
    Band *sign = page.addBand(BandType::Summary, s("QRBand4"), 32);
    parts::closingBlock(sign, 0, 2);
}

void TSC_Etat131::buildSocialSecurity()
{
    TData1 &d = *Data1;
    Report &page = QuickRep4;
    lists::setUpPortrait(page, s("قائمة التلاميذ"));
    Band *top = page.addBand(BandType::Title, s("QRBand1"), 42);
    parts::ministryHeading(top);
    title(top, s("tit"), 31);
    Band *head = page.addBand(BandType::ColumnHeader, s("QRBand2"), 8);
    Band *row = page.addDetail(s("QRBand3"), 7, &d.ElevesTous);
    // Surname and first name share one column here, which leaves room for the guardian and the
    // number.
    lists::columns(head, 0, row, &d.ElevesTous,
                   {{s("الرقم"), 12, s("#")},
                    {s("رمز التلميذ"), 20, s("Mat")},
                    {s("اللقب و الإسم"), 50, s("Nom + ' ' + Prenom")},
                    {s("القسم"), 20, s("Class")},
                    {s("الإسم"), 45, s("Resp")},
                    {s("رقم الضمان الإجتماعي"), 43, s("n_secur")}});
    Band *sign = page.addBand(BandType::Summary, s("QRBand4"), 32);
    parts::closingBlock(sign, 0, 2);
}
