/*
 * Lays out two convocation reports with one shared routine. build() draws half a sheet per row of
 * the dataset it is given, numbering most labels itself but giving the centre, hour and subject
 * the names passed in Names. The constructor calls it once for each report, with its own dataset
 * and names. Centre and hour are created empty, so whoever prints has to fill them by those names
 * first.
 */
#include "orientation/SC_Etat491.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ReportParts.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;

constexpr qreal width = 190;
// Half of the body of the sheet (297 less the margins), so that two convocations fill one.
constexpr qreal half = 138;

struct Names
{
    const char *centre;
    const char *hour;
    const char *subject;
};

void build(Report &page, db::Dataset *pupils, const Names &names)
{
    TData1 &d = *Data1;
    page.setTitle(s("إستدعاءات الإختبارات التطبيقية"));
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    // Margins of 10 and 11 leave 297 - 21 = 276, exactly two bands of 138.
    page.setMargins(10, 10, 10, 11);
    page.setFont(parts::font(), 12);

    Band *b = page.addDetail(s("DetailBand1"), half, pupils);
    b->addShape(s("QRShape1"), {0, 2, width, half - 5})->setPen(0.4);
    int n = 0;
    // Named labels use up a number too: the subject is the seventh, so the caption after it is
    // QRLabel8.
    const auto text = [&](const QRectF &at, const QString &caption, qreal size = 12,
                          bool bold = true, const char *name = nullptr) {
        ++n;
        return parts::caption(b, name ? s(name) : s("QRLabel") + QString::number(n), at,
                              caption, size, bold);
    };
    const auto centred = [](TextElement *e) {
        e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        return e;
    };

    // The heading.
    centred(text({0, 4, width, 7}, s("الجمهورية الجزائرية الديموقراطية الشعبية"), 13));
    text({4, 12, 90, 6}, s("وزارة التربية الوطنية"), 11);
    text({4, 18, 100, 6}, s("الديوان الوطني للامتحانات والمسابقات"), 11);
    text({4, 24, 36, 6}, s("مديريـــة التربيـــة"), 11);
    parts::value(b, s("QRDBText1"), {40, 24, 70, 6}, s("Wilaya"), &d.Societe, 11);
    centred(text({0, 32, width, 11}, s("إستــــــــدعــــــــــــــاء"), 20));

    // The exam.
    text({30, 45, 30, 7}, s("إختبار مادة :"), 13);
    text({60, 45, 90, 7}, s("التربية البدنية والرياضية"), 13, true, names.subject);
    text({30, 53, 100, 7}, s("لامتحان شهادة التعليم المتوسط دورة جوان"), 13);
    parts::value(b, s("QRDBText2"), {130, 53, 30, 7}, s("Ann2"), &d.Societe, 13);

    // The candidate, a line each.
    constexpr qreal captionW = 48;
    constexpr qreal valueW = width - 12 - captionW;
    qreal y = 64;
    // Draws the caption and returns the place for its value, moving y down for the next line, so
    // the calls must stay in printing order. Seven lines from 64 leave y at 120, and the notice
    // then ends at 134, just inside the frame's foot at 135.
    const auto line = [&](const char *caption) {
        text({8, y, captionW, 7}, s(caption));
        const QRectF at{8 + captionW, y, valueW, 7};
        y += 8;
        return at;
    };
    b->addExpression(s("QRExpr1"), line("اللقب والإسم :"), s("Nom + '  ' + Prenom"));
    b->addExpression(s("QRExpr2"), line("تاريخ ومكان الإزدياد :"),
                     s("DateNess + '   ' + Lieuness"));
    parts::value(b, s("QRDBText3"), line("مؤسسة الدراسة :"), s("Nom"), &d.Societe);
    parts::value(b, s("QRDBText4"), line("رقم التسجيل :"), s("NumDosBEF"), pupils);
    text(line("مركز الإجراء :"), QString(), 12, false, names.centre);
    parts::value(b, s("QRDBText5"), line("تاريخ الإجراء :"), s("DateImp"), &d.IMP);
    text(line("الساعة :"), QString(), 12, false, names.hour);

    // The notice.
    y += 2;
    text({4, y, 24, 6}, s("هام جدا :"), 11);
    text({28, y, width - 32, 6},
         s("على كل مترشح (ة) الحضور قبل موعد الإختبار بنصف ساعة ويجب أن يحصر مع هذا "
           "الإستدعاء"),
         10, false);
    text({28, y + 6, width - 32, 6}, s("- بطاقة التغريف الوطنية أو بطاقة مدرسية"), 10, false);
}

} // namespace

TSC_Etat491::TSC_Etat491()
    : QuickRep1(s("QuickRep1"))
    , QuickRep2(s("QuickRep2"))
{
    TData1 &d = *Data1;
    build(QuickRep1, &d.ElevesTous, {"c1", "c3", "QRLabelSubject"});
    // t2 starts with the physical education text that build() gives to either subject label, so it
    // has to be replaced by the real subject before printing.
    build(QuickRep2, &d.Table1, {"t1", "t3", "t2"});
}
