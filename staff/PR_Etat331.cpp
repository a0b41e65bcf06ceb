/*
 * Builds four A4 teacher lists as report objects in the constructor; nothing is printed here. Band
 * cells hold callbacks that read the data module or a query at print time, so a list shows the
 * rows current then. QuickRep3 reads the module's staff table directly, QuickRep4 and QuickRep5
 * have queries of their own, and QuickRep1 nests two bands over one teacher query under each
 * subject. Its week grid runs a further query for each teacher line and hands the result to the
 * cells through a shared list. The callbacks refer to this object and the data module, so both
 * must outlive any printing.
 */
#include "staff/PR_Etat331.h"

#include "platform/report/Repeat.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "staff/DocumentSheet.h"
#include "staff/ReportParts.h"
#include "staff/StaffLists.h"

#include <memory>

namespace {

// The literals are UTF-8 bytes and are decoded explicitly; this source must stay saved as UTF-8 or
// the Arabic captions break.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Paper and margins fix the body that later widths are measured from, so this has to run before
// anything reads bodyRect().
void setUp(report::Report &r, const QString &title,
           QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    r.setTitle(title);
    r.setPaper(report::Paper::A4, orientation);
    r.setMargins(10, 10, 10, 10);
    r.setFont(staff::parts::font(), 10);
}

} // namespace

