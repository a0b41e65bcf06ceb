/*
 * Builds the parts that staff letters share. page sets up the report and its band over Personnels;
 * heading, addressee and closing then place their lines on a DocumentSheet at fixed positions.
 * heading and addressee return the height at which the next part may start, which the caller
 * passes on. Names and dates are read when the values are evaluated, so the data must outlive the
 * report.
 */
#include "staff/LetterParts.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/report/Report.h"
#include "staff/DocumentSheet.h"
#include "staff/ReportParts.h"

namespace staff::letters {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

report::Band *page(report::Report &r, TData1 &d, const QString &title, qreal height)
{
    r.setTitle(title);
    r.setPaper(report::Paper::A4, QPageLayout::Portrait);
    r.setMargins(15, 15, 15, 15);
    r.setFont(staff::parts::font(), 12);
    report::Band *band = r.addDetail(u("QRBand1"), height, &d.Personnels);
    band->setForceNewPage(true);
    return band;
}

qreal heading(DocumentSheet &s, TData1 &d, qreal width)
{
    s.centred(0, width, 7, u("الجمهورية الجزائرية الديمقراطية الشعبية"), 13);
    s.centred(7, width, 7, u("وزارة  التربيـة الوطنيـة"), 13);
    s.caption({0, 16, 36, 6}, u("مديريــة التربيــة"));
    s.value({36, 16, 60, 6}, s.school("Wilaya"));
    s.value({0, 22, 100, 6}, s.school("Nom"));
    s.value({0, 28, 100, 6}, s.school("Commune"));
    s.caption({0, 35, 20, 6}, u("الرقم :"));
    (void)d;
    // The last line runs from 35 to 41, which leaves a gap of 3 below it.
    return 44;
}

qreal addressee(DocumentSheet &s, TData1 &d, qreal y, bool address)
{
    s.caption({110, y, 60, 7}, u("المــــديـــــر"));
    y += 8;
    s.caption({80, y, 32, 7}, u("إلى السيد(ة) :"));
    s.value({112, y, 68, 7}, [&d] {
        return d.Personnels.field(u("Nom")).asString() + u(" ")
               + d.Personnels.field(u("Prenom")).asString();
    });
    y += 7;
    if (address) {
        s.value({80, y, 100, 7}, s.member("Adresse"));
        y += 7;
    }
    // Starting from 44, the result is 63 without the address and 70 with it.
    return y + 4;
}

// The block reaches down to y + 23, so the band must be at least that high.
void closing(DocumentSheet &s, TData1 &d, qreal y)
{
    s.caption({84, y, 18, 7}, u("بـــــ :"));
    s.value({102, y, 38, 7}, s.school("Commune"));
    s.caption({140, y, 12, 7}, u("في :"));
    s.value({152, y, 28, 7}, [&d] { return staff::parts::printDate(d); });
    s.caption({110, y + 9, 60, 7}, u("المــديــــر"))->setAlignment(Qt::AlignHCenter);
    s.value({110, y + 16, 60, 7}, s.school("Direct"))->setAlignment(Qt::AlignHCenter);
}

QString text(TData1 &d, const char *table, const char *field)
{
    // Only the exact name "Retards" selects that table; any other name reads Absences.
    db::Table &rows = QByteArray(table) == "Retards" ? d.Retards : d.Absences;
    if (!rows.isActive() || rows.isEmpty())
        return {};
    const db::Field &f = rows.field(QString::fromLatin1(field));
    return f.type() == db::FieldType::Date ? staff::parts::day(f.asDate()) : f.asString();
}

} // namespace staff::letters
