/*
 * Builds the age table by handing the same grid helper a function that turns a column, given as
 * age band and kind, into expression text. Class rows use the plain field, while level and school
 * rows wrap it in a sum or a percentage. The sums are only text when created, so the constructor
 * ends by finding them again by name and telling them which rows to add up and when to restart.
 */
#include "pupils/SC_Etat531.h"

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

// A class's figure: girls, boys or both of a band, or the class's totals (its head count).
QString figure(int band, int kind)
{
    using namespace pupils;
    // The index just past the last age band stands for the totals column. Kinds are 0 for girls, 1
    // for boys and 2 for both.
    if (band == ages::bandCount)
        return QStringList{s("Totalf"), s("Totalg"), s("TOTAL")}.at(kind);
    // The columns for both sexes are listed by hand, so figure(1, 2) gives "A11". The list has
    // nine names and must keep one per age band, in band order.
    if (kind == 2)
        return QStringList{s("Min"), s("A11"), s("A12"), s("A13"), s("A14"), s("A15"), s("A16"),
                           s("A17"), s("Max")}
            .at(band);
    return census::column(band, kind == 1);
}

// For example, sum(1, 2) gives "SUM(classes3.A11)".
QString sum(int band, int kind)
{
    return s("SUM(classes3.") + figure(band, kind) + s(")");
}

} // namespace

TSC_Etat531::TSC_Etat531()
    : QuickRep1(QStringLiteral("QuickRep1"))
{
    using namespace report;
    namespace ages = pupils::ages;
    namespace parts = pupils::parts;
    TData1 &d = *Data1;

    Report &page = QuickRep1;
    const QString title = s("إحصائيات التلاميذ حسب الجنس و السن");
    ages::setUpPage(page, title);

    Band *top = page.addBand(BandType::Title, s("QRBand1"), 40);
    parts::ministryHeading(top);
    Label *caption = parts::caption(top, s("QRLabel1"), {0, 30, ages::width, 9}, title, 15);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Band *head = page.addBand(BandType::ColumnHeader, s("QRBand2"), 14);
    ages::headings(head, 0, s("القسم"), s("مجموع"));

    // The level band has no height: it prints nothing itself and only groups the classes under
    // their level.
    Band *level = page.addDetail(s("QRBand3"), 0, &d.Divs);
    Band *classRow = page.addSubDetail(s("QRSubDetail1"), 7, level, &d.classes3);
    parts::value(classRow, s("QRDBText1"), {0, 0, ages::firstWidth, 7}, s("Class"), &d.classes3,
                 9)
        ->frame()
        .setAll(true);
    ages::figures(classRow, 0, 7, s("QRExprC"), figure, {});

    // The level's sums and shares of its head count.
    Band *levelEnd = classRow->footer(14);
    ages::firstCell(levelEnd, 0, 7, s("QRLabel2"), s("المجموع"));
    ages::figures(levelEnd, 0, 7, s("QRExprL"), sum, {});
    ages::firstCell(levelEnd, 7, 7, s("QRLabel3"), s("%  النسبة"));
    // The share is taken of the head count over the same rows: 30 girls in a level of 120 give
    // 30*100/120, shown as 25.00.
    ages::figures(levelEnd, 7, 7, s("QRExprLP"),
                  [](int b, int k) { return sum(b, k) + s("*100/SUM(classes3.TOTAL)"); },
                  s("0.00"));

    // The school's.
    Band *summary = page.addBand(BandType::Summary, s("QRBand4"), 50);
    ages::firstCell(summary, 0, 7, s("QRLabel4"), s("المجموع"));
    ages::figures(summary, 0, 7, s("QRExprS"), sum, {});
    ages::firstCell(summary, 7, 7, s("QRLabel5"), s("%  النسبة"));
    ages::figures(summary, 7, 7, s("QRExprSP"),
                  [](int b, int k) { return sum(b, k) + s("*100/SUM(classes3.TOTAL)"); },
                  s("0.00"));
    parts::closingBlock(summary, 0, 18);

    // Level sums restart with each level; the school's run over every class.
    for (int b = 0; b <= ages::bandCount; ++b) {
        for (int k = 0; k < 3; ++k) {
            for (auto [prefix, reset] :
                 {std::pair{"QRExprL", Expression::Reset::Group},
                  std::pair{"QRExprLP", Expression::Reset::Group},
                  std::pair{"QRExprS", Expression::Reset::Never},
                  std::pair{"QRExprSP", Expression::Reset::Never}}) {
                // Rebuilds the name given to the cell, such as QRExprLP3_2 for band 3, both sexes,
                // in the level's share row. The prefixes must therefore match those passed to
                // ages::figures above.
                auto *e = page.element<Expression>(
                    QStringLiteral("%1%2_%3").arg(s(prefix)).arg(b).arg(k));
                e->setMaster(classRow);
                e->setReset(reset);
            }
        }
    }
}
