/*
 * Lays out two documents from the transfer tables: a commitment over Entrees and a certificate
 * over Sorties. Each is a single detail band almost as high as the page body, with a forced new
 * page, so every row prints on its own sheet. Most values are fields bound by name during layout.
 * The certificate also has labels created empty, for joined names and the school year, which a
 * hook fills just before the band prints. The constructor runs both builders, so Data1 must exist
 * first.
 */
#include "pupils/SC_Etat051.h"

#include "data/Data1.h"
#include "pupils/DocumentParts.h"

#include <QDate>

using namespace report;
using pupils::documents::caption;
using pupils::documents::value;

namespace {

// Needed for the Arabic captions, whose literals are decoded as UTF-8.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TSC_Etat051::TSC_Etat051()
    : QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
{
    buildCommitment(QuickRep1);
    buildTransferCertificate(QuickRep2);
}

void TSC_Etat051::buildCommitment(Report &page)
{
    TData1 &d = *Data1;
    db::Dataset *rows = &d.Entrees;
    page.setTitle(u("تعهد بالتسجيل"));
    page.setPaper(Paper::A5, QPageLayout::Portrait);
    page.setMargins(8, 8, 8, 8);
    page.setFont(u("Traditional Arabic"), 12);
    // Depends on the paper and margins set above: A5 leaves 148 - 16 = 132.
    const qreal w = page.bodyRect().width();
    Band *b = page.addDetail(u("DetailBand1"), page.bodyRect().height() - 1, rows);
    b->setForceNewPage(true);
    pupils::documents::officialHeading(b, u("A"), 0, 0, w);
    Label *title = caption(b, u("QRLabel1"), {0, 40, w, 10}, u("تعهد بالتسجيل"), 18);
    title->setAlignment(Qt::AlignHCenter);
    // Caption and field of each line, in print order. A pair added here moves everything after it
    // down by 8, the closing included.
    const std::pair<const char *, const char *> lines[] = {
        {"اللقب :", "Nom"},
        {"الإسم :", "Prenom"},
        {"تاريخ الإزدياد :", "DateNess"},
        {"مكان الإزدياد :", "Lieuness"},
        {"القسم المسجل به :", "Class"},
        {"النظام :", "sysnom"},
        {"سبب التحويل :", "ObsEntree"},
        {"رأي مدير المؤسسة :", "AvisEntree"},
        {"المؤسسة السابقة :", "NomDernierEts"}};
    qreal y = 56;
    int i = 0;
    for (const auto &[text, field] : lines) {
        caption(b, u("L%1").arg(i), {0, y, 44, 6}, u(text));
        value(b, u("F%1").arg(i), {44, y, w - 44, 6}, u(field), rows);
        y += 8;
        ++i;
    }
    // Nine lines from 56 in steps of 8 leave y at 128, so the closing starts at 134.
    pupils::documents::closing(b, u("E"), w - 62, y + 6, u("مدير المؤسسة المستقبلة"));
}

void TSC_Etat051::buildTransferCertificate(Report &page)
{
    TData1 &d = *Data1;
    db::Dataset *rows = &d.Sorties;
    page.setTitle(u("شهادة الإنتقال"));
    page.setPaper(Paper::Letter, QPageLayout::Landscape);
    page.setMargins(8, 8, 8, 8);
    page.setFont(u("Traditional Arabic"), 12);
    const qreal gap = 10;
    // Half of what remains beside the gap: a body of about 263 gives copies some 127 wide, the
    // second starting near 137.
    const qreal w = (page.bodyRect().width() - gap) / 2;
    Band *b = page.addDetail(u("DetailBand1"), page.bodyRect().height() - 1, rows);
    b->setForceNewPage(true);
    // Two copies side by side: the same elements twice, the second offset by half the sheet.
    QList<Label *> names, latin, years;
    for (int copy = 0; copy < 2; ++copy) {
        const qreal x = copy * (w + gap);
        // Prefixes the element names of a copy, so that AF1 and BF1 stay distinct.
        const QString p = copy == 0 ? u("A") : u("B");
        pupils::documents::officialHeading(b, p, x, 0, w);
        Label *title = caption(b, p + u("T"), {x, 38, w, 10}, u("شهادة الإنتقال"), 18);
        title->setAlignment(Qt::AlignHCenter);
        const qreal c = 68; // the captions' column
        qreal y = 52;
        caption(b, p + u("L1"), {x, y, c, 6}, u("رمز التلميذ :"));
        value(b, p + u("F1"), {x + c, y, 40, 6}, u("Mat"), rows);
        // The caption moves y on, and the value after it uses the new y. This pattern runs down
        // the whole copy, so the caption has to come before its value: 52, 60, 68 and so on to
        // 124.
        caption(b, p + u("L2"), {x, y += 8, c, 6}, u("لقب وإسم التلميذ :"));
        // Kept in a list, copy A first, for the hook below to fill by index.
        names << caption(b, p + u("F2"), {x + c, y, w - c, 6}, QString(), 12, false);
        caption(b, p + u("L3"), {x, y += 8, c, 6}, u("الكتابة السابقة للإسم و اللقب :"));
        latin << caption(b, p + u("F3"), {x + c, y, w - c, 6}, QString(), 12, false);
        caption(b, p + u("L4"), {x, y += 8, c, 6}, u("تاريخ ومكان الإزدياد :"));
        value(b, p + u("F4"), {x + c, y, 25, 6}, u("DateNess"), rows);
        value(b, p + u("F5"), {x + c + 26, y, w - c - 26, 6}, u("Lieuness"), rows);
        // The period and the last year fit their line with shorter captions.
        const qreal c2 = 58;
        // The four pieces join end to end, 58 + 26 + 10 + 26 = 120, and so stay inside the copy's
        // width.
        caption(b, p + u("L5"), {x, y += 8, c2, 6}, u("زاول دراسته بالمؤسسة من :"));
        value(b, p + u("F6"), {x + c2, y, 26, 6}, u("DateEntree"), rows);
        caption(b, p + u("L6"), {x + c2 + 26, y, 10, 6}, u("إلى :"));
        value(b, p + u("F7"), {x + c2 + 36, y, 26, 6}, u("DateSortie"), rows);
        caption(b, p + u("L7"), {x, y += 8, c2 + 4, 6}, u("آخر تسجيل - السنة الدراسية :"));
        years << caption(b, p + u("F8"), {x + c2 + 4, y, 26, 6}, QString(), 12, false);
        caption(b, p + u("L8"), {x + c2 + 30, y, 15, 6}, u("القسم :"));
        value(b, p + u("F9"), {x + c2 + 45, y, 20, 6}, u("Class"), rows);
        caption(b, p + u("L9"), {x, y += 8, c, 6}, u("السلوك :"));
        value(b, p + u("F10"), {x + c, y, w - c, 6}, u("Dicip"), rows);
        caption(b, p + u("L10"), {x, y += 8, c, 6}, u("النتائج المدرسية :"));
        value(b, p + u("F11"), {x + c, y, w - c, 6}, u("Result"), rows);
        caption(b, p + u("L11"), {x, y += 8, c, 6}, u("آخر قرار لمجلس القسم :"));
        value(b, p + u("F12"), {x + c, y, w - c, 6}, u("FoncFils"), rows);
        caption(b, p + u("L12"), {x, y += 8, c, 6}, u("ملاحظات المصالح الإقتصادية :"));
        // A second step of 7 puts the remark on a line of its own, across the full width. It takes
        // 131 to 143, and the closing follows at 147.
        FieldText *eco = value(b, p + u("F13"), {x, y += 7, w, 12}, u("ObsEco"), rows);
        eco->setWordWrap(true);
        pupils::documents::closing(b, p, x + w - 62, y + 16, u("المــــــديــــر"));
    }
    // The lists are captured by value because they are locals of this method, while the hook runs
    // later, at printing. They hold pointers, so the copies still reach the labels on the page.
    b->beforePrint = [rows, names, latin, years](bool &) {
        const QString name = pupils::documents::joined(*rows, u("Nom"), u("Prenom"));
        const QString french = pupils::documents::joined(*rows, u("NomFr"), u("PrenomFr"));
        for (int copy = 0; copy < 2; ++copy) {
            names[copy]->setText(name);
            latin[copy]->setText(french);
            // Asked for at each print, so the year is not fixed when the page is built.
            years[copy]->setText(pupils::documents::schoolYear());
        }
    };
}
