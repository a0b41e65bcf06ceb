/*
 * Prepares the overtime notice in QuickRep1, after buildLetters has filled the three other
 * reports. One tall detail band over d.HSup carries the whole letter at fixed positions, so a row
 * gives a page. Labels with changing content start empty and get an onPrint function that reads
 * the current record. The decision's number and date come from setDecision, which must run before
 * printing.
 */
#include "staff/PR_Etat631.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "staff/ReportParts.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Returns the label so that the caller can chain an alignment or an onPrint function; 12 and bold
// are the defaults.
report::Label *caption(report::Band *band, const QString &name, const QRectF &at,
                       const QString &text, qreal size = 12, bool bold = true)
{
    return staff::parts::caption(band, name, at, text, size, bold);
}

// Reads the field from the dataset's current record, so in the onPrint functions the value is that
// of the row being printed.
QString text(db::Dataset &rows, const char *field)
{
    return rows.field(u(field)).asString();
}

} // namespace

TPR_Etat631::TPR_Etat631(TData1 &data)
    : QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
    , QuickRep3(u("QuickRep3"))
    , QuickRep4(u("QuickRep4"))
    , d(data)
{
    buildLetters();
    report::Report &r = QuickRep1;
    r.setTitle(u("الساعات الإضافية"));
    r.setPaper(report::Paper::A4, QPageLayout::Portrait);
    r.setMargins(15, 15, 15, 15);
    r.setFont(staff::parts::font(), 12);
    // Valid once paper and margins are set: 210 - 15 - 15 = 180.
    const qreal width = r.bodyRect().width();
    // The height of 250 fits the 267 left by the margins (297 - 30); a taller letter would no
    // longer fit one page.
    report::Band *b = r.addDetail(u("QRBand1"), 250, &d.HSup);
    // Starts a page per row, so two teachers' notices do not share one.
    b->setForceNewPage(true);
    caption(b, u("QRLabel1"), {0, 0, width, 8}, u("الجمهورية الجزائرية الديمقراطية الشعبية"), 14)
        ->setAlignment(Qt::AlignHCenter);
    caption(b, u("QRLabel2"), {0, 9, width, 8}, u("وزارة التـربيــة الـوطنيـــة"), 13)
        ->setAlignment(Qt::AlignHCenter);
    caption(b, u("QRLabel3"), {0, 20, 100, 7}, QString())->onPrint = [this](QString &out) {
        out = text(d.Societe, "Nom");
    };
    caption(b, u("QRLabel4"), {0, 27, 100, 7}, QString(), 12, false)->onPrint =
        [this](QString &out) { out = text(d.Societe, "Commune") + u(" - ") + text(d.Societe, "Wilaya"); };
    caption(b, u("QRLabel5"), {0, 35, 60, 7}, u("الرقم :"));
    caption(b, u("QRLabel6"), {110, 45, 60, 7}, u("المــــديـــــر"));
    caption(b, u("QRLabel7"), {80, 53, 30, 7}, u("إلى السيد(ة) :"));
    // The name comes from d.HSup and not from the staff table, so the HSup rows must carry Nom and
    // Prenom themselves.
    caption(b, u("QRLabel8"), {110, 53, 70, 7}, QString())->onPrint = [this](QString &out) {
        out = text(d.HSup, "Nom") + u(" ") + text(d.HSup, "Prenom");
    };
    caption(b, u("QRLabel9"), {0, 68, 20, 7}, u("الغرض :"));
    caption(b, u("QRLabel10"), {20, 68, 80, 7}, u("الساعات الإضافية"), 12, false);
    caption(b, u("QRLabel11"), {0, 76, 20, 7}, u("المرجع :"));
    caption(b, u("QRLabel12"), {20, 76, 25, 7}, u("القرار رقم"), 12, false);
    // Named for setDecision, which fills it and QRLabelDate; both stay blank until then.
    caption(b, u("QRLabelNumber"), {45, 76, 40, 7}, QString(), 12, false);
    caption(b, u("QRLabel13"), {85, 76, 20, 7}, u("المؤرخ :"), 12, false);
    caption(b, u("QRLabelDate"), {105, 76, 40, 7}, QString(), 12, false);
    caption(b, u("QRLabel14"), {0, 92, width, 7},
            u("طبقــا للقــرار المذكــور أعــلاه اــلوارد من مديريــة التربيــة"), 12, false);
    caption(b, u("QRLabel15"), {0, 100, width, 7},
            u("بعــد المـوافقــة على التـوقيــت الرسمــي ، يشرفنــي أن أخبـركــم بأنكــم "), 12,
            false);
    caption(b, u("QRLabel16"), {0, 110, 36, 7}, u("إستفـدتــم من :"));
    caption(b, u("QRLabelHours"), {36, 110, 12, 7}, QString())->onPrint = [this](QString &out) {
        // A null count prints blank rather than 0. QString::number drops needless decimals: 4
        // prints as "4" and 2.5 as "2.5".
        const db::Field &f = d.HSup.field(u("HPlus"));
        out = f.isNull() ? QString() : QString::number(f.asFloat());
    };
    caption(b, u("QRLabel17"), {48, 110, 60, 7}, u("سـاعــات إضـافيــة."), 12, false);
    caption(b, u("QRLabel18"), {84, 130, 18, 7}, u("بـــــ :"));
    caption(b, u("QRLabel19"), {102, 130, 38, 7}, QString(), 12, false)->onPrint =
        [this](QString &out) { out = text(d.Societe, "Commune"); };
    caption(b, u("QRLabel20"), {140, 130, 12, 7}, u("في :"));
    caption(b, u("QRLabel21"), {152, 130, 30, 7}, QString(), 12, false)->onPrint =
        [this](QString &out) { out = staff::parts::printDate(d); };
    caption(b, u("QRLabel22"), {110, 140, 60, 7}, u("المــديــــر"))->setAlignment(Qt::AlignHCenter);
    caption(b, u("QRLabel23"), {110, 147, 60, 7}, QString(), 12, false)->onPrint =
        [this](QString &out) { out = text(d.Societe, "Direct"); };
}

// Sets fixed label texts, so the same number and date appear on each page of the run. Renaming
// either label in the constructor means renaming it here.
void TPR_Etat631::setDecision(const QString &number, const QString &date)
{
    QuickRep1.setText(u("QRLabelNumber"), number);
    QuickRep1.setText(u("QRLabelDate"), date);
}
