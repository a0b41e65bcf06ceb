/*
 * Lays out the minutes on A4 landscape: a title band, a heading band, a detail band over
 * d.Personnels and a summary band with place, date and director. The constructor does the whole
 * layout. Texts that depend on data are handed over as functions reading d, so that each printed
 * row takes its values from the staff record then current. Those functions hold this or d, so the
 * report and the TData1 must both outlive the printing.
 */
#include "staff/PR_Etat391.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "staff/DocumentSheet.h"
#include "staff/ReportParts.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TPR_Etat391::TPR_Etat391(TData1 &data, const QString &title, const QString &dateColumn)
    : Report(u("QuickRep1"))
    , d(data)
{
    using namespace report;
    setTitle(title);
    setPaper(Paper::A4, QPageLayout::Landscape);
    setMargins(10, 10, 10, 10);
    setFont(staff::parts::font(), 10);
    // Read after the paper and margins are set, since the columns and the right-hand captions are
    // placed from it: 297 - 10 - 10 = 277.
    const qreal width = bodyRect().width();

    Band *top = addBand(BandType::Title, u("QRBand1"), 40);
    DocumentSheet t(top, d, 11);
    t.centred(0, width, 7, u("الجمهورية الجزائرية الديمقراطية الشعبية"), 13);
    t.caption({0, 8, 50, 6}, u("مديريـــة التربيـــة"));
    t.value({0, 14, 100, 6}, t.school("Nom"));
    t.value({0, 20, 100, 6}, t.school("Commune"));
    t.centred(18, width, 10, title, 17);
    t.caption({width - 80, 8, 32, 6}, u("السنة الدراسية :"));
    t.value({width - 48, 8, 48, 6}, [this] {
        return d.Societe.field(u("Ann1")).asString() + u("-") + d.Societe.field(u("Ann2")).asString();
    });

    // One entry holds a column's heading, width and text, which keeps heading and cell aligned.
    // The eight fixed widths add up to 254 and the last column takes the rest, 277 - 254 = 23; a
    // changed width needs the 254 changed too.
    const struct
    {
        QString title;
        qreal width;
        std::function<QString()> text;
    } columns[] = {
        {u("الرقم"), 12, [this] { return QString::number(recordNumber()); }},
        // The account number reads as typed, its key after it.
        {u("رقم ح.ج.ب"), 32,
         [this] {
             // U+2066 and U+2069 isolate the number as left-to-right text, so the Arabic around it
             // cannot reorder its parts. An empty number stays empty, without invisible marks.
             const QString ccp = d.Personnels.field(u("N_ccp")).asString();
             return ccp.isEmpty() ? ccp : QChar(0x2066) + ccp + QChar(0x2069);
         }},
        {u("اللقب و الإسم"), 52,
         [this] {
             return d.Personnels.field(u("Nom")).asString() + u(" ")
                    + d.Personnels.field(u("Prenom")).asString();
         }},
        {u("الزظيفة"), 38, [this] { return d.Personnels.field(u("Fonc")).asString(); }},
        {u("المادة"), 30, [this] { return d.Personnels.field(u("Matiere")).asString(); }},
        {u("العنوان"), 46, [this] { return d.Personnels.field(u("Adresse")).asString(); }},
        {dateColumn, 24, [this] { return staff::parts::printDate(d); }},
        {u("التوقيع"), 20, [] { return QString(); }},
        {u("الملاحظات"), width - 254, [] { return QString(); }},
    };
    Band *head = addBand(BandType::ColumnHeader, u("QRBand2"), 10);
    Band *row = addDetail(u("QRBand3"), 10, &d.Personnels);
    qreal x = 0;
    int n = 0;
    for (const auto &c : columns) {
        ++n;
        staff::parts::heading(head, u("QRLabelH%1").arg(n), {x, 0, c.width, 10}, c.title, 10);
        staff::parts::cell(row, u("QRCell%1").arg(n), {x, 0, c.width, 10}, c.text, 9)
            ->setWordWrap(true);
        x += c.width;
    }

    Band *sign = addBand(BandType::Summary, u("QRBand4"), 30);
    DocumentSheet s(sign, d, 11, u("QRSign"));
    s.caption({0, 5, 14, 6}, u("بـــــ :"));
    s.value({14, 5, 50, 6}, s.school("Commune"));
    s.caption({0, 11, 14, 6}, u("في :"));
    s.value({14, 11, 40, 6}, [this] { return staff::parts::printDate(d); });
    s.caption({width - 80, 5, 80, 6}, u("المــــــديــــر"))->setAlignment(Qt::AlignHCenter);
    s.value({width - 80, 12, 80, 6}, s.school("Direct"))->setAlignment(Qt::AlignHCenter);
}
