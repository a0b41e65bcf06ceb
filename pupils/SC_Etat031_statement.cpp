// The annual marks statement: one page per pupil of eleves.
#include "pupils/SC_Etat031.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ReportParts.h"

namespace {

// Decodes the page's Arabic literals as UTF-8; element and field names are plain ASCII and come
// through unchanged.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;

// Body width of a Letter sheet on its side, rounded down: 279.4 less two margins of 8 is 263.4.
// Positions on the right are counted back from it.
constexpr qreal width = 263;
constexpr qreal subject = 35;
// Eighteen columns of 12 after the 35 of the subject reach 251, which leaves 12 for the annual
// average. Widening this by 1 would shift that last column by 18 and leave it no room.
constexpr qreal column = 12;

} // namespace

// Needs only the page and Data1, so the statement can be laid out without the two lists. The bands
// are made in nesting order: the pupil, the grade lines as his sub-detail, then the header and
// footer that belong to those lines.
void TSC_Etat031::buildStatement(Report &page)
{
    TData1 &d = *Data1;
    page.setTitle(u("كشف النقاط السنوي"));
    page.setPaper(Paper::Letter, QPageLayout::Landscape);
    page.setMargins(8, 8, 8, 8);
    page.setFont(parts::font(), 10);

    // Each pupil on pages of his own: his heading and the columns over his grade lines, then
    // his results under them.
    Band *pupil = page.addDetail(u("QRBand1"), 0, &d.eleves);
    // The pupil band has height 0 and holds no element. His heading is the header of this band
    // instead, which is why fields of eleves are bound there.
    Band *lines = page.addSubDetail(u("QRSubDetail1"), 6, pupil, &d.Note_Lig);
    // The height is where the lower row of column headings ends, 46 + 12 = 58.
    Band *head = lines->header(58);
    head->setForceNewPage(true);
    parts::value(head, u("QRDBText1"), {0, 0, 120, 6}, u("Nom"), &d.Societe, 11);
    parts::value(head, u("QRDBText2"), {0, 6, 80, 6}, u("Commune"), &d.Societe, 11);
    parts::caption(head, u("QRLabel1"), {width - 80, 0, 30, 6}, u("السنة الدراسية :"), 11);
    parts::value(head, u("QRDBText3"), {width - 50, 0, 12, 6}, u("Ann1"), &d.Societe, 11);
    parts::caption(head, u("QRLabel2"), {width - 38, 0, 4, 6}, u("-"), 11, false);
    parts::value(head, u("QRDBText4"), {width - 34, 0, 12, 6}, u("Ann2"), &d.Societe, 11);
    Label *title = parts::caption(head, u("QRLabel3"), {0, 12, width, 9}, u("كشف النقاط السنوي"),
                                  16);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::caption(head, u("QRLabel4"), {0, 22, 25, 6}, u("رمز التلميذ :"), 11);
    parts::value(head, u("QRDBText5"), {25, 22, 25, 6}, u("Mat"), &d.eleves, 11);
    parts::caption(head, u("QRLabel5"), {55, 22, 30, 6}, u("اللقب و الإسم :"), 11);
    Expression *name = head->addExpression(u("QRExpr1"), {85, 22, 80, 6},
                                           u("eleves.Nom + '  ' + eleves.Prenom"));
    name->setFont(parts::font(), 11, true);
    parts::caption(head, u("QRLabel6"), {170, 22, 30, 6}, u("تاريخ الإزدياد :"), 11);
    parts::value(head, u("QRDBText6"), {200, 22, 30, 6}, u("DateNess"), &d.eleves, 11);
    parts::caption(head, u("QRLabel7"), {0, 29, 40, 6}, u("القســــــــــــــــــــم :"), 11);
    parts::value(head, u("QRDBText7"), {40, 29, 25, 6}, u("Class"), &d.eleves, 11);
    parts::caption(head, u("QRLabel8"), {70, 29, 30, 6}, u("هل أعاد السنة :"), 11);
    parts::value(head, u("QRDBText8"), {100, 29, 15, 6}, u("Redoublant"), &d.eleves, 11);

    parts::heading(head, u("QRLabelMat"), {0, 38, subject, 20}, u("المواد"), 10);
    const char *terms[] = {"الثلاثي الأول", "الثلاثي الثاني", "الثلاثي الثالث"};
    const char *captions[] = {"التقييم", "فرض 1", "فرض 2", "م.م.م", "الإختبار", "المعدل"};
    // Stems of the field names, in the order of the captions above. The term number is appended,
    // so column 1 of term 3 reads BB3. Both arrays and the loop bound of 6 have to change
    // together.
    const char *fields[] = {"A", "BB", "DD", "cm", "CC", "Mm"};
    parts::cell(lines, u("QRDBTextMat"), {0, 0, subject, 6}, u("NomMatiere"), &d.Note_Lig, 9);
    for (int t = 1; t <= 3; ++t) {
        // Left edge of the term's six columns: 35, 107 and 179 for terms 1 to 3.
        const qreal x0 = subject + (t - 1) * 6 * column;
        parts::heading(head, QStringLiteral("QRLabelT%1").arg(t), {x0, 38, 6 * column, 8},
                       u(terms[t - 1]), 10);
        for (int c = 0; c < 6; ++c) {
            const QRectF at{x0 + c * column, 46, column, 12};
            parts::heading(head, QStringLiteral("QRLabelC%1%2").arg(t).arg(c), at,
                           u(captions[c]), 8);
            // The cell takes its x from the heading but starts at 0 in its own band, which keeps
            // the marks under their captions.
            FieldText *mark = parts::cell(lines, QStringLiteral("QRDBTextM%1%2").arg(t).arg(c),
                                          {at.x(), 0, column, 6},
                                          u(fields[c]) + QString::number(t), &d.Note_Lig, 9);
            // Only the A, cm and Mm columns get the two-decimal mask; BB, DD and CC are printed
            // without one.
            if (c == 0 || c == 3 || c == 5)
                mark->setMask(u("00.00"));
        }
    }
    const qreal annual = subject + 18 * column;
    parts::heading(head, u("QRLabelA1"), {annual, 38, width - annual, 20}, u("المعدل\nالسنوي"),
                   9);
    parts::cell(lines, u("QRDBTextMA"), {annual, 0, width - annual, 6}, u("MmA"), &d.Note_Lig, 9)
        ->setMask(u("00.00"));

    // The results sheet under the subjects; the certificate and admission averages for the
    // fourth level only.
    Band *results = lines->footer(34);
    // The heading and the results hang on this band, so it has to print even for a pupil without
    // grade lines.
    lines->setPrintIfEmpty(true);
    // Three blocks at 0, 70 and 140; the longest line of a block ends at 34 + 34 = 68. These
    // averages come from Notes, one set per pupil, while the lines above read Note_Lig.
    for (int t = 1; t <= 3; ++t) {
        const qreal x = (t - 1) * 70;
        parts::caption(results, QStringLiteral("QRLabelR%1").arg(t), {x, 3, 34, 6},
                       u("المعدل الفصلي   :"), 10);
        parts::value(results, QStringLiteral("QRDBTextR%1").arg(t), {x + 34, 3, 16, 6},
                     QStringLiteral("Mm%1").arg(t), &d.Notes, 10)
            ->setMask(u("00.00"));
        parts::caption(results, QStringLiteral("QRLabelI%1").arg(t), {x, 10, 34, 6},
                       u("الإجازة         :"), 10);
        parts::value(results, QStringLiteral("QRDBTextI%1").arg(t), {x + 34, 10, 34, 6},
                     QStringLiteral("Ijaza%1").arg(t), &d.Notes, 10);
    }
    parts::caption(results, u("QRLabelG"), {210, 3, 30, 6}, u("المعدل العام"), 10);
    parts::caption(results, u("QRLabelG2"), {210, 10, 18, 6}, u("م.سنوي"), 10);
    parts::value(results, u("QRDBTextG"), {228, 10, 16, 6}, u("MmA"), &d.Notes, 10)
        ->setMask(u("00.00"));
    parts::caption(results, u("QRLabelD"), {0, 19, 36, 6}, u("قرار نهاية السنة :"), 10);
    parts::value(results, u("QRDBTextD"), {36, 19, 90, 6}, u("DesConsProf"), &d.Notes, 10);
    Label *bef = parts::caption(results, u("QRLabelBEF"), {140, 19, 18, 6}, u("ش.ت.م"), 10);
    FieldText *befValue = parts::value(results, u("QRDBTextBEF"), {158, 19, 16, 6}, u("M_BEF"),
                                       &d.Notes, 10);
    befValue->setMask(u("00.00"));
    Label *pass = parts::caption(results, u("QRLabelPass"), {180, 19, 20, 6}, u("م.إنتقال"), 10);
    FieldText *passValue = parts::value(results, u("QRDBTextPass"), {200, 19, 16, 6},
                                        u("M_Pass"), &d.Notes, 10);
    passValue->setMask(u("00.00"));
    // Decided at print time from the current row of eleves, because the page is laid out once for
    // all pupils. Visibility is set both ways, so a level 3 pupil printed after one of level 4 has
    // the four elements hidden again.
    results->beforePrint = [bef, befValue, pass, passValue](bool &) {
        const bool fourth = Data1->eleves.field(u("Niv")).asInteger() == 4;
        // The casts give the braced list one element type; a mix of Label and FieldText pointers
        // could not be deduced.
        for (Element *e : {static_cast<Element *>(bef), static_cast<Element *>(befValue),
                           static_cast<Element *>(pass), static_cast<Element *>(passValue)})
            e->setVisible(fourth);
    };

    Band *foot = page.addBand(BandType::PageFooter, u("QRBand9"), 44);
    // Centred over the director's lines below: 193 + 20 and 183 + 30 both give 213.
    Image *signature = foot->addImage(u("QRDBImage1"), {width - 70, 0, 40, 20});
    signature->setField(u("Signature"), &d.Societe);
    parts::caption(foot, u("QRLabelDir"), {width - 80, 20, 60, 6}, u("المــــــديــــر"))
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::value(foot, u("QRDBTextDir"), {width - 80, 26, 60, 6}, u("Direct"), &d.Societe)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::caption(foot, u("QRLabelAt"), {width - 80, 32, 14, 6}, u("بـــــ :"));
    parts::value(foot, u("QRDBTextAt"), {width - 66, 32, 46, 6}, u("Commune"), &d.Societe);
    parts::caption(foot, u("QRLabelOn"), {width - 80, 38, 14, 6}, u("في :"));
    parts::value(foot, u("QRDBTextOn"), {width - 66, 38, 46, 6}, u("DateImp"), &d.IMP);
    parts::caption(foot, u("QRLabelObs"), {0, 0, 30, 6}, u("ملاحظات :"));
    // Dotted lines at 12, 19, 26, 33 and 40, inside the band's height of 44. They end at 170,
    // before the signature block that starts at 183. Writing 12.0 makes the sum a qreal, since an
    // int variable may not be narrowed inside braces.
    for (int i = 0; i < 5; ++i) {
        Shape *dots = foot->addShape(QStringLiteral("QRShapeObs%1").arg(i),
                                     {0, 12.0 + i * 7, 170, 1}, Shape::Kind::HorizontalLine);
        dots->setPen(0.2, Qt::black, Qt::DotLine);
    }
}
