/*
 * Lays out a four-column A4 page of pupil cards by nesting three bands over the shared data
 * module: levels, then classes, then pupils. The two outer bands have zero height, so they print
 * nothing themselves and only drive the loops, while the class heading sits on the header of the
 * card band. The datasets must already be linked as master and detail by the caller.
 */
#include "pupils/IndexCards.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/report/Report.h"
#include "pupils/ReportParts.h"

namespace pupils {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

std::unique_ptr<report::Report> makeIndexCards(const ReportOptions &)
{
    using namespace report;
    TData1 &d = *Data1;
    auto page = std::make_unique<Report>(QStringLiteral("QuickRep3"));
    page->setTitle(s("جذاذات التلاميذ"));
    page->setPaper(Paper::A4, QPageLayout::Portrait);
    page->setMargins(8, 10, 8, 10);
    page->setFont(parts::font(), 12);
    page->setColumns(4, 3, ColumnOrder::Down);
    // The 210 mm sheet less two side margins of 8 leaves 194; three gaps of 3 between the columns
    // leave 185, so a card column is 46.25 wide. Changing the margins or the column count means
    // changing this line too.
    const qreal width = (194 - 3 * 3) / 4.0;

    Band *level = page->addDetail(s("QRBand1"), 0, &d.Divs);
    Band *classBand = page->addSubDetail(s("QRSubDetail1"), 0, level, &d.classes);
    Band *card = page->addSubDetail(s("QRSubDetail2"), 12, classBand, &d.ElevesTous);
    Band *head = card->header(10);
    Label *caption = parts::caption(head, s("QRLabel1"), {0, 1, 18, 8}, s("القسم :"), 12);
    caption->setAlignment(Qt::AlignVCenter);
    parts::value(head, s("QRDBText1"), {18, 1, width - 18, 8}, s("Class"), &d.classes, 12)
        ->setFont(parts::font(), 12, true);
    Expression *name = card->addExpression(s("QRExpr1"), {1, 1, width - 2, 10},
                                           s("Nom + ' ' + PreNom"));
    name->setFont(parts::font(), 12);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    name->frame().setAll(true);
    return page;
}

} // namespace pupils
