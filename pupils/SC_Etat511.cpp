/*
 * Lays out the disciplinary council's statement as two pages bound to the council window's table
 * and joined into one composite document. The first page is a single tall band filled from top to
 * bottom by a running position; the second is split into bands, because the number of teachers
 * varies and the conclusion has to follow them. The constructor only binds elements to tables and
 * opens nothing, so the window must outlive this object and its data must be ready before
 * printing. A hook run before the first band prints adapts the term lines to the record.
 */
#include "pupils/SC_Etat511.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ConsDecip1.h"
#include "pupils/ReportParts.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;

// The 210 of A4 portrait less the two side margins of 10 set in setUpPage; changing either means
// changing this figure.
constexpr qreal width = 190;

void setUpPage(Report &page)
{
    page.setTitle(u("عرض حال مجلس التأديب"));
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(10, 10, 10, 10);
    page.setFont(parts::font(), 12);
}

// The heading of a section: the republic, the ministry, the school and the title.
void heading(Band *band)
{
    // The heading fills the top 50 of the band, its title ending at 40 + 10. Both pages place
    // their own content below that, from 54 and 52.
    TData1 &d = *Data1;
    parts::republic(band, width);
    parts::caption(band, u("QRLabelMin"), {0, 9, 90, 7}, u("وزارة التربية الوطنية"));
    parts::caption(band, u("QRLabelDir"), {0, 16, 40, 7}, u("مديريـــة التربيـــة"));
    parts::value(band, u("QRDBTextWil"), {40, 16, 60, 7}, u("Wilaya"), &d.Societe);
    parts::value(band, u("QRDBTextCom"), {0, 23, 100, 7}, u("Commune"), &d.Societe);
    parts::value(band, u("QRDBTextEts"), {0, 30, 140, 7}, u("Nom"), &d.Societe);
    parts::caption(band, u("QRLabelTitre"), {0, 40, width, 10}, u("عرض حال مجلس التأديب"), 18)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

} // namespace