// The queries take their database from the data parameter because d is declared after them in the
// class: members are initialised in declaration order, so d would still be unbound at that point.
TPR_Etat331::TPR_Etat331(TData1 &data, bool classes)
    : QuickRep1(u("QuickRep1"))
    , QuickRep3(u("QuickRep3"))
    , QuickRep4(u("QuickRep4"))
    , QuickRep5(u("QuickRep5"))
    , Query1(data.Personnels.database())
    , Query2(data.Personnels.database())
    , Week(data.Personnels.database())
    , d(data)
{
    buildSubjectList();

    using staff::lists::field;
    // The local staff shares its name with the namespace. A name before :: is looked up without
    // regard to variables, so staff::lists still finds the namespace.
    db::Table &staff = d.Personnels;
    const QString title = classes ? u("قائمة الأساتذة الرئيسيين")
                                  : u("قائمة الأساتذة المسؤولين على المواد");
    setUp(QuickRep3, title);
    QuickRep3.setPrintIfEmpty(false);
    // No filter is applied here: the lines are whatever d.Personnels holds when the report runs,
    // so it has to be narrowed to the designated staff beforehand. The classes flag changes the
    // title and the decision column, N_DesClass when true and N_DesMat when false.
    staff::lists::build(QuickRep3, d, &staff,
                        {title, u("السنة الدراسية : ") + staff::lists::schoolYear(d)},
                        {staff::lists::runningNumber(QuickRep3),
                         {u("اللقب و الإسم"), 60,
                          [&staff] {
                              // Capturing the reference by reference binds to d.Personnels itself,
                              // so the callback stays valid after the constructor returns.
                              return staff.field(u("Nom")).asString() + u(" ")
                                     + staff.field(u("Prenom")).asString();
                          }},
                         {u("مادة التدريس"), 0, field(staff, "Matiere")},
                         {u("القسم"), 22, field(staff, "Class")},
                         {u("رقم و تاريخ القرار"), 48,
                          field(staff, classes ? "N_DesClass" : "N_DesMat")}});

    setUp(QuickRep4, u("قائمة الأساتذة المسؤلين على المواد"));
    // An inner join: a subject whose Resp matches no staff member gets no line. The query receives
    // its SQL but is not opened here.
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

void TPR_Etat331::buildSubjectList()
{
    using namespace report;
    using staff::lists::field;
    const QString title = u("قائمة الأساتذة لمادة  :");
    setUp(QuickRep1, title, QPageLayout::Landscape);
    const qreal width = QuickRep1.bodyRect().width();
    // Must hold the teachers of the subject current in d.matieres, since nothing in this method
    // sets its SQL or filters it.
    db::Query &teachers = d.Query200;

    Band *top = QuickRep1.addBand(BandType::PageHeader, u("QRBandHead"), 25);
    DocumentSheet t(top, d, 11, u("QRHead"));
    staff::lists::schoolHeading(t);
    // The subject's band heads its page; its teachers and their week grid follow.
    Band *subject = QuickRep1.addDetail(u("QRBandSubject"), 11, &d.matieres);
    subject->setForceNewPage(true);
    DocumentSheet named(subject, d, 11, u("QRTitle"));
    // The title is copied into the callback because the local is gone by print time. The subject's
    // name comes from the row current then and replaces the empty text given here.
    named.centred(1, width, 8, QString(), 14)->onPrint = [this, title](QString &text) {
        text = title + u(" ") + d.matieres.field(u("NomAr")).asString();
    };

    Band *rows = QuickRep1.addSubDetail(u("QRBandRows"), 7, subject, &teachers);
    rows->setPrintIfEmpty(true);
    const QList<staff::lists::Column> columns{
        staff::lists::runningNumber(QuickRep1),
        {u("رمز الأستاذ"), 14, field(teachers, "mat")},
        {u("لقب و إسم الأستاذ"), 0, field(teachers, "Nomprenom")},
        {u("تاريخ الإزدياد"), 20, field(teachers, "DateNet")},
        {u("مكان الإزدياد"), 28, field(teachers, "lieunet")},
        {u("الحالة المدنية"), 18, field(teachers, "sf")},
        {u("تاريخ أول تعيين"), 20, field(teachers, "Dpos")},
        {u("تاريخ الترسيم"), 20, field(teachers, "Doff")},
        {u("تاريخ آخر زيارة"), 20, field(teachers, "Date_ins")},
        {u("العلامة"), 14, field(teachers, "Note_ins")},
        {u("الدرجة"), 12, field(teachers, "Echell")},
        {u("تاريخ سريانها"), 20, field(teachers, "Dvalid1")},
    };
    // Heading cells and line cells are made from the same column list, so a column added or moved
    // there changes both together.
    staff::lists::addColumns(rows->header(12), rows, columns, width, 7);
    report::setRepeatOnNewPage(rows->header());
    rows->beforePrint = [rows, &teachers](bool &) {
        // The subject head's line stands out.
        rows->setBackground(teachers.field(u("respmat")).asBoolean() ? QColor(221, 221, 221)
                                                                     : QColor(Qt::white));
    };

    // The week grid: a line per teacher, Sunday to Thursday, eight hours a day.
    Week.setSql(u("select J, H, Niv, NumMat from XTmp where ProfMat = :mat "
                  "order by Num, Niv, Numclass, GROUPE"));
    // A second band over the same query as the list above, so the teachers are gone through once
    // for their details and again for their week.
    Band *grid = QuickRep1.addSubDetail(u("QRBandGrid"), 6, subject, &teachers);
    grid->setPrintIfEmpty(true);
    const qreal numberWidth = 10;
    const qreal matWidth = 12;
    // Forty cells, 5 days of 8 hours, share what the two left columns leave. With a body of 277 mm
    // that is (277 - 22) / 40 = 6.375 mm a cell and 51 mm a day.
    const qreal cellWidth = (width - numberWidth - matWidth) / 40;
    const qreal dayWidth = cellWidth * 8;
    const qreal left = numberWidth + matWidth;
    Band *head = grid->header(31);
    report::setRepeatOnNewPage(head);
    // A little room under the list above when the grid follows it on the same page.
    const qreal gap = 3;
    staff::parts::caption(head, u("QRLabelGrid"), {0, gap, width, 6},
                          u("جدول التوقيت  - كل سطر خاص بأستاذ"), 11)
        ->setAlignment(Qt::AlignHCenter);
    // These two cells span the three rows beside them: 6 mm of days, 5 of half days and 10 of
    // hours make 21, and 3 + 7 + 21 fills the header's 31 mm.
    staff::parts::heading(head, u("QRLabelGridN"), {0, gap + 7, numberWidth, 21}, u("الرقم"),
                          8);
    staff::parts::heading(head, u("QRLabelGridMat"), {numberWidth, gap + 7, matWidth, 21},
                          u("رمز الأستاذ"), 8);
    const char *const days[] = {"الأحد", "الإثنين", "الثلاثاء", "الأربعاء", "الخميس"};
    for (int day = 0; day < 5; ++day) {
        const qreal x = left + day * dayWidth;
        staff::parts::heading(head, u("QRLabelDay%1").arg(day + 2), {x, gap + 7, dayWidth, 6},
                              u(days[day]), 10);
        // Half a day is four cells wide, so this caption stands over hours 1 to 4 and the next one
        // over hours 5 to 8.
        staff::parts::heading(head, u("QRLabelAm%1").arg(day + 2),
                              {x, gap + 13, dayWidth / 2, 5}, u("صباحا"), 8);
        staff::parts::heading(head, u("QRLabelPm%1").arg(day + 2),
                              {x + dayWidth / 2, gap + 13, dayWidth / 2, 5}, u("مساء"), 8);
        for (int hour = 1; hour <= 8; ++hour) {
            // The Prefers fields H1 to H8 serve all five days. The name is captured by copy, as it
            // no longer exists when the callback runs.
            const QString name = u("H%1").arg(hour);
            Label *label = staff::parts::cell(
                head, u("QRLabelH%1%2").arg(day + 2).arg(hour),
                {x + (hour - 1) * cellWidth, gap + 18, cellWidth, 10},
                [this, name] {
                    // "08:00-09:00" is wider than the cell even in the smallest type: turned
                    // upward, its start beside its end.
                    QString text = d.Prefers.field(name).asString().trimmed();
                    text.replace(u("-"), u("\n"));
                    return text;
                },
                6);
            label->setWordWrap(true);
            label->setUpward(true);
            label->setDirection(Qt::LeftToRight);
        }
    }
    // Shared by the band's callback, which fills it, and the forty cell callbacks, which read it;
    // each holds a copy of the pointer, so the list survives the end of this method.
    auto cells = std::make_shared<QStringList>();
    grid->beforePrint = [this, cells, &teachers](bool &) {
        QList<staff::lists::WeekSlot> timetable;
        // Closed before the parameter changes, then reopened for the teacher on this line. The
        // cells read what this callback leaves, so it must run before their texts are asked for.
        Week.close();
        Week.setParam(u("mat"), teachers.field(u("mat")).value());
        Week.open();
        for (Week.first(); !Week.eof(); Week.next())
            timetable.append({int(Week.field(u("J")).asInteger()),
                              int(Week.field(u("H")).asInteger()),
                              int(Week.field(u("Niv")).asInteger()),
                              !Week.field(u("NumMat")).isNull()});
        Week.close();
        *cells = staff::lists::weekCells(timetable);
    };
    // Only the text callback of this column is used; the grid's cells are placed by hand.
    const staff::lists::Column number = staff::lists::runningNumber(QuickRep1);
    staff::parts::cell(grid, u("QRCellGridN"), {0, 0, numberWidth, 6}, number.text, 8);
    staff::parts::cell(grid, u("QRCellGridMat"), {numberWidth, 0, matWidth, 6},
                       field(teachers, "mat"), 8);
    // Cell at stands under day at / 8 and hour at % 8 + 1, so weekCells has to list the week day
    // by day: index 9 is Monday's second hour. value() gives an empty string past the end of the
    // list.
    for (int at = 0; at < 40; ++at)
        staff::parts::cell(grid, u("QRCellGrid%1").arg(at + 1),
                           {left + at * cellWidth, 0, cellWidth, 6},
                           [cells, at] { return cells->value(at); }, 8);

    // The notes, the legend of the codes and the signature at the foot of every page.
    Band *foot = QuickRep1.addBand(BandType::PageFooter, u("QRBandFoot"), 40);
    DocumentSheet f(foot, d, 9, u("QRFoot"));
    f.caption({0, 1, 16, 5}, u("ملاحظة :"));
    const char *const notes[] = {
        "يرجى تسطير الأستاذ المسؤول عن المادة أو تلوينه بلون مختلف",
        "يرجى ملء الفراغات في جدول التوقيت بـ 9أ أو 1م أو 2م أو 3م أو 4م حسب توقيت كل أستاذ",
        "تستأنف الدراسة بعد الزوال على 13 سا / 30 د    أو    14 سا"};
    // The lines start at 1, 6 and 11 mm, so the last ends at 16, above the legend at 18. The 5.0
    // keeps the sum a double, since a variable int inside braces would be a narrowing conversion.
    for (int n = 0; n < 3; ++n)
        f.caption({16, 1 + n * 5.0, 170, 5}, u(notes[n]), false);
    f.caption({0, 18, 16, 5}, u("الرموز :"));
    const char *const codes[] = {"- إس :   إستدراك", "- دع :   دعم",    "- نش :   نشاط",
                                 "- مك :   مكتبة",   "- صي :   صيانة",  "- تن :   تنسيق",
                                 "- سق :   إستقبال", "- إع :   إعلام آلي", "- نص :   تكملة نصاب"};
    // Three codes to a row: n = 5 gives column 2 of row 1, at x = 16 + 76 = 92 and y = 23.
    for (int n = 0; n < 9; ++n)
        f.caption({16 + (n % 3) * 38.0, 18 + (n / 3) * 5.0, 38, 5}, u(codes[n]), false);
    staff::lists::signature(f, width - 146, width - 80, 18);
}
