// The card's second page: the orientation groups, the counsellor's follow-up, the proposals
// and the council's decision.
#include "orientation/SC_Etat171.h"
#include "orientation/SC_Etat171_parts.h"

#include "data/Data1.h"
#include "orientation/FollowUpCard.h"
#include "platform/db/Field.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ReportParts.h"

namespace {

using namespace report;
using namespace orientation::cardparts;
namespace parts = pupils::parts;

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The halves run from 0 to 98 and from 100 to 198, which leaves a gap of 2 between them.
constexpr qreal width2 = 198;
constexpr qreal half = 98;
constexpr qreal rowHeight = 8;

// A half's columns from its start: subject, the two averages, coefficient, the two products.
constexpr qreal columnX[] = {0, 32, 45, 58, 70, 84};
// Each start plus its width must give the next start, as in 32 + 13 = 45, and the last, 84 + 14,
// must give 98, the width of a half. Change both arrays together.
constexpr qreal columnWidth[] = {32, 13, 13, 12, 14, 14};

// The science half at the start side, the letters half beyond it.
qreal halfX(int h)
{
    return h == 0 ? 0 : width2 - half;
}

// Group-row fields of each half: subject name, averages, coefficient, products.
const char *const groupFields[2][6] = {{"NomMatiere2", "Mc2S", "McS", "CoofS", "Ms2", "Ms"},
                                       {"NomMatiere1", "Mc2L", "McL", "CoofL", "Ml2", "Ml"}};

Label *centred(Band *band, const QString &name, const QRectF &at, const QString &text,
               qreal size = 12)
{
    Label *label = bold(band, name, at, text, size);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

} // namespace

// Turns the pupil's two decision codes and the final-orientation switch into ticks and visible
// fields. It reads the record Table1 stands on and finds the elements by the names given in
// buildSecondPage, so a renamed element has to be changed in both places.
void TSC_Etat171::applyDecision()
{
    db::Table &p = Data1->Table1;
    const orientation::card::Decision dec =
        orientation::card::decision(int(p.field(u("N_DesConsProf")).asInteger()),
                                    int(p.field(u("N_ChoixFinal")).asInteger()), m_final);
    Report &page = QuickRep2;
    // Each box is written whether ticked or not; otherwise the x of one pupil would stay on the
    // next pupil's card.
    page.setText(u("Tick1"), dec.repeats ? u("x") : QString());
    page.setText(u("Tick2"), dec.vocationalEducation ? u("x") : QString());
    page.setText(u("Tick3"), dec.vocationalTraining ? u("x") : QString());
    // Hides only the values: the captions for the stream and the school are separate labels and
    // still print.
    for (const char *name : {"QRDBTextFinal", "QRDBTextLyce"})
        page.element(u(name))->setVisible(dec.finalShown);
    for (const char *name : {"QRDBTextPreOrio", "QRDBTextCons"})
        page.element(u(name))->setVisible(dec.proposalsShown);
}

// Lays out the page once, when the form is built. What changes with the pupil and is not a bound
// field (the code, the sums, the ticks) starts as an empty element and is filled by the two
// beforePrint handlers.
void TSC_Etat171::buildSecondPage()
{
    TData1 &d = *Data1;
    db::Table *pupils = &d.Table1;
    Report &page = QuickRep2;
    // The group rows come before the pupil's block: the block is their footer.
    Band *rows = nullptr;
    Band *head = cardPage(page, u("نتائج التلميذ (ة) حسب مجموعات التوجيه"), 6, pupils, 0, 42,
                          &rows);
    centred(head, u("QRLabel1"), {0, 0, width2, 8}, u("نتائج التلميذ (ة) حسب مجموعات التوجيه"),
            14);
    field(head, u("QRDBTextNom"), {0, 9, 60, 7}, u("Nom"), pupils);
    field(head, u("QRDBTextPrenom"), {62, 9, 60, 7}, u("Prenom"), pupils);
    bold(head, u("CodeE"), {140, 9, 58, 7}, {});
    const char *const stems[] = {"جذع مشترك علوم و تكنولوجيا", "جذع مشترك آداب"};
    for (int h = 0; h < 2; ++h) {
        const qreal x = halfX(h);
        // The head's labels are numbered from 1, but the group cells, sums and scores further down
        // use h itself, from 0.
        const QString n = QString::number(h + 1);
        parts::heading(head, u("QRLabelStem") + n, {x, 18, 20, 8}, u("الجذع"), 10);
        parts::heading(head, u("QRLabelStemName") + n, {x + 20, 18, half - 20, 8}, u(stems[h]),
                       10);
        parts::heading(head, u("QRLabelSubjects") + n, {x, 26, columnWidth[0], 16}, u("المواد"),
                       10);
        // The two-level headings span their columns: 26 covers the two averages of 13, and 28
        // below covers the two products of 14. Subject and coefficient have no second level, so
        // they are 16 high instead of 8.
        parts::heading(head, u("QRLabelCycle") + n, {x + columnX[1], 26, 26, 8},
                       u("معدل الطور"), 9);
        parts::heading(head, u("QRLabelAvg1") + n, {x + columnX[1], 34, 13, 8}, u("المعدل1"), 8);
        parts::heading(head, u("QRLabelAvg2") + n, {x + columnX[2], 34, 13, 8}, u("المعدل2"), 8);
        parts::heading(head, u("QRLabelCoof") + n, {x + columnX[3], 26, 12, 16}, u("المعامل"), 8);
        parts::heading(head, u("QRLabelProd") + n, {x + columnX[4], 26, 28, 8}, u("الحاصل"), 9);
        parts::heading(head, u("QRLabelProd1") + n, {x + columnX[4], 34, 14, 8}, u("الحاصل1"), 8);
        parts::heading(head, u("QRLabelProd2") + n, {x + columnX[5], 34, 14, 8}, u("الحاصل2"), 8);
    }
    head->beforePrint = [this](bool &) {
        db::Table &p = Data1->Table1;
        // Written for every pupil, so one without a code gets an empty text and not the code of
        // the pupil before. The birth date must be valid for a code to be found.
        QuickRep2.setText(u("CodeE"), candidateCode(p.field(u("Nom")).asString(),
                                                    p.field(u("Prenom")).asString(),
                                                    p.field(u("Dtness")).asDate()));
        applyDecision();
    };

    Band *groups = page.addSubDetail(u("SubDetail1"), rowHeight, rows, &Cycles3);
    // The rest of the page is this band's footer, so a pupil with no group rows must still get it.
    groups->setPrintIfEmpty(true);
    for (int h = 0; h < 2; ++h) {
        for (int c = 0; c < 6; ++c) {
            FieldText *cell = parts::cell(
                groups, QStringLiteral("QRDBTextG%1_%2").arg(h).arg(c),
                {halfX(h) + columnX[c], 0, columnWidth[c], rowHeight}, u(groupFields[h][c]),
                &Cycles3, c == 0 ? 8 : 10);
            // Column 0 is the subject's name and column 3 the coefficient; both print as they are
            // stored. Only the averages and products take the mask.
            if (c > 0 && c != 3)
                cell->setMask(u("#.##"));
        }
    }

    // The height must hold the last line, the name under the signature, which ends at 189 + 7 =
    // 196.
    Band *block = groups->footer(200);
    // "المجموع": the sums of the coefficient and the products; "المعدل": the stored scores.
    const char *const scores[2][2] = {{"MS2", "MS"}, {"ML2", "ML"}};
    for (int h = 0; h < 2; ++h) {
        const qreal x = halfX(h);
        const QString n = QString::number(h);
        parts::heading(block, u("QRLabelSum") + n, {x, 0, columnWidth[0], rowHeight},
                       u("المجموع"), 10);
        for (int c = 3; c < 6; ++c) {
            // Left empty here and named by half and column, so Sum1_4 is the first product of the
            // letters half; the handler below uses the same names.
            parts::heading(block, QStringLiteral("Sum%1_%2").arg(h).arg(c),
                           {x + columnX[c], 0, columnWidth[c], rowHeight}, {}, 10);
        }
        parts::heading(block, u("QRLabelMean") + n, {x, rowHeight, columnWidth[0], rowHeight},
                       u("المعدل"), 10);
        // Scores go under the product they belong to: s = 0 puts MS2 in column 4 under Ms2, and s
        // = 1 puts MS in column 5 under Ms. They are read from the pupil's record, not worked out
        // from the sums above them.
        for (int s = 0; s < 2; ++s) {
            parts::cell(block, QStringLiteral("QRDBTextScore%1_%2").arg(h).arg(s),
                        {x + columnX[4 + s], rowHeight, columnWidth[4 + s], rowHeight},
                        u(scores[h][s]), pupils, 10)
                ->setMask(u("0.00"));
        }
    }
    block->beforePrint = [this](bool &) {
        // Walk the pupil's group rows for the sums, then give the cursor back.
        double sums[2][6] = {};
        // The link on Mat limits Cycles3 to this pupil, so the loop needs no test of its own. The
        // column number indexes both groupFields and sums, which is why sums has six places
        // although only 3 to 5 are used. With no rows, the sums stay 0.
        for (Cycles3.first(); !Cycles3.eof(); Cycles3.next()) {
            for (int h = 0; h < 2; ++h)
                for (int c = 3; c < 6; ++c)
                    sums[h][c] += Cycles3.field(u(groupFields[h][c])).asFloat();
        }
        Cycles3.first();
        for (int h = 0; h < 2; ++h) {
            for (int c = 3; c < 6; ++c) {
                // The coefficient sum has no mask, like its column: 4 and 3 give 7. The product
                // sums take the same mask as the cells above them.
                const QString text = c == 3 ? QString::number(sums[h][c])
                                            : db::formatNumber(sums[h][c], u("#.##"));
                QuickRep2.setText(QStringLiteral("Sum%1_%2").arg(h).arg(c), text);
            }
        }
        // The ticks and the decision fields belong to this band, so they are set again just before
        // it prints.
        applyDecision();
    };

    const char *const legend[] = {
        "المعدل1 : معدل كل مادة باعتماد نتائج الفصلين الأول والثاني ومعدل المادة في الثالثة متوسط",
        "المعدل2 : معدل كل مادة باعتماد نتائج الفصول الثلاثة ومعدل المادة في الثالثة متوسط"};
    plain(block, u("QRLabelLegend1"), {0, 18, width2, 6}, u(legend[0]), 9);
    plain(block, u("QRLabelLegend2"), {0, 24, width2, 6}, u(legend[1]), 9);
    for (int i = 1; i <= 2; ++i) {
        // Gives 30 and 36, the two lines after the legend lines at 18 and 24; the second ends at
        // 42, above the title at 44.
        const qreal y = 24 + 6 * i;
        const QString n = QString::number(i);
        plain(block, u("QRLabelLegendP") + n, {0, y, 40, 6},
              u("الحاصل") + n + u(" : يمثل المعدل") + n, 9);
        plain(block, u("QRLabelLegendX") + n, {40, y, 5, 6}, u("X"), 9);
        plain(block, u("QRLabelLegendC") + n, {45, y, 30, 6}, u("معمل المادة"), 9);
    }

    centred(block, u("QRLabelFollow"), {0, 44, width2, 7},
            u("خلاصة المتابعة التي قام بها مستشار التوجيه والإرشاد المدرسي"));
    const char *const boxes[] = {"الإختبارات النفسية", "إستبيان الميول\nو الإهتمامات",
                                 "مقابلات الإرشاد\nالمدرسي", "الملاحظات\nالمستخلصة"};
    // 198 / 4 = 49.5, so the four boxes fill the page width with no gap.
    const qreal boxWidth = width2 / 4;
    for (int b = 0; b < 4; ++b) {
        parts::heading(block, QStringLiteral("QRLabelBox%1").arg(b + 1),
                       {b * boxWidth, 52, boxWidth, 11}, u(boxes[b]), 9);
        // An empty box under each heading: the heading ends at 52 + 11 = 63, where this one
        // starts.
        parts::heading(block, QStringLiteral("QRLabelBoxEmpty%1").arg(b + 1),
                       {b * boxWidth, 63, boxWidth, 28}, {}, 9);
    }

    bold(block, u("QRLabelProposals"), {0, 94, 60, 7}, u("إقتراحات التوجيه"), 12);
    bold(block, u("QRLabelCounsellor"), {0, 101, 32, 7}, u("مستشار التوجيه"));
    // This field and the council's at 126 are the two that applyDecision hides when the proposals
    // are not to be shown.
    field(block, u("QRDBTextPreOrio"), {32, 101, 66, 7}, u("PreOrio"), pupils);
    bold(block, u("QRLabelCouncil"), {100, 101, 26, 7}, u("مجلس القسم"));
    field(block, u("QRDBTextCons"), {126, 101, 72, 7}, u("ChoixCons1"), pupils);

    bold(block, u("QRLabelDecision"), {0, 111, 120, 7},
                   u("القرار النهائي لمجلس القبول والتوجيه"), 12);
    bold(block, u("QRLabelAdmitted"), {0, 118, 88, 7},
                   u("مقبول (ة) في السنة 1 ثانوي في جذع مشترك :"));
    field(block, u("QRDBTextFinal"), {88, 118, 110, 7}, u("ChoixFinal"), pupils);
    bold(block, u("QRLabelSchool"), {0, 125, 36, 7}, u("مؤسسة الإستقبال :"));
    field(block, u("QRDBTextLyce"), {36, 125, 162, 7}, u("Lyce"), pupils);
    const char *const ticks[] = {"يعيد (تعيد) السنة الرابعة متوسط",
                                 "يوجه (توجه) إلى التعليم المهني",
                                 "يوجه (توجه) إلى التكوين المهني"};
    // The order must match applyDecision, where Tick1 is for repeating the year, Tick2 for
    // vocational education and Tick3 for vocational training. The boxes start at 134, 141 and 148.
    for (int t = 0; t < 3; ++t) {
        const qreal y = 134 + 7 * t;
        parts::heading(block, QStringLiteral("Tick%1").arg(t + 1), {0, y, 6, 6}, {}, 10);
        plain(block, QStringLiteral("QRLabelTick%1").arg(t + 1), {8, y, 80, 6}, u(ticks[t]),
              11);
    }

    bold(block, u("QRLabelDate"), {0, 158, 16, 7}, u("التاريخ :"));
    field(block, u("QRDBTextDate"), {16, 158, 40, 7}, u("DateImp"), &d.IMP);
    centred(block, u("QRLabelHead"), {118, 158, 80, 7}, u("ختم و إمضاء مدير المتوسطة"), 11);
    // Fits between the stamp caption, which ends at 165, and the name at 189: 166 + 22 = 188.
    Image *signature = block->addImage(u("QRDBImageSignature"), {138, 166, 40, 22});
    signature->setField(u("Signature"), &d.Societe);
    field(block, u("QRDBTextDirect"), {118, 189, 80, 7}, u("Direct"), &d.Societe)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}
