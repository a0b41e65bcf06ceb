#include "staff/PR_Etat331.h"

#include "data/Data1.h"
#include "staff/ReportParts.h"
#include "staff/StaffLists.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

void setUp(report::Report &r, const QString &title)
{
    r.setTitle(title);
    r.setPaper(report::Paper::A4, QPageLayout::Portrait);
    r.setMargins(10, 10, 10, 10);
    r.setFont(staff::parts::font(), 10);
}

} // namespace

TPR_Etat331::TPR_Etat331(TData1 &data, bool classes)
    : QuickRep3(u("QuickRep3"))
    , QuickRep4(u("QuickRep4"))
    , QuickRep5(u("QuickRep5"))
    , Query1(data.Personnels.database())
    , Query2(data.Personnels.database())
    , d(data)
{
    using staff::lists::field;
    db::Table &staff = d.Personnels;
    const QString title = classes ? u("قائمة الأساتذة الرئيسيين")
                                  : u("قائمة الأساتذة المسؤولين على المواد");
    setUp(QuickRep3, title);
    QuickRep3.setPrintIfEmpty(false);
    staff::lists::build(QuickRep3, d, &staff,
                        {title, u("السنة الدراسية : ") + staff::lists::schoolYear(d)},
                        {staff::lists::runningNumber(QuickRep3),
                         {u("اللقب و الإسم"), 60,
                          [&staff] {
                              return staff.field(u("Nom")).asString() + u(" ")
                                     + staff.field(u("Prenom")).asString();
                          }},
                         {u("مادة التدريس"), 0, field(staff, "Matiere")},
                         {u("القسم"), 22, field(staff, "Class")},
                         {u("رقم و تاريخ القرار"), 48,
                          field(staff, classes ? "N_DesClass" : "N_DesMat")}});

    setUp(QuickRep4, u("قائمة الأساتذة المسؤلين على المواد"));
    Query1.setSql(u("SELECT D1.NumMat, D1.NomAr, D1.Resp, D2.Nom, D2.Prenom "
                    "FROM Matieres D1, Personns D2 where (D1.Resp=D2.Mat) Order By D1.NumMat"));
    staff::lists::build(QuickRep4, d, &Query1, {u("قائمة الأساتذة المسؤلين على المواد")},
                        {staff::lists::runningNumber(QuickRep4),
                         {u("المـــــــادة"), 70, field(Query1, "NomAr")},
                         {u("لقب و إسم الأستاذ"), 0, [this] {
                              return Query1.field(u("Nom")).asString() + u(" ")
                                     + Query1.field(u("Prenom")).asString();
                          }}});

    setUp(QuickRep5, u("قائمة الأساتذة الرئيسيين"));
    // Every class of every level, whatever level is current elsewhere.
    Query2.setSql(u("select C.Niv, C.Numclass, P.Nom, P.Prenom, P.N_DesClass from Classes C "
                    "left join Personns P on P.Mat = C.Prof order by C.Niv, C.Numclass"));
    staff::lists::build(QuickRep5, d, &Query2, {u("قائمة الأساتذة الرئيسيين")},
                        {staff::lists::runningNumber(QuickRep5),
                         {u("القسم"), 24, [this] {
                              return staff::lists::classText(Query2.field(u("Niv")).asInteger(),
                                                             Query2.field(u("Numclass")).asInteger());
                          }},
                         {u("لقب و إسم الأستاذ"), 0, [this] {
                              return Query2.field(u("Nom")).asString() + u(" ")
                                     + Query2.field(u("Prenom")).asString();
                          }},
                         {u("رقم و تاريخ القرار"), 48, field(Query2, "N_DesClass")}});
}
