#include "staff/PR_Etat411.h"

#include "data/Data1.h"
#include "staff/ReportParts.h"
#include "staff/StaffLists.h"

TPR_Etat411::TPR_Etat411(TData1 &d, const QString &subject, const QString &reference)
    : Report(QStringLiteral("QuickRep2"))
{
    const auto u = [](const char *text) { return QString::fromUtf8(text); };
    setTitle(u("قائمة الأساتذة"));
    setPaper(report::Paper::A4, QPageLayout::Portrait);
    setMargins(10, 10, 10, 10);
    setFont(staff::parts::font(), 10);
    db::Table &staff = d.Personnels;
    staff::lists::build(*this, d, &staff,
                        {u("قائمة الأساتذة"), u("السنة الدراسية : ") + staff::lists::schoolYear(d),
                         u("الموضوع : ") + subject, u("المرجع : ") + reference},
                        {staff::lists::runningNumber(*this),
                         {u("اللقب و الإسم"), 60,
                          [&staff, u] {
                              return staff.field(u("Nom")).asString() + u(" ")
                                     + staff.field(u("Prenom")).asString();
                          }},
                         {u("مادة التدريس"), 40, staff::lists::field(staff, "Matiere")},
                         {QString(), 0, [] { return QString(); }}},
                        nullptr, 8);
}
