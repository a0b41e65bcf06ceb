/*
 * Builds the landscape A4 list of administrative marks, one row per record of Personnels, entirely
 * in the constructor. School data and fixed texts are placed through DocumentSheet, while the
 * table comes from a local array whose functions read the current record when called. The data
 * module must outlive the report, since those functions reach it through this.
 */
#include "staff/PR_Etat261.h"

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

TPR_Etat261::TPR_Etat261(TData1 &data, const QString &category)
    : Report(u("QuickRep1"))
    , d(data)
{
    using namespace report;
    setTitle(u("العلامـــة الإداريـــة"));
    setPaper(Paper::A4, QPageLayout::Landscape);
    setMargins(10, 10, 10, 10);
    setFont(staff::parts::font(), 10);
    const qreal width = bodyRect().width();

    Band *title = addBand(BandType::Title, u("QRBand1"), 36);
    DocumentSheet t(title, d, 11);
    t.caption({0, 0, 50, 6}, u("مديريــــــــة التربيــــــــة"));
    t.value({0, 6, 80, 6}, t.school("Wilaya"));
    t.value({0, 12, 100, 6}, t.school("Nom"));
    t.centred(4, width, 10, u("العلامـــة الإداريـــة"), 18);
    t.caption({0, 22, 100, 6}, category);
    t.caption({width - 80, 22, 32, 6}, u("السنة الدراسية :"));
    // Composed from two fields when printed: 2023 and 2024 give "2023/2024".
    t.value({width - 48, 22, 48, 6}, [this] {
        return d.Societe.field(u("Ann1")).asString() + u("/") + d.Societe.field(u("Ann2")).asString();
    });

    // Title, width and text of a column stand together, so heading and cell cannot drift apart.
    // The first eight widths add up to 230 and the last column takes the rest, 277 - 230 = 47,
    // with cells that print empty. After changing a fixed width, change the 230 as well.
    const struct
    {
        const char *title;
        qreal width;
        std::function<QString()> text;
    } columns[] = {
        {"اللقب و الإسم", 58,
         [this] {
             return d.Personnels.field(u("Nom")).asString() + u(" ")
                    + d.Personnels.field(u("Prenom")).asString();
         }},
        {"الإطار", 42, [this] { return d.Personnels.field(u("Cadre")).asString(); }},
        {"الصفة", 22, [this] { return d.Personnels.field(u("Position1")).asString(); }},
        {"الدرجة", 14, [this] { return d.Personnels.field(u("Echell")).asString(); }},
        {"تارخ سريانها", 24,
         [this] { return staff::parts::day(d.Personnels.field(u("Dvalid1")).asDate()); }},
        {"العلامة", 16,
         [this] {
             // A missing mark stays blank, while a real zero prints "0.00"; 14.5 prints "14.50".
             const db::Field &f = d.Personnels.field(u("Note_adm"));
             return f.isNull() ? QString() : QString::number(f.asFloat(), 'f', 2);
         }},
        {"تارخ سريانها", 24,
         [this] { return staff::parts::day(d.Personnels.field(u("Date_adm")).asDate()); }},
        {"الملاحظة", 30, [this] { return d.Personnels.field(u("Obs_adm")).asString(); }},
        {"قرار مدير التربية", width - 230, [] { return QString(); }},
    };
    Band *head = addBand(BandType::ColumnHeader, u("QRBand2"), 10);
    // Two lines to a row, for the long frames and names.
    Band *row = addDetail(u("QRBand3"), 10, &d.Personnels);
    // x is the running left edge, 0, 58, 100 and so on, shared by heading and cell; n numbers
    // their element names from 1.
    qreal x = 0;
    int n = 0;
    for (const auto &c : columns) {
        ++n;
        staff::parts::heading(head, u("QRLabelH%1").arg(n), {x, 0, c.width, 10}, u(c.title), 10);
        staff::parts::cell(row, u("QRCell%1").arg(n), {x, 0, c.width, 10}, c.text, 9)
            ->setWordWrap(true);
        x += c.width;
    }

    Band *sign = addBand(BandType::Summary, u("QRBand4"), 34);
    DocumentSheet s(sign, d, 11, u("QRSign"));
    // The director of education's block at the end side, the school's at the start side.
    const qreal other = width - 80;
    s.value({other, 6, 80, 6}, s.school("Wilaya"))->setAlignment(Qt::AlignHCenter);
    s.caption({other + 10, 12, 12, 6}, u("في :"));
    // Dots in place of a date, unlike the school's block, which prints one.
    s.caption({other + 22, 12, 48, 6}, u("................................"), false);
    s.caption({other, 19, 80, 6}, u("مدير التربية"))->setAlignment(Qt::AlignHCenter);
    s.value({0, 6, 50, 6}, s.school("Commune"));
    s.caption({50, 6, 12, 6}, u("في :"));
    s.value({62, 6, 30, 6}, [this] { return staff::parts::printDate(d); });
    s.caption({0, 13, 92, 6}, u("مدير المؤسسة"))->setAlignment(Qt::AlignHCenter);
    s.value({0, 20, 92, 6}, s.school("Direct"))->setAlignment(Qt::AlignHCenter);
}
