/*
 * Builds two teacher lists, one constructor each, on the shared list builder. The first walks
 * d.Personnels and takes its subject and reference lines from the caller. The second composes a
 * query with a row per class, gives it to Rows without opening it, and then adjusts what the
 * builder made: smaller subject headings and a wider directorate label. Those adjustments find
 * elements by name or text, so they must follow the build call.
 */
#include "staff/PR_Etat411.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "staff/ReportParts.h"
#include "staff/StaffLists.h"

namespace {

// The subjects of the supervisors' columns, in their order, with their short headings.
const struct
{
    // Serves as the subject number in the query and as the suffix of the result column, so 10 is
    // read back from M10.
    int numMat;
    const char *heading;
} supervised[] = {{10, "ريضيات"},    {20, "علوم طبيع"},  {30, "ت.تكنو"},   {40, "لغة عربية"},
                  {41, "ت إسلام"},   {50, "إجتماعيات"}, {51, "ت.مدنية"},  {60, "ل.فرنسية"},
                  {70, "ل.إنجليز"}, {80, "رسم"},        {90, "موسيقى"},  {100, "ت.بدنية"},
                  {110, "ل أمازيغية"}};

} // namespace

// The blank list. Rows is constructed here because it is a member, but this list is fed by
// d.Personnels and gives Rows no SQL.
TPR_Etat411::TPR_Etat411(TData1 &d, const QString &subject, const QString &reference)
    : Report(QStringLiteral("QuickRep2"))
    , Rows(d.Personnels.database())
{
    const auto u = [](const char *text) { return QString::fromUtf8(text); };
    setTitle(u("قائمة الأساتذة"));
    setPaper(report::Paper::A4, QPageLayout::Portrait);
    setMargins(10, 10, 10, 10);
    setFont(staff::parts::font(), 10);
    // The local name hides the namespace only for plain lookups; before :: the compiler looks for
    // namespaces and types, so staff::lists still resolves. Lambdas capturing this reference refer
    // to d.Personnels itself, not to a local object.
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

// The class supervisors' list. The caller opens Rows after construction, when its SQL is complete.
TPR_Etat411::TPR_Etat411(TData1 &d)
    : Report(QStringLiteral("QuickRep1"))
    , Rows(d.Personnels.database())
{
    const auto u = [](const char *text) { return QString::fromUtf8(text); };
    const QString title = u("قائمة الأساتذة مؤطرو الأقسام");
    setTitle(title);
    setPaper(report::Paper::A4, QPageLayout::Landscape);
    setMargins(10, 10, 10, 10);
    setFont(staff::parts::font(), 10);

    // A class's teacher of a subject: the first assignment of the class for it.
    QString sql = u("select C.Niv, C.Numclass");
    // Adds one scalar subquery per subject; both %1 take the same number, so subject 10 filters on
    // A.NumMat = 10 and returns as M10. When a class has several assignments for the subject, the
    // lowest Groupe, then the lowest N, supplies the name. Without a match the column is null and
    // the class keeps its row.
    for (const auto &s : supervised)
        sql += u(", (select P.Nom from Affect A join Personns P on P.Mat = A.NumProf "
                 "where A.Niv = C.Niv and A.NumClass = C.Numclass and A.NumMat = %1 "
                 "order by A.Groupe, A.N limit 1) as M%1")
                   .arg(s.numMat);
    // Left joins keep a class in the list when its principal teacher or a delegate is not set.
    sql += u(", T.Nom as TNom, T.Prenom as TPrenom, E1.Nom as CNom, E1.Prenom as CPrenom, "
             "E2.Nom as ANom, E2.Prenom as APrenom from Classes C "
             "left join Personns T on T.Mat = C.Prof "
             "left join Eleves E1 on E1.Mat = C.Chef "
             "left join Eleves E2 on E2.Mat = C.Adjoin order by C.Niv, C.Numclass");
    Rows.setSql(sql);

    // Makes a cell function from two field names. Trimming turns two empty names into an empty
    // text instead of a lone space.
    const auto both = [this, u](const char *nom, const char *prenom) {
        return [this, u, nom, prenom] {
            return (Rows.field(u(nom)).asString() + u(" ") + Rows.field(u(prenom)).asString())
                .trimmed();
        };
    };
    QList<staff::lists::Column> columns{
        {u("القسم"), 14, [this, u] {
             return staff::lists::classText(Rows.field(u("Niv")).asInteger(),
                                            Rows.field(u("Numclass")).asInteger());
         }}};
    // The last column is headed with the school's own name of subject 110 when it has one.
    const QString last = d.Personnels.database()
                             ->scalar(u("select NomAr from Matieres where NumMat = 110"))
                             .toString()
                             .trimmed();
    // Appends the subjects at indexes 1 to 13, after the class at 0; their width stays 0 until the
    // share is known.
    for (const auto &s : supervised) {
        const QString heading = s.numMat == 110 && !last.isEmpty() ? last : u(s.heading);
        columns.append({heading, 0, staff::lists::field(Rows, QStringLiteral("M%1")
                                                                   .arg(s.numMat)
                                                                   .toLatin1()
                                                                   .constData())});
    }
    columns.append({u("الأستاذ الرئيسي"), 28, both("TNom", "TPrenom")});
    columns.append({u("المندوب الأول"), 26, both("CNom", "CPrenom")});
    columns.append({u("المندوب الثاني"), 26, both("ANom", "APrenom")});
    // The subjects share what the class, principal and delegates leave.
    const qreal share = (bodyRect().width() - 14 - 28 - 26 - 26) / 13;
    for (qsizetype i = 1; i <= 13; ++i)
        columns[i].width = share;
    staff::lists::build(*this, d, &Rows, {title, staff::lists::schoolYear(d)}, columns, nullptr,
                        9);
    // Thirteen subject headings across a landscape page: a size smaller than the list's.
    for (qsizetype i = 2; i <= 14; ++i)
        static_cast<report::TextElement *>(element(QStringLiteral("QRLabelH%1").arg(i)))
            ->setFont(staff::parts::font(), 8, true);
    // This list names the directorate with the wilaya on one line: the wilaya moves after it.
    for (report::Band *band : bands()) {
        report::Label *directorate = nullptr;
        for (report::Element *e : band->elements()) {
            auto *label = dynamic_cast<report::Label *>(e);
            if (label && label->text() == u("مديريـــة التربيـــة"))
                directorate = label;
        }
        if (!directorate)
            continue;
        // A copy of the old geometry, so the neighbour test below still compares with the place
        // the label had before widening.
        const QRectF at = directorate->geometry();
        const qreal wide = 58;
        for (report::Element *e : band->elements()) {
            // The neighbour is the element on the same top whose left edge touches the label's old
            // right edge; it moves to 58 past the label's left. Adding 1 to both sides is needed
            // because qFuzzyCompare does not work against zero.
            const QRectF g = e->geometry();
            if (e != directorate && qFuzzyCompare(g.top() + 1, at.top() + 1)
                && qFuzzyCompare(g.left() + 1, at.right() + 1))
                e->setGeometry({at.left() + wide, g.top(), g.width(), g.height()});
        }
        directorate->setText(u("مديريـــة التربيـــة لولايـــة :"));
        directorate->setGeometry({at.left(), at.top(), wide, at.height()});
    }
}
