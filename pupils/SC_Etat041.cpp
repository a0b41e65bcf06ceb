/*
 * Lays out a card that takes one page per transferred pupil. The constructor calls
 * buildTransferCard twice, and the flag chooses both the dataset, Sorties or Entrees, and the
 * section that receives values. Frames and row captions are the same on both copies; the branches
 * on the flag bind fields in one section and put dotted lines in the other. Fields are bound by
 * name while the page is built, but the pupil's joined name on the admission copy is set just
 * before the band prints. Data1 must exist before construction.
 */
#include "pupils/SC_Etat041.h"

#include "data/Data1.h"
#include "pupils/DocumentParts.h"

using namespace report;
using pupils::documents::caption;
using pupils::documents::value;

namespace {

// Also used for element name patterns such as P1L%1, whose number is filled in by arg()
// afterwards.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Printed in place of a value, as a line to write on.
const char *const dots = "..................................................";

} // namespace

TSC_Etat041::TSC_Etat041()
    : QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
{
    buildTransferCard(QuickRep1, true);
    buildTransferCard(QuickRep2, false);
}

void TSC_Etat041::buildTransferCard(Report &page, bool departure)
{
    TData1 &d = *Data1;
    // The cast gives both arms of the conditional the common type db::Dataset *.
    db::Dataset *rows = departure ? static_cast<db::Dataset *>(&d.Sorties) : &d.Entrees;
    page.setTitle(u("بطاقة تحويل"));
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(10, 8, 10, 8);
    page.setFont(u("Traditional Arabic"), 12);
    // Read after the paper and margins are set, because the body is what they leave: 210 - 20 =
    // 190 on A4.
    const qreal w = page.bodyRect().width();
    // One band almost as high as the body, with a forced new page, gives each row a card of its
    // own.
    Band *b = page.addDetail(u("DetailBand1"), page.bodyRect().height() - 1, rows);
    b->setForceNewPage(true);
    pupils::documents::officialHeading(b, u("A"), 0, 0, w);
    Label *title = caption(b, u("QRLabel1"), {0, 38, w, 10}, u("بطاقة تحويل"), 20);
    title->setAlignment(Qt::AlignHCenter);

    // The guardian: known to the school the pupil leaves.
    qreal y = 52;
    caption(b, u("QRLabel2"), {0, y, 36, 6}, u("1- الولي الشرعي :"));
    caption(b, u("QRLabel3"), {36, y, 34, 6}, u("أب  أم  ولي آخر"), 12, false);
    caption(b, u("QRLabel4"), {74, y, 58, 6}, u("حامل لبطاقة التعريف رقم :"));
    if (departure) {
        value(b, u("QRDBText1"), {0, y + 7, 90, 6}, u("Resp"), rows);
        value(b, u("QRDBText2"), {132, y, 50, 6}, u("CinResp"), rows);
    }

    // First section: the school of origin.
    y = 68;
    Shape *frame1 = b->addShape(u("QRShape1"), {0, y - 1, w, 104});
    frame1->setPen(0.3);
    caption(b, u("QRLabel5"), {2, y, 60, 7}, u("1 المؤسسة الأصلية"), 14);
    const char *part1[] = {"الإســم :", "اللقــب :", "تاريخ و مكان الإزدياد :",
                           "السنة الدراسية :", "القســم :"};
    // Caption i lies at y + 9 + 7 * i, and the fields bound below repeat those heights as plain
    // numbers: the class, caption 4, is at y + 37. A new order or step has to be carried over to
    // both.
    for (int i = 0; i < 5; ++i) {
        caption(b, u("P1L%1").arg(i), {4, y + 9 + 7.0 * i, 48, 6}, u(part1[i]));
        if (!departure)
            caption(b, u("P1D%1").arg(i), {52, y + 9 + 7.0 * i, 100, 6}, u(dots), 12, false);
    }
    if (departure) {
        value(b, u("QRDBText3"), {52, y + 9, 80, 6}, u("Prenom"), rows);
        value(b, u("QRDBText4"), {52, y + 16, 80, 6}, u("Nom"), rows);
        value(b, u("QRDBText5"), {52, y + 23, 26, 6}, u("DateNess"), rows);
        value(b, u("QRDBText6"), {80, y + 23, 80, 6}, u("Lieuness"), rows);
        value(b, u("QRDBText7"), {52, y + 30, 40, 6}, u("annee"), &d.Societe);
        value(b, u("QRDBText8"), {52, y + 37, 40, 6}, u("Class"), rows);
    }
    // The empty table of the earlier years.
    const char *columns[] = {"السنة الدراسية", "القسم", "النظام", "ملاحظات"};
    // The widths total 170, so the table runs from 4 to 174. Under the headings at y + 45, three
    // blank rows fill y + 51 to y + 69, clear of the decision line at y + 74.
    const qreal widths[] = {35, 30, 35, 70};
    qreal x = 4;
    for (int c = 0; c < 4; ++c) {
        Label *head = caption(b, u("P1T%1").arg(c), {x, y + 45, widths[c], 6}, u(columns[c]),
                              11);
        head->setAlignment(Qt::AlignHCenter);
        head->frame().setAll(true);
        for (int r = 0; r < 3; ++r)
            b->addLabel(u("P1C%1%2").arg(c).arg(r), {x, y + 51 + 6.0 * r, widths[c], 6})
                ->frame()
                .setAll(true);
        x += widths[c];
    }
    caption(b, u("QRLabel6"), {4, y + 74, 38, 6}, u("قرار نهاية السنة :"));
    caption(b, u("QRLabel7"), {42, y + 74, 60, 6}, u(dots), 12, false);
    if (departure) {
        pupils::documents::closing(b, u("P1"), w - 64, y + 72, u("المــــــديــــر"));
    } else {
        Label *director = caption(b, u("QRLabel8"), {w - 64, y + 80, 60, 6},
                                  u("مدير المؤسسة الأصلية"));
        director->setAlignment(Qt::AlignHCenter);
    }

    // Second section: the receiving school.
    y = 176;
    // The first frame ends at 67 + 104 = 171; this one runs from 175 to 271, within the band.
    Shape *frame2 = b->addShape(u("QRShape2"), {0, y - 1, w, 96});
    frame2->setPen(0.3);
    caption(b, u("QRLabel9"), {2, y, 60, 7}, u("2 المؤسسة المستقبلة"), 14);
    const char *part2[] = {"إسم و لقب التلميذ :", "القسم المسجـل به :", "سبب التحويـــل :",
                           "رأي مدير المؤسسـة :"};
    // Captions at y + 16, 23, 30 and 37. The admission copy puts its name, class, reason and
    // opinion at the same heights, and the school's name above them at y + 8.
    for (int i = 0; i < 4; ++i) {
        caption(b, u("P2L%1").arg(i), {4, y + 16 + 7.0 * i, 46, 6}, u(part2[i]));
        if (departure)
            caption(b, u("P2D%1").arg(i), {50, y + 16 + 7.0 * i, 100, 6}, u(dots), 12, false);
    }
    caption(b, u("QRLabel10"), {4, y + 50, 48, 6}, u("تقدم الوثائق الثبوتية :"));
    const char *papers[] = {"- شهادة طبية تثبت الإعاقة", "- شهادة الإقامة", "- وصل الكهرباء و الغاز",
                            "- قرار نقل الموظف", "- قرار النقل التأديبي"};
    for (int i = 0; i < 5; ++i)
        caption(b, u("P2P%1").arg(i), {8, y + 57 + 6.0 * i, 70, 6}, u(papers[i]), 11, false);
    caption(b, u("QRLabel11"), {4, y + 88, 20, 6}, u("ملاحظات :"));
    if (departure) {
        Label *director = caption(b, u("QRLabel12"), {w - 64, y + 50, 60, 6},
                                  u("مدير المؤسسة المستقبلة"));
        director->setAlignment(Qt::AlignHCenter);
    } else {
        value(b, u("QRDBText9"), {4, y + 8, 120, 6}, u("Nom"), &d.Societe);
        // Created empty because the name is made of two fields; beforePrint fills it.
        Label *name = caption(b, u("QRLabel13"), {50, y + 16, 100, 6}, QString(), 12, false);
        value(b, u("QRDBText10"), {50, y + 23, 40, 6}, u("Class"), rows);
        value(b, u("QRDBText11"), {50, y + 30, 100, 6}, u("ObsEntree"), rows);
        value(b, u("QRDBText12"), {50, y + 37, 100, 6}, u("AvisEntree"), rows);
        pupils::documents::closing(b, u("P2"), w - 64, y + 50, u("مدير المؤسسة المستقبلة"));
        FieldText *remarks = value(b, u("QRDBText13"), {24, y + 88, w - 28, 6}, u("ObsEco"),
                                   rows);
        remarks->setWordWrap(true);
        // Runs after this method has returned, so the two pointers are captured by value. Joining
        // the names here and not during layout gives each card the name from its own row.
        b->beforePrint = [name, rows](bool &) {
            name->setText(pupils::documents::joined(*rows, u("Nom"), u("Prenom")));
        };
    }
}
