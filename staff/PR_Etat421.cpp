/*
 * Builds three letters whose main band prints for a member of the staff list: two salary
 * deductions sharing buildDeduction, and the file request from buildRequest. The constructor lays
 * them out once, and the value functions read the current records at print time. A running y
 * carries the vertical position from the heading down to the closing, and the band height is set
 * from it at the end. The setters may be called after construction, but must come before printing
 * to have effect.
 */
#include "staff/PR_Etat421.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "staff/DocumentSheet.h"
#include "staff/LetterParts.h"
#include "staff/ReportParts.h"

#include <QSet>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

const qreal width = 180;

} // namespace

namespace staff {

// Counts distinct valid dates in the DRetard column of the rows now loaded, so the caller's filter
// decides the result. Rows dated 3 May, 3 May and 5 May give 2. A null date is skipped, and an
// inactive dataset gives 0.
int latenessDays(TData1 &data)
{
    db::Table &rows = data.Retards;
    if (!rows.isActive())
        return 0;
    const int column = rows.fieldIndex(u("DRetard"));
    QSet<QDate> days;
    for (int row = 0; row < rows.recordCount(); ++row) {
        const QDate day = rows.rowValue(row, column).toDate();
        if (day.isValid())
            days.insert(day);
    }
    return int(days.size());
}

} // namespace staff

TPR_Etat421::TPR_Etat421(TData1 &data)
    : QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
    , QuickRep3(u("QuickRep3"))
    , d(data)
{
    buildDeduction(QuickRep1, false);
    buildRequest();
    buildDeduction(QuickRep3, true);
}

// Runs before the absence deduction's page prints. With no absence chosen, m_absence is an invalid
// QVariant and the member's current row is left as it is.
void TPR_Etat421::locateAbsence()
{
    // The report walks the members, and the absences follow to each one's first row.
    if (m_absence.isValid() && d.Absences.isActive())
        d.Absences.locate(u("Num"), m_absence);
}

// Finds the label by the name buildRequest gave it, so the two names must stay equal. Until this
// is called the label keeps its default form of address.
void TPR_Etat421::setSalutation(const QString &salutation)
{
    QuickRep2.setText(u("QRLabelSalutation"), salutation);
}

