/*
 * Sets up three staff lists that share one page style and one list builder. Each list is a set of
 * column descriptions, a title, a width and a function reading a field, attached to a table or
 * query that supplies the rows. In the first two, a band over a parent table drives the list, so
 * the rows are grouped by status or by subject; the third runs straight over its query.
 */
#include "staff/PR_Etat321.h"

#include "data/Data1.h"
#include "platform/db/Database.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "staff/ReportParts.h"
#include "staff/StaffLists.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Gives the three reports the same paper, margins and font; only the title and the orientation
// differ.
void setUp(report::Report &r, const QString &title, QPageLayout::Orientation orientation)
{
    r.setTitle(title);
    r.setPaper(report::Paper::A4, orientation);
    r.setMargins(10, 10, 10, 10);
    r.setFont(staff::parts::font(), 10);
}

} // namespace

// teachers chooses only the title of the first list. Which members appear depends on how
// Personnels stands, so the caller has to prepare the table to match. Query2 takes its connection
// from the parameter because d is declared after it and is not yet bound at that point.
TPR_Etat321::TPR_Etat321(TData1 &data, bool teachers)
    : QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
    , QuickRep3(u("QuickRep3"))
    , Query2(data.Personnels.database())
    , d(data)
{
    using staff::lists::field;
    const QString title = teachers ? u("قائمة الأساتذة") : u("قائمة الموظفين الإداريين و العمال");
    setUp(QuickRep1, title, QPageLayout::Portrait);
    // The status band is created first because build needs it as the parent of the staff rows.
    report::Band *status = QuickRep1.addDetail(u("QRBandStatus"), 8, &d.Positions);
    // The caption is created empty and gets its text while printing, as the status changes from
    // group to group.
    staff::parts::caption(status, u("QRDBTextLabel"), {0, 1, 80, 7}, QString(), 12)->onPrint =
        [this](QString &text) { text = d.Positions.field(u("Label")).asString(); };
    db::Table &staff = d.Personnels;
    staff::lists::build(QuickRep1, d, &staff, {title, u("حسب الوضعية الإدارية")},
                        {staff::lists::runningNumber(QuickRep1),
                         {u("الرمز"), 14, field(staff, "Mat")},
                         {u("اللقب"), 28, field(staff, "Nom")},
                         {u("الإسم"), 28, field(staff, "Prenom")},
                         {u("الوظيفة"), 0, field(staff, "Fonc")},
                         {u("تاريخ الإزدياد"), 20, field(staff, "DateNet")},
                         {u("الصفة"), 16, field(staff, "Position1")},
                         {u("الصنف"), 12, field(staff, "Catig")},
                         {u("القسم"), 12, field(staff, "Class")},
                         {u("الدرجة"), 12, field(staff, "Echell")}},
                        status, 10);

    const QString assigned = u("قائمة الأساتذة حسب الأقسام المسندة");
    setUp(QuickRep2, assigned, QPageLayout::Landscape);
    // The subject's band prints nothing: its name is in each row.
    report::Band *subject = QuickRep2.addDetail(u("QRBandSubject"), 0, &d.matieres);
    // The rows come from Query200, but the subject's name is read from matieres, the parent table,
    // which stays on the same subject while its teachers print.
    db::Query &teachersOf = d.Query200;
    staff::lists::build(QuickRep2, d, &teachersOf,
                        {assigned},
                        {staff::lists::runningNumber(QuickRep2),
                         {u("رمز الأستاذ"), 20, field(teachersOf, "mat")},
                         {u("لقب و إسم الأستاذ"), 60, field(teachersOf, "NomPrenom")},
                         {u("المادة المدرسة"), 50, field(d.matieres, "NomAr")},
                         {u("الأقسام المسندة"), 0, field(teachersOf, "affect2")}},
                        subject);

    // No parent band is passed here, so this list is not grouped.
    setUp(QuickRep3, u("قائمة الأساتذة حسب ساعات الإستقبال"), QPageLayout::Portrait);
    staff::lists::build(QuickRep3, d, &Query2, {u("قائمة الأساتذة حسب ساعات الإستقبال")},
                        {staff::lists::runningNumber(QuickRep3),
                         {u("رمز الأستاذ"), 18, field(Query2, "mat")},
                         {u("اللقب"), 30, field(Query2, "nom")},
                         {u("الإسم"), 30, field(Query2, "prenom")},
                         {u("المادة المدرسة"), 0, field(Query2, "Matiere")},
                         {u("يوم الإستقبال"), 26, field(Query2, "Drecep")},
                         {u("ساعة الإستقبال"), 30, field(Query2, "Hrecep")}});
}
