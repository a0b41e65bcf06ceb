/*
 * Lays out two notices, with a table of teachers to sign, and two movement documents printed twice
 * on a sheet. One flag serves both builders: it picks the dataset through rowsOf, and the titles,
 * captions and fields that differ between a departure and an admission. Layout happens once, in
 * the constructor, and needs Data1. Text that depends on more than one field, such as the full
 * name or the kind lines, goes into empty labels that a beforePrint hook fills from the current
 * row.
 */
#include "pupils/SC_Etat061.h"

#include "data/Data1.h"
#include "pupils/DocumentParts.h"

using namespace report;
using pupils::documents::caption;
using pupils::documents::value;

namespace {

// Turns UTF-8 literals, most of them Arabic captions, into QString.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Single place where the flag is turned into a table, so a notice and a movement document with the
// same flag read the same rows. The cast gives both arms of the conditional one type.
db::Dataset *rowsOf(bool departure)
{
    TData1 &d = *Data1;
    return departure ? static_cast<db::Dataset *>(&d.Sorties) : &d.Entrees;
}

} // namespace

TSC_Etat061::TSC_Etat061()
    : QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
    , QuickRep3(u("QuickRep3"))
    , QuickRep4(u("QuickRep4"))
{
    // The flag runs in opposite order in the two pairs: the notices start with the admission, the
    // movement documents with the departure.
    buildNotice(QuickRep1, false);
    buildNotice(QuickRep2, true);
    buildMovementDocument(QuickRep3, true);
    buildMovementDocument(QuickRep4, false);
}

void TSC_Etat061::buildNotice(Report &page, bool departure)
{
    TData1 &d = *Data1;
    db::Dataset *rows = rowsOf(departure);
    page.setTitle(departure ? u("إعلان عن شطب") : u("إعلان عن تسجيل"));
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(10, 10, 10, 10);
    page.setFont(u("Traditional Arabic"), 12);
    const qreal w = page.bodyRect().width();
    // Only 90 high, not a full page, because the table of teachers follows on the same sheet.
    Band *b = page.addDetail(u("DetailBand1"), 90, rows);
    b->setForceNewPage(true);
    pupils::documents::officialHeading(b, u("A"), 0, 0, w);
    // Takes the wording from the page title, so setTitle has to be called earlier.
    Label *title = caption(b, u("QRLabel1"), {0, 40, w, 10}, page.title(), 20);
    title->setAlignment(Qt::AlignHCenter);
    caption(b, u("QRLabel2"), {0, 56, 40, 6},
            departure ? u("تم شطب التلميذ :") : u("تم تسجيل التلميذ :"));
    Label *name = caption(b, u("QRLabel3"), {40, 56, 100, 6}, QString(), 12, false);
    caption(b, u("QRLabel4"), {0, 63, 46, 6}, u("تاريخ و مكان الإزدياد :"));
    value(b, u("QRDBText1"), {46, 63, 26, 6}, u("DateNess"), rows);
    value(b, u("QRDBText2"), {74, 63, 80, 6}, u("LieuNess"), rows);
    caption(b, u("QRLabel5"), {0, 70, 16, 6}, u("بقسم :"));
    value(b, u("QRDBText3"), {16, 70, 30, 6}, u("Class"), rows);
    caption(b, u("QRLabel6"), {60, 70, 16, 6}, u("الصفة :"));
    value(b, u("QRDBText4"), {76, 70, 50, 6}, u("sysnom"), rows);
    // Refills the name from the current row each time the band prints; during layout there is no
    // single pupil to take it from.
    b->beforePrint = [name, rows](bool &) {
        name->setText(pupils::documents::joined(*rows, u("Nom"), u("Prenom")));
    };

    // The teachers of the class sign under their subject.
    const qreal cols[] = {60, 70, 50};
    const char *heads[] = {"المـــادة", "الأستـــاذ", "الإمظاء"};
    Band *lines = page.addSubDetail(u("QRSubDetail1"), 8, b, &d.affectsCEM);
    // The column headings and the director's closing are this band's header and footer, so it must
    // print even when no teacher is listed.
    lines->setPrintIfEmpty(true);
    Band *head = lines->header(8);
    qreal x = 0;
    for (int c = 0; c < 3; ++c) {
        // The index is put after the 1, giving QRLabel10 to QRLabel12; the blank signature cell
        // below is QRLabel20 and does not clash.
        Label *l = caption(head, u("QRLabel1%1").arg(c), {x, 0, cols[c], 8}, u(heads[c]));
        l->setAlignment(Qt::AlignHCenter);
        l->frame().setAll(true);
        x += cols[c];
    }
    value(lines, u("QRDBText10"), {0, 0, cols[0], 8}, u("Matiere"), &d.affectsCEM)
        ->frame()
        .setAll(true);
    Expression *teacher = lines->addExpression(u("QRExpr1"), {cols[0], 0, cols[1], 8},
                                               u("Nom + ' ' + PreNom"));
    teacher->frame().setAll(true);
    // A framed label without text, left for the signature.
    lines->addLabel(u("QRLabel20"), {cols[0] + cols[1], 0, cols[2], 8})->frame().setAll(true);
    Band *end = lines->footer(40);
    pupils::documents::closing(end, u("E"), w - 62, 8, u("المــــــديــــر"));
}

