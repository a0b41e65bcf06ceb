/*
 * Lays out one A4 page that sets the school's annual results beside the exam's, then fills and
 * previews it. The constructor creates the labels under fixed names and leaves the figures empty.
 * prepare() has the comparison module count the results and hands them to fill(), which reaches
 * the labels again by the same names, so a name changed in one place must change in the other. The
 * entry point at the end runs these steps in order on a form that lives only for the preview.
 */
#include "orientation/SC_Etat711.h"

#include "data/Data1.h"
#include "orientation/ExamComparison.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ReportParts.h"
#include "shell/Main1.h"

namespace {

using namespace report;
namespace parts = pupils::parts;
namespace cmp = orientation::comparison;

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// 190 is the A4 width of 210 less the two side margins of 10. The subject column takes 52, which
// leaves (190 - 52) / 6 = 23 for each figure column.
constexpr qreal width = 190;
constexpr qreal subjectWidth = 52;
constexpr qreal columnWidth = (width - subjectWidth) / 6;
constexpr qreal rowHeight = 9;

// The label prefix of each subject row, in print order.
const char *const rowNames[] = {"M", "S", "T", "A", "F", "G", "H", "EC", "ED", "INF"};

// Columns count from 1: column 1 starts at 52, column 4 at 52 + 3 * 23 = 121, and column 6 ends at
// 190, the page width.
qreal columnX(int column) // 1..6
{
    return subjectWidth + columnWidth * (column - 1);
}

Label *centred(Band *band, const QString &name, const QRectF &at, const QString &text,
               qreal size = 12)
{
    Label *label = parts::caption(band, name, at, text, size);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

} // namespace

TSC_Etat711::TSC_Etat711()
    : QuickRep1(QStringLiteral("QuickRep1"))
{
    // The data module is dereferenced at once, so it must exist before a form is constructed.
    TData1 &d = *Data1;
    Report &page = QuickRep1;
    page.setTitle(u("تقييم نتائج تلاميذ السنة الرابعة متوسط"));
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(10, 10, 10, 10);
    page.setFont(parts::font(), 11);

    Band *title = page.addBand(BandType::Title, u("TitleBand1"), 80);
    parts::republic(title, width, 0);
    parts::caption(title, u("QRLabel1"), {0, 9, 80, 7}, u("وزارة التربية الوطنية"));
    parts::caption(title, u("QRLabel2"), {0, 16, 52, 7}, u("مديريـة التربيـة لولايـة"));
    parts::value(title, u("QRDBText1"), {52, 16, 50, 7}, u("Wilaya"), &d.Societe);
    parts::value(title, u("QRDBText2"), {0, 23, 110, 7}, u("Nom"), &d.Societe);
    parts::value(title, u("QRDBText3"), {0, 30, 110, 7}, u("Commune"), &d.Societe);
    parts::caption(title, u("QRLabel3"), {125, 9, 65, 7}, u("مصلحة التوجيه و الإمتحانات"));
    centred(title, u("QRLabel4"), {0, 38, width, 8}, u("تقييم نتائج تلاميذ السنة الرابعة متوسط"),
            15);
    centred(title, u("QRLabel5"), {0, 46, width, 7}, u("بالمقارنة مع ش.ت.م"), 13);
    // The school year, Ann1 first from the right.
    parts::value(title, u("QRDBText4"), {79, 53, 14, 7}, u("Ann1"), &d.Societe)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The three pieces touch, 79 to 93, 93 to 97 and 97 to 111, which centres the year on 95, half
    // the page width.
    centred(title, u("QRLabel6"), {93, 53, 4, 7}, u("-"), 11);
    parts::value(title, u("QRDBText5"), {97, 53, 14, 7}, u("Ann2"), &d.Societe)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::caption(title, u("QRLabel7"), {0, 62, 70, 7}, u("عدد تلاميذ السنة الرابعة متوسط"));
    // Created empty; fill() puts the head count here.
    parts::caption(title, u("Total"), {70, 62, 20, 7}, {});
    // Each of the two headings spans three columns, 69 wide, and ends at 73 + 7 = 80, the height
    // of the band, so that it meets the column headings below.
    parts::heading(title, u("QRLabel8"), {columnX(1), 73, 3 * columnWidth, 7},
                   u("النتائج على مستوى المؤسسة"));
    parts::heading(title, u("QRLabel9"), {columnX(4), 73, 3 * columnWidth, 7},
                   u("نتائج شهادة التعليم المتوسط"));

    Band *head = page.addBand(BandType::ColumnHeader, u("ColumnHeaderBand1"), 18);
    parts::heading(head, u("QRLabel10"), {0, 0, subjectWidth, 18}, u("المــــــــــــــــواد"));
    // Both halves of the table share these two texts. The order of the headers (average, count,
    // share for the school, then the same for the exam) must stay that of the values in fill().
    const QString count = u("عدد التلاميذ\nالمتحصلين على\nمعدل > 10");
    const QString share = u("% التلاميذ\nالمتحصلين على\nمعدل > 10");
    const QString headers[] = {u("المعدل السنوي\nفي المادة"), count, share, u("معدل\nش.ت.م"),
                               count, share};
    for (int c = 1; c <= 6; ++c) {
        parts::heading(head, QStringLiteral("QRLabelH%1").arg(c),
                       {columnX(c), 0, columnWidth, 18}, headers[c - 1], 9);
    }

    // One band without a dataset holds the ten rows, 10 * 9 = 90 high, so the rows are placed by
    // hand and not repeated per record.
    Band *rows = page.addDetail(u("DetailBand1"), 10 * rowHeight, nullptr);
    for (int r = 0; r < 10; ++r) {
        const qreal y = r * rowHeight;
        Label *caption = parts::heading(rows, QStringLiteral("QRLabelR%1").arg(r + 1),
                                        {0, y, subjectWidth, rowHeight}, {}, 10);
        caption->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        for (int c = 1; c <= 6; ++c) {
            // The cell name is the row's prefix and the column number: the first row gives M1 to
            // M6, the last INF1 to INF6. fill() builds the same names.
            Label *cell = parts::heading(rows, u(rowNames[r]) + QString::number(c),
                                         {columnX(c), y, columnWidth, rowHeight}, {}, 11);
            cell->setFont(parts::font(), 11, false);
        }
    }

    Band *summary = page.addBand(BandType::Summary, u("SummaryBand1"), 76);
    // The label is the name of the value cell and the prefix of the texts beside it: MA goes with
    // MACaption, MAHow and MAOf. fill() writes only to MA and BF.
    const struct
    {
        const char *caption;
        const char *how;
        const char *label;
        qreal y;
    } generals[] = {
        {"المعدل السنوي العام للمؤسسة", "تجمع المعدلات السنوية للتلاميذ وتقسم على عددهم", "MA", 4},
        {"المعدل العام لشهادة التعليم المتوسط", "تجمع معدلات ش.ت.أ و تقسم على عدد التلاميذ", "BF",
         13},
    };
    for (const auto &g : generals) {
        parts::caption(summary, u(g.label) + u("Caption"), {0, g.y, 80, 8}, u(g.caption));
        parts::caption(summary, u(g.label) + u("How"), {80, g.y, 70, 8}, u(g.how), 9, false);
        Label *value = parts::heading(summary, u(g.label), {150, g.y, 20, 8}, {}, 12);
        // heading() serves here for a figure within a line of text, so its frame is taken off.
        value->frame().setAll(false);
        parts::caption(summary, u(g.label) + u("Of"), {170, g.y, 20, 8}, u("/ 20"), 12, false);
    }
    parts::caption(summary, u("QRLabel11"), {0, 24, 21, 7}, u("ملاحظة :"));
    Label *note = parts::caption(
        summary, u("QRLabel12"), {21, 24, 169, 7},
        u("علل النتائج المحصل عليها و التي هي محل فرق يفوق 3 علامات في معدل كل مادة"), 11,
        false);
    note->setWordWrap(true);
    parts::caption(summary, u("QRLabel13"), {0, 40, 15, 7}, u("بـــــ :"));
    parts::value(summary, u("QRDBText6"), {15, 40, 60, 7}, u("Commune"), &d.Societe);
    parts::caption(summary, u("QRLabel14"), {0, 47, 15, 7}, u("في :"));
    parts::value(summary, u("QRDBText7"), {15, 47, 60, 7}, u("DateImp"), &d.IMP);
    centred(summary, u("QRLabel15"), {110, 40, 80, 7}, u("إمضاء و ختم رئيس المؤسسة"));
    parts::value(summary, u("QRDBText8"), {110, 48, 80, 7}, u("Direct"), &d.Societe)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

void TSC_Etat711::prepare()
{
    // The counting ends before fill() starts, so an error thrown by it leaves the labels
    // unchanged.
    fill(cmp::compute(Data1->Data));
}

// Rows are matched to labels by position, not by subject, so the evaluation must list its subjects
// in the order of rowNames. The caption comes from the evaluation too.
void TSC_Etat711::fill(const cmp::Evaluation &e)
{
    Report &page = QuickRep1;
    page.setText(u("Total"), QString::number(e.pupils));
    // The limit of 10 is the size of rowNames and the number of rows laid out. Further rows are
    // ignored; with fewer, the remaining labels keep their text.
    for (qsizetype r = 0; r < e.rows.size() && r < 10; ++r) {
        const cmp::SubjectRow &row = e.rows[r];
        page.setText(QStringLiteral("QRLabelR%1").arg(r + 1), row.caption);
        const QString name = u(rowNames[r]);
        // One value per column, in the order of the headers: values[0] goes to column 1 and
        // values[5] to column 6.
        const QString values[] = {cmp::average(row.school), cmp::atLeastTen(row.school),
                                  cmp::rate(row.school),    cmp::average(row.exam),
                                  cmp::atLeastTen(row.exam), cmp::rate(row.exam)};
        for (int c = 1; c <= 6; ++c)
            page.setText(name + QString::number(c), values[c - 1]);
    }
    page.setText(u("MA"), cmp::average(e.annual));
    page.setText(u("BF"), cmp::average(e.certificate));
}

namespace orientation {

void printExamComparison()
{
    // Done before the form is built and the counts are read. The form is a local object, so its
    // report exists only until preview() returns.
    Main1->Desactive();
    TSC_Etat711 form;
    form.prepare();
    form.QuickRep1.preview();
}

} // namespace orientation
