/*
 * Lays out a one-table staff list in its constructor, the teachers flag choosing the title and the
 * last column; the lines are d.Personnels as it stands, so the caller must have filtered it to
 * match the flag.
 */
#include "staff/PR_Etat341.h"

#include "data/Data1.h"
#include "staff/ReportParts.h"
#include "staff/StaffLists.h"

TPR_Etat341::TPR_Etat341(TData1 &d, bool teachers)
    : Report(QStringLiteral("QuickRep1"))
{
    using staff::lists::field;
    const QString title = teachers ? QString::fromUtf8("قائمة الأساتذة")
                                   : QString::fromUtf8("قائمة الموظفين الإداريين و العمال");
    setTitle(title);
    setPaper(report::Paper::A4, QPageLayout::Portrait);
    setMargins(10, 10, 10, 10);
    setFont(staff::parts::font(), 10);
    staff::lists::build(
        *this, d, &d.Personnels, {title},
        {staff::lists::runningNumber(*this),
         {QString::fromUtf8("الرمز"), 20, field(d.Personnels, "Mat")},
         {QString::fromUtf8("اللقب و الإسم"), 80, field(d.Personnels, "NomPrenom")},
         teachers ? staff::lists::Column{QString::fromUtf8("المـــــــــــــــــادة"), 0,
                                         field(d.Personnels, "Matiere")}
                  : staff::lists::Column{QString::fromUtf8("الوظيفــــــة"), 0,
                                         field(d.Personnels, "Fonc")}});
}