TSC_Etat511::TSC_Etat511(TConsDecip1 &window)
    : QuickRep1(QStringLiteral("QuickRep1"))
    , QuickRep2(QStringLiteral("QuickRep2"))
{
    TData1 &d = *Data1;
    db::Table *c = &window.ConsDecip;

    // Page 1: one section per council record.
    setUpPage(QuickRep1);
    // The content has to fit in this height: the running position starts at 54 and reaches 207 at
    // the last box, which is 40 high and so ends at 247.
    Band *one = QuickRep1.addDetail(u("QRBand1"), 262, c);
    one->setForceNewPage(true);
    heading(one);
    qreal y = 54;
    // Adds a caption and, if a field is given, its value in the remaining width, then moves y down
    // by the height plus 1. The height applies to the value only; the caption stays 7 high.
    // Element names come from the position, so y = 54 gives QRLabel540 and QRDBText540; they stay
    // distinct because y grows with each call. Elements placed without this helper must advance y
    // themselves.
    const auto line = [&](Band *band, const char *caption, const char *field, qreal captionWidth,
                          qreal height = 7) {
        parts::caption(band, QStringLiteral("QRLabel%1").arg(qRound(y * 10)), {0, y, captionWidth, 7},
                       u(caption));
        if (field) {
            FieldText *v = parts::value(band, QStringLiteral("QRDBText%1").arg(qRound(y * 10)),
                                        {captionWidth, y, width - captionWidth, height}, u(field),
                                        c);
            v->setWordWrap(true);
        }
        y += height + 1;
    };
    line(one, "اللقب :", "Nom", 40);
    line(one, "الإسم :", "PreNom", 40);
    line(one, "تاريخ الإزدياد :", "dtness", 40);
    line(one, "مكان الإزدياد :", "LieuNess", 40);
    line(one, "القسم المتبع :", "Class", 40);
    line(one, "العنوان الشخصي :", "Adresse", 40);
    line(one, "معلومات خاصة بالتلميذ :", nullptr, 80);
    line(one, "التقرير :", "Obs1", 40, 40);
    line(one, "النقاط المحصل عليها أثناء الفصلين الأول و الثاني :", nullptr, width);
    const char *const terms[] = {"الفصل الأول :", "الفصل الثاني :", "الفصل الثالث :"};
    // Keeps the three elements of each term line so the hook below can alter them for each record.
    QList<std::tuple<FieldText *, FieldText *, Label *>> termLines;
    for (int t = 0; t < 3; ++t) {
        parts::caption(one, QStringLiteral("QRLabelTerm%1").arg(t + 1), {10, y, 35, 7},
                       u(terms[t]));
        FieldText *avg = parts::value(one, QStringLiteral("QRDBTextM%1").arg(t + 1),
                                      {45, y, 20, 7}, u("M%1").arg(t + 1), c);
        avg->setMask(u("00.00"));
        FieldText *ijaza = parts::value(one, QStringLiteral("QRDBTextIjaza%1").arg(t + 1),
                                        {65, y, 40, 7}, u("Ijaza%1").arg(t + 1), c);
        Label *remark = parts::caption(one, QStringLiteral("QRLabelObs%1").arg(t + 1),
                                       {105, y, 40, 7}, u("ملاحظات :"));
        termLines.append({avg, ijaza, remark});
        y += 8;
    }
    line(one, "العقوبات السابقة مع ذكر الأسباب :", nullptr, width);
    parts::value(one, u("QRDBTextPunis"), {10, y, 90, 7}, u("Punis"), c);
    parts::value(one, u("QRDBTextCose"), {100, y, 90, 7}, u("Cose"), c);
    y += 8;
    line(one, "ملاحظات السيد(ة) رئيس المؤسسة عن سيرة التلميذ", nullptr, width);
    parts::value(one, u("QRDBTextObs2"), {0, y, width, 40}, u("Obs2"), c)->setWordWrap(true);
    // A term not yet examined shows neither average nor distinction.
    one->beforePrint = [c, termLines](bool &) {
        for (int t = 0; t < 3; ++t) {
            const auto &[avg, ijaza, remark] = termLines.at(t);
            const bool examined = c->field(u("M%1").arg(t + 1)).asFloat() != 0;
            avg->setVisible(examined);
            ijaza->setVisible(examined);
            remark->setText(examined ? u("ملاحظات :") : u("لم يمتحن بعد"));
        }
    };

    // Page 2: the members, the conclusion and the measures, per council record.
    setUpPage(QuickRep2);
    Band *two = QuickRep2.addDetail(u("QRBand2"), 60, c);
    two->setForceNewPage(true);
    heading(two);
    parts::caption(two, u("QRLabelCons"), {0, 52, 80, 7}, u("تكوين مجلس التأديب :"));
    // Each pair is a field of Societe holding a member's name and the role printed beside it. The
    // field name also makes the element names unique, so it must not appear twice.
    const std::pair<const char *, const char *> members[] = {
        {"Direct", "رئيس(ة) المجلس"},
        {"Conselle", "أمين(ة) المجلس"},
        {"Nassparent", "رئيس جمعية أولياء التلاميذ"}};
    qreal my = 0;
    // Room for exactly three members at 8 each; a fourth entry needs a taller band.
    Band *fixed = two->addChild(u("QRChildMembers"), 24);
    for (const auto &[field, role] : members) {
        parts::caption(fixed, QStringLiteral("QRLabelSir%1").arg(u(field)), {10, my, 22, 7},
                       u("السيد(ة) :"));
        parts::value(fixed, QStringLiteral("QRDBText%1").arg(u(field)), {32, my, 70, 7},
                     u(field), &d.Societe);
        parts::caption(fixed, QStringLiteral("QRLabelRole%1").arg(u(field)), {102, my, 80, 7},
                       u(role));
        my += 8;
    }
    Band *teachers = QuickRep2.addSubDetail(u("QRSubDetail1"), 7, two, &window.Query1);
    parts::value(teachers, u("QRDBTextPers"), {10, 0, 92, 7}, u("pers"), &window.Query1);
    parts::value(teachers, u("QRDBTextMats"), {102, 0, 80, 7}, u("mats"), &window.Query1);
    // The conclusion, the measures and the signatures sit in this band's footer, so it is printed
    // even when Query1 returns no teacher.
    teachers->setPrintIfEmpty(true);
    // The lowest line starts at 101 and is 7 high, so the content ends at 108, inside the 110.
    Band *end = teachers->footer(110);
    parts::caption(end, u("QRLabelConc"), {0, 4, width, 7}, u("الخلاصة واقتراح العقوبات :"));
    parts::value(end, u("QRDBTextObs3"), {0, 12, width, 30}, u("Obs3"), c)->setWordWrap(true);
    parts::caption(end, u("QRLabelMes"), {0, 44, width, 7},
                   u("الإجراءات المتخذة من طرف مدير المؤسسة"));
    parts::value(end, u("QRDBTextObs4"), {0, 52, width, 30}, u("Obs4"), c)->setWordWrap(true);
    parts::caption(end, u("QRLabelA"), {0, 86, 15, 7}, u("بـــــ :"));
    parts::value(end, u("QRDBTextA"), {15, 86, 55, 7}, u("Commune"), &d.Societe);
    parts::caption(end, u("QRLabelF"), {0, 93, 15, 7}, u("في :"));
    parts::value(end, u("QRDBTextF"), {15, 93, 55, 7}, u("DateImp"), &d.IMP);
    parts::caption(end, u("QRLabelDirecteur"), {120, 86, 60, 7}, u("المديـر"));
    parts::value(end, u("QRDBTextDirect"), {120, 93, 60, 7}, u("Direct"), &d.Societe);
    parts::caption(end, u("QRLabelSirC"), {0, 101, 22, 7}, u("السيد(ة) :"));
    parts::value(end, u("QRDBTextCharge"), {22, 101, 70, 7}, u("Nom"), &d.charges);
    parts::caption(end, u("QRLabelAide"), {92, 101, 40, 7}, u("مساعد تربوي"));

    // The order of these calls is the order of the pages in the document. The composite refers to
    // this object's own reports, so it is usable only as long as the object lives.
    Statement.add(&QuickRep1);
    Statement.add(&QuickRep2);
    Statement.setTitle(u("عرض حال مجلس التأديب"));
}