void TSC_Etat061::buildMovementDocument(Report &page, bool departure)
{
    TData1 &d = *Data1;
    db::Dataset *rows = rowsOf(departure);
    page.setTitle(departure ? u("وثيقة الخروج") : u("وثيقة الدخول"));
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(10, 10, 10, 10);
    page.setFont(u("Traditional Arabic"), 12);
    const qreal w = page.bodyRect().width();
    // An A4 body of 277 gives 138.5 to each copy. The lowest element ends at 26 + 89 + 6 = 121
    // from the top of its copy, so the first does not run into the second.
    const qreal half = page.bodyRect().height() / 2;
    Band *b = page.addDetail(u("DetailBand1"), page.bodyRect().height() - 1, rows);
    b->setForceNewPage(true);
    // The kind lines of both copies: caption and value.
    QList<Label *> kinds;
    for (int copy = 0; copy < 2; ++copy) {
        const qreal y0 = copy * half;
        const QString p = copy == 0 ? u("A") : u("B");
        pupils::documents::officialHeading(b, p + u("H"), 0, y0, w);
        // Everything under the official heading is placed from here, so moving this one offset
        // shifts the rest of the copy.
        const qreal top = y0 + 26;
        Label *title = caption(b, p + u("T"), {0, top + 10, w, 10}, page.title(), 20);
        title->setAlignment(Qt::AlignHCenter);
        caption(b, p + u("L1"), {0, top + 24, 30, 6}, departure ? u("رقم الخروج") : u("رقم الدخول"));
        value(b, p + u("F1"), {30, top + 24, 30, 6}, departure ? u("NumSortie") : u("NumEntree"),
              rows);
        caption(b, p + u("L2"), {0, top + 32, 34, 6}, u("لقب التلميذ :"));
        value(b, p + u("F2"), {34, top + 32, 56, 6}, u("Nom"), rows);
        caption(b, p + u("L3"), {92, top + 32, 34, 6},
                departure ? u("إسم التلميذ :") : u("الإسم :"));
        value(b, p + u("F3"), {126, top + 32, 56, 6}, u("Prenom"), rows);
        caption(b, p + u("L4"), {0, top + 40, 34, 6}, u("رقم التسجيل :"));
        value(b, p + u("F4"), {34, top + 40, 30, 6}, u("Ordre"), rows);
        caption(b, p + u("L5"), {92, top + 40, 34, 6}, u("القسم :"));
        value(b, p + u("F5"), {126, top + 40, 30, 6}, u("Class"), rows);
        // The order of appending matters, as the hook finds the labels by index: first caption,
        // first value, second caption, second value. Copy A holds 0 to 3 and copy B 4 to 7.
        kinds << caption(b, p + u("K1"), {0, top + 48, 40, 6}, QString());
        kinds << caption(b, p + u("V1"), {40, top + 48, 100, 6}, QString(), 12, false);
        caption(b, p + u("L6"), {0, top + 56, 56, 6},
                departure ? u("التاريخ الحقيقي للخروج :") : u("التاريخ الحقيقي للدخول :"));
        value(b, p + u("F6"), {56, top + 56, 30, 6}, departure ? u("DateAnonce") : u("DateEntree"),
              rows);
        kinds << caption(b, p + u("K2"), {0, top + 64, 40, 6}, QString());
        kinds << caption(b, p + u("V2"), {40, top + 64, 100, 6}, QString(), 12, false);
        // An extra line for departures, at top + 72. The director's block starts at top + 82 in
        // either case, so nothing has to move.
        if (departure) {
            caption(b, p + u("L7"), {0, top + 72, 34, 6}, u("تاريخ الإعلان :"));
            value(b, p + u("F7"), {34, top + 72, 30, 6}, u("DateSortie"), rows);
        }
        Label *director = caption(b, p + u("L8"), {w - 62, top + 82, 60, 6}, u("المدير"));
        director->setAlignment(Qt::AlignHCenter);
        FieldText *name = value(b, p + u("F8"), {w - 62, top + 89, 60, 6}, u("Direct"),
                                &d.Societe);
        name->setAlignment(Qt::AlignHCenter);
    }
    // The two kind lines: the regimes of a change of regime, the schools of a transfer.
    b->beforePrint = [rows, kinds, departure](bool &) {
        // The school's name is read when the band prints, not when the page is built.
        const QString school = Data1->Societe.field(u("Nom")).asString();
        QString k1, v1, k2, v2;
        // Tested before the direction, so a row with Sys0 equal to 1 shows its two regimes on
        // either document, NomSys2 as the present one and NomSys as the new one.
        if (rows->field(u("Sys0")).asInteger() == 1) {
            k1 = u("الصفة الحالية :");
            v1 = rows->field(u("NomSys2")).asString();
            k2 = u("الصفة الجديدة :");
            v2 = rows->field(u("NomSys")).asString();
        } else if (departure) {
            // A departure goes from this school to NomNewEts; the admission branch below goes from
            // NomDernierEts to this school. The first pair is thus the place left and the second
            // the place joined.
            k1 = u("المؤسسة الحلية :");
            v1 = school;
            k2 = u("المؤسسة الجديدة :");
            v2 = rows->field(u("NomNewEts")).asString();
        } else {
            k1 = u("المؤسسة السابقة :");
            v1 = rows->field(u("NomDernierEts")).asString();
            k2 = u("المؤسسة الحالية :");
            v2 = school;
        }
        for (int copy = 0; copy < 2; ++copy) {
            // For copy 1 the indexes are 4, 5, 6 and 7. All four labels are set on each print, so
            // no text of the previous row remains.
            kinds[4 * copy]->setText(k1);
            kinds[4 * copy + 1]->setText(v1);
            kinds[4 * copy + 2]->setText(k2);
            kinds[4 * copy + 3]->setText(v2);
        }
    };
}
