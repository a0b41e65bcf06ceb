/*
 * Builds the shared pieces of the lists by average on a report page the caller owns. Page set-up
 * and headings are plain drawing calls, while the closing band works through beforePrint handlers
 * hung on the detail band and the page, which decide at each line whether it shows.
 */
#include "grades/AverageListParts.h"

#include "data/Data1.h"
#include "platform/db/Dataset.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/report/Report.h"
#include "pupils/ReportParts.h"

namespace grades::averagelists {

namespace {

// The captions are Arabic literals in UTF-8; a Latin-1 conversion would garble them.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

namespace parts = pupils::parts;

} // namespace

void setUpPage(report::Report &page, const QString &title, report::Paper paper,
               QPageLayout::Orientation orientation)
{
    page.setTitle(title);
    page.setPaper(paper, orientation);
    page.setMargins(10, 10, 10, 10);
    page.setFont(parts::font(), 11);
}

// Three rows of 7 make the 21 returned. It is a height, not a position, so a caller starting at y
// continues at y + 21.
qreal schoolHeading(report::Band *band, qreal y)
{
    TData1 &d = *Data1;
    parts::value(band, u("QRDBTextEts"), {0, y, 100, 7}, u("Nom"), &d.Societe);
    parts::value(band, u("QRDBTextCom"), {0, y + 7, 100, 7}, u("Commune"), &d.Societe);
    parts::caption(band, u("QRLabelAnnee"), {0, y + 14, 36, 7}, u("السنة الدراسية :"));
    parts::value(band, u("QRDBTextAnn1"), {36, y + 14, 13, 7}, u("Ann1"), &d.Societe);
    parts::caption(band, u("QRLabelTiret"), {49, y + 14, 3, 7}, u("-"), 11, false);
    parts::value(band, u("QRDBTextAnn2"), {52, y + 14, 13, 7}, u("Ann2"), &d.Societe);
    return 21;
}

void twoLineHeading(report::Band *band, const QString &name, qreal x, qreal width,
                    qreal height, const QString &first, const QString &second)
{
    // A height of 14 gives two labels of 7. Each has side lines, but only the outer top and bottom
    // edges are drawn, so no line parts the two texts.
    const qreal half = height / 2;
    report::Label *top = parts::caption(band, name + u("a"), {x, 0, width, half}, first, 10);
    report::Label *bottom = parts::caption(band, name + u("b"), {x, half, width, half}, second, 10);
    for (report::Label *l : {top, bottom}) {
        l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        l->frame().left = l->frame().right = true;
    }
    top->frame().top = true;
    bottom->frame().bottom = true;
}

report::Band *signatureAfterLastLine(report::Report &page, report::Band *detail,
                                     db::Dataset *data, qreal x)
{
    report::Band *sign = page.addBand(report::BandType::Summary, u("QRBandSignature"), 32);
    parts::closingBlock(sign, x, 2);
    return afterLastLine(page, sign, detail, data);
}

report::Band *afterLastLine(report::Report &page, report::Band *closing, report::Band *detail,
                            db::Dataset *data)
{
    // The list is taken now: elements added to the closing band after this call would not be
    // hidden or shown with the others.
    const QList<report::Element *> items = closing->elements();
    // A handler already set is kept and runs last, so it still decides whether the line prints.
    auto previous = detail->beforePrint;
    detail->beforePrint = [&page, closing, items, data, previous](bool &print) {
        const bool last = page.recordNumber() >= data->recordCount();
        closing->setType(last ? report::BandType::Summary : report::BandType::PageFooter);
        for (report::Element *item : items)
            item->setVisible(last);
        if (previous)
            previous(print);
    };
    // A second layout starts as the first did.
    auto before = page.beforePrint;
    page.beforePrint = [closing, items, before](bool &print) {
        // A layout broken off before the last line would otherwise leave the band a footer with
        // hidden items.
        closing->setType(report::BandType::Summary);
        for (report::Element *item : items)
            item->setVisible(true);
        if (before)
            before(print);
    };
    return closing;
}

} // namespace grades::averagelists