void TPR_Etat421::buildDeduction(report::Report &r, bool lateness)
{
    using staff::letters::text;
    report::Band *page = staff::letters::page(r, d, u("أمر بخصم من الراتب"), 150);
    // Needed for the absence order alone: the lateness order takes its rows from d.Retards.
    if (!lateness)
        page->beforePrint = [this](bool &) { locateAbsence(); };
    DocumentSheet s(page, d, 12);
    qreal y = staff::letters::heading(s, d, width);
    s.centred(y, width, 10, u("أمر بخصم من الراتب"), 18);
    y += 16;
    s.caption({0, y, width, 7},
              u("طبقا للتعليمات المنصوص عليها في المرسوم رقم 59-85 المؤرخ في : 1985/03/23"), false);
    y += 8;
    s.caption({0, y, width, 7},
              u("المتضمن القانون الخاص بعمال المؤسسات و الإدارات العمومية ( بند رقم 1 - المادة رقم 92 ) ، يأمر"),
              false);
    y += 8;
    s.caption({0, y, 14, 7}, u("مدير "), false);
    s.value({14, y, 166, 7}, [this] {
        return d.Societe.field(u("Nom")).asString() + u(" ") + d.Societe.field(u("Commune")).asString();
    });
    y += 8;
    s.caption({0, y, 60, 7}, u("السيد مقتصد المؤسسة بخصم"), false);
    // Lets the lambdas capture the TData1 itself by reference instead of this; the reference stays
    // valid after this method returns, as long as the TData1 lives.
    TData1 &data = d;
    // A lateness order deducts a day per day of lateness listed, not the current absence's
    // length.
    s.value({60, y, 14, 7}, lateness ? std::function<QString()>([&data] {
        return QString::number(staff::latenessDays(data));
    })
                                     : std::function<QString()>([&data] {
                                           return text(data, "Absences", "Dure");
                                       }));
    s.caption({74, y, 12, 7}, u("يوم"), false);
    y += 8;
    s.caption({0, y, 40, 7}, u("من مرتب السيد(ة) : "), false);
    s.value({40, y, 120, 7}, [&data] {
        return data.Personnels.field(u("Nom")).asString() + u(" ")
               + data.Personnels.field(u("Prenom")).asString();
    });
    y += 9;
    if (!lateness) {
        s.caption({0, y, 70, 7}, u("- نظرا لغيابه(ها) غير المبرر"), false);
        y += 8;
        s.caption({0, y, 10, 7}, u("من :"), false);
        s.value({10, y, 30, 7}, [&data] { return text(data, "Absences", "Debut"); });
        s.caption({44, y, 12, 7}, u("إلى :"), false);
        s.value({56, y, 30, 7}, [&data] { return text(data, "Absences", "Fin"); });
        y += 12;
        staff::letters::closing(s, d, y);
        // Replaces the provisional 150. If heading returns h, the closing starts at h + 77 and the
        // band is h + 103 high.
        page->setHeight(y + 26);
        return;
    }
    s.caption({0, y, 70, 7}, u("- نظرا لتأخراته(ها) المتكررة "), false);
    // Ends the main band right under the last caption, so the lateness lines follow without a gap.
    page->setHeight(y + 8);
    report::Band *lines = r.addSubDetail(u("QRSubDetail1"), 7, page, &d.Retards);
    DocumentSheet l(lines, d, 12, u("QRLine"));
    l.caption({10, 0, 12, 7}, u("يوم :"), false);
    l.value({22, 0, 30, 7}, [&data] { return text(data, "Retards", "DRetard"); });
    l.caption({56, 0, 14, 7}, u("لمدة :"), false);
    l.value({70, 0, 30, 7}, [&data] {
        return text(data, "Retards", "Dure") + u(" ") + text(data, "Retards", "Unit");
    });
    // The closing goes in the sub-detail's footer because its position depends on how many
    // lateness rows come before it.
    report::Band *end = lines->footer(30);
    // Asks for the sub-detail even when a member has no lateness rows, since the closing hangs on
    // it.
    lines->setPrintIfEmpty(true);
    DocumentSheet e(end, d, 12, u("QREnd"));
    staff::letters::closing(e, d, 4);
}

// Uses only school and member values, so it needs no beforePrint hook to choose an absence.
void TPR_Etat421::buildRequest()
{
    report::Band *page = staff::letters::page(QuickRep2, d, u("طلب ملف إداري"), 180);
    DocumentSheet s(page, d, 12);
    qreal y = staff::letters::heading(s, d, width);
    s.caption({110, y, 60, 7}, u("المدير"));
    y += 8;
    s.caption({80, y, 40, 7}, u("إلى السيد مدير :"));
    s.value({120, y, 60, 7}, s.member("DerEts"));
    y += 12;
    s.caption({0, y, 24, 7}, u("الموضوع :"));
    s.caption({24, y, 60, 7}, u("طلب ملف إداري"), false);
    y += 12;
    s.caption({0, y, 60, 7}, u("زميلي المحترم"), false);
    y += 9;
    s.caption({0, y, 100, 7}, u("الرجاء منكم موافاتي بالملف الإداري الخاص  بـ :"), false);
    // Created with an explicit name, unlike the captions around it, because setSalutation looks it
    // up later.
    staff::parts::caption(page, u("QRLabelSalutation"), {100, y, 30, 7}, u("السيد :"), 12, false);
    y += 10;
    const struct
    {
        const char *caption;
        const char *field;
    } lines[] = {{"اللقب :", "Nom"}, {"الإسم :", "Prenom"}, {"الوظيفة :", "Fonc"},
                 {"مادة التدريس :", "Matiere"}};
    for (const auto &line : lines) {
        s.caption({20, y, 34, 7}, u(line.caption));
        s.value({54, y, 100, 7}, s.member(line.field));
        y += 8;
    }
    y += 2;
    s.caption({0, y, 80, 7}, u("المعين(ة) حديثا بمؤسستنا."), false);
    y += 14;
    staff::letters::closing(s, d, y);
    // The four member lines take 8 each, 32 in total; from a heading ending at h the closing
    // starts at h + 99 and the band is h + 125 high.
    page->setHeight(y + 26);
}
