/*
 * Lays out two portrait records of services over Personnels: a full one with career lines and
 * totals, and one for examinations. The helpers write into a DocumentSheet, and most hand back the
 * next free y, so the builders thread y from top to bottom and a block moves when one above it
 * grows. The full record then hangs a sub-detail over Carriere under the person's band, with the
 * column titles in its header and the totals and signature in its footer. Texts that vary by
 * person are functions, evaluated for the record current at that time.
 */
#include "staff/PR_Etat281.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "staff/DocumentSheet.h"
#include "staff/ReportParts.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A4 is 210 wide and setUpPage leaves 12 on either side: 210 - 2 × 12 = 186. Change the margins
// and this value together.
const qreal width = 186;

void setUpPage(report::Report &r, const QString &title)
{
    r.setTitle(title);
    r.setPaper(report::Paper::A4, QPageLayout::Portrait);
    r.setMargins(12, 12, 12, 12);
    r.setFont(staff::parts::font(), 11);
}

// Republic, ministry, directorate and wilaya, the school; returns the next free line.
qreal heading(DocumentSheet &s)
{
    s.centred(0, width, 7, u("الجمهورية الجزائرية الديمقراطية الشعبية"), 13);
    s.centred(7, width, 7, u("وزارة التربية الوطنية"), 13);
    s.caption({0, 16, 36, 6}, u("مديريـــة التربيـــة"));
    s.caption({0, 22, 16, 6}, u("لولاية :"));
    s.value({16, 22, 70, 6}, s.school("Wilaya"));
    s.value({0, 28, 110, 6}, s.school("Nom"));
    // The school line ends at 34, and 2 more are left as a gap. The value is fixed, so it has to
    // be raised by hand if a line is added.
    return 36;
}

// A caption and, right after it, its value (none without a function).
struct Entry
{
    qreal x;
    qreal captionWidth;
    const char *caption;
    qreal valueWidth = 0;
    std::function<QString()> value = {};
    bool bold = true;
};

// One line of captioned values at y; returns the line after it, step below.
qreal line(DocumentSheet &s, qreal y, const QList<Entry> &entries, qreal step = 7)
{
    for (const Entry &e : entries) {
        s.caption({e.x, y, e.captionWidth, 6}, u(e.caption), e.bold);
        // An entry without a function prints its caption alone, as the training caption on the
        // exam page does before its two dates.
        if (e.value)
            s.value({e.x + e.captionWidth, y, e.valueWidth, 6}, e.value);
    }
    return y + step;
}

// The diplomas' dates in two columns: caption and field, right column first.
void diplomas(DocumentSheet &s, qreal y, const QList<std::pair<const char *, const char *>> &rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        // Even entries go to 0 and odd ones to 95, and the integer division puts each pair on one
        // line: entry 5 lands at 95, two lines down, at y + 13.
        const qreal x = (i % 2) ? 95 : 0;
        const qreal line = y + (i / 2) * 6.5;
        s.caption({x, line, 50, 6}, u(rows[i].first), false);
        // A null field name leaves the caption without a date.
        if (rows[i].second)
            s.value({x + 50, line, 30, 6}, s.memberDate(rows[i].second));
    }
}

// "1)", "2)", "3)" with the other diplomas and their dates.
qreal otherDiplomas(DocumentSheet &s, qreal y)
{
    // The three entries stand at 6.5, 13 and 19.5 below y, and the result is y + 27.5.
    s.caption({0, y, 36, 6}, u("شهادات أخرى :"));
    for (int n = 1; n <= 3; ++n) {
        y += 6.5;
        s.caption({8, y, 8, 6}, QString::number(n) + u(")"), false);
        s.value({16, y, 120, 6}, s.member(n == 1 ? "Autre1" : n == 2 ? "Autre2" : "Autre3"));
        s.value({140, y, 30, 6}, s.memberDate(n == 1 ? "DAutre1" : n == 2 ? "DAutre2" : "DAutre3"));
    }
    return y + 8;
}

// Place, print date, the director.
void closing(DocumentSheet &s, TData1 &d, qreal y)
{
    // Takes 21 from y down to the end of the director's name, which callers must leave free in
    // their band.
    s.value({102, y, 40, 6}, s.school("Commune"));
    s.caption({142, y, 12, 6}, u("في :"));
    s.value({154, y, 32, 6}, [&d] { return staff::parts::printDate(d); });
    s.caption({116, y + 8, 70, 6}, u("مدير المؤسسة"))->setAlignment(Qt::AlignHCenter);
    s.value({116, y + 15, 70, 6}, s.school("Direct"))->setAlignment(Qt::AlignHCenter);
}

} // namespace

TPR_Etat281::TPR_Etat281(TData1 &data, qint64 firstNumber, const QString &preparer)
    : QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
    , d(data)
{
    buildRecord(firstNumber, preparer);
    buildExams();
}

void TPR_Etat281::buildRecord(qint64 firstNumber, const QString &preparer)
{
    using namespace report;
    Report &r = QuickRep1;
    setUpPage(r, u("مجمــل الخدمــــات"));
    // The 150 is provisional; the real height is set once the last block has been placed.
    Band *head = r.addDetail(u("QRBand1"), 150, &d.Personnels);
    head->setForceNewPage(true);
    DocumentSheet s(head, d, 11);
    qreal y = heading(s);
    s.caption({0, y, 12, 6}, u("رقم :"));
    // Starting from 120, the first record prints 120 and the third 122. firstNumber is captured by
    // value because the parameter is gone by the time the page prints.
    s.value({12, y, 20, 6}, [&r, firstNumber] {
        return QString::number(firstNumber + r.recordNumber() - 1);
    });
    s.centred(y + 6, width, 11, u("مجمــل الخدمــــات"), 20);
    y += 22;
    // Makes a function joining two fields of the person. The inner lambda copies the pointers,
    // since it outlives this call; they point to literals.
    const auto member = [this](const char *first, const char *separator, const char *second) {
        return [this, first, separator, second] {
            return d.Personnels.field(u(first)).asString() + u(separator)
                   + d.Personnels.field(u(second)).asString();
        };
    };
    y = line(s, y, {{0, 30, "رقم التسجيل :", 30, s.member("Mat")}});
    y = line(s, y, {{0, 38, "الإســم و اللقب :", 120, member("Prenom", " ", "Nom")}});
    y = line(s, y, {{0, 50, "تاريخ و مكان الإزدياد :", 130, member("DateNet", "  ", "LieuNet")}});
    // A school's name runs long: it takes what the grade leaves of the line.
    y = line(s, y,
             {{0, 18, "الإطار :", 58, s.member("Cadre")},
              {76, 22, "بمؤسسة :", 88, s.school("Nom")}},
             8);
    s.caption({0, y, 30, 6}, u("الشهادات :"));
    y += 7;
    diplomas(s, y, {{"ش.ت.م.في :", "Bem"}, {"الأهلية في :", nullptr}, {"ش.ث.ع.م.في :", "Cgp"},
                    {"الباكالوريا في :", "Bac"}, {"ش.ك.ع.في :", "Ces"},
                    {"ش.ك.أ.ت.ج.1 في :", "Capm1"}, {"ش.ك.م.في :", "Cep"},
                    {"ش.ك.أ.ت.ج 2 في :", "Capm2"}});
    // Eight diplomas fill four lines of 6.5, and 1 is added as a gap. A ninth entry would need a
    // fifth line counted here.
    y += 4 * 6.5 + 1;
    y = line(s, y,
             {{0, 62, "تلميذ بالمعهد التكنولوجي بـ :", 50, s.member("StageA"), false},
              {112, 10, "من :", 26, s.memberDate("StageDu"), false},
              {150, 10, "إلى :", 26, s.memberDate("StageAu"), false}});
    // This date comes from Remuns, not from the person's record, so s.memberDate is not used for
    // it.
    const auto firstGrade = [this] { return staff::parts::day(d.Remuns.field(u("E1")).asDate()); };
    y = line(s, y,
             {{0, 32, "الدرجة الأولى :", 30, firstGrade, false},
              {70, 36, "الدرجة الحالية : :", 20, s.member("Echell"), false},
              {126, 10, "في :", 30, s.memberDate("dcatact"), false}},
             8);
    y = otherDiplomas(s, y);
    // Fits the band to its content, so the career lines follow directly below the last diploma.
    head->setHeight(y);

    // The career lines under their headings, then the totals and the closing.
    // Schools' and functions' names run long: their cells take two lines.
    Band *lines = r.addSubDetail(u("QRSubDetail1"), 10, head, &d.Carriere);
    // The widths add up to the full 186. The total cells in the footer depend on them.
    const struct
    {
        const char *title;
        qreal width;
        const char *field;
        bool date;
    } columns[] = {{"المؤسسة", 40, "Etablis", false}, {"البلدية", 24.5, "Comm", false},
                   {"الوظيفة", 34, "Fonc", false},     {"الصفة", 20, "Position", false},
                   {"تاريخ التنصيب", 20, "Ddebut", true}, {"تاريخ التوقيف", 20, "Dfin", true},
                   {"سنة", 9, "Annees", false},        {"شهر", 9.5, "Mois", false},
                   {"يوم", 9, "Jours", false}};
    Band *titles = lines->header(11);
    qreal x = 0;
    int n = 0;
    for (const auto &c : columns) {
        ++n;
        staff::parts::heading(titles, u("QRLabelH%1").arg(n), {x, 0, c.width, 11}, u(c.title), 9);
        // Copied out of the array because columns is local, while the cell's function runs later,
        // at print time.
        const QString field = QString::fromLatin1(c.field);
        const bool date = c.date;
        staff::parts::cell(lines, u("QRDBText%1").arg(n), {x, 0, c.width, 10},
                           [this, field, date] {
                               const db::Field &f = d.Carriere.field(field);
                               // Dates go through day() and stay on one line; the other texts may
                               // wrap onto a second.
                               return date ? staff::parts::day(f.asDate()) : f.asString();
                           },
                           9)
            ->setWordWrap(!date);
        x += c.width;
    }
    Band *end = lines->footer(70);
    // The totals and the signature stand in this band's footer, so a person without career lines
    // must still get the band printed.
    lines->setPrintIfEmpty(true);
    // The totals and the signature never go alone onto a page of their own.
    end->setKeepWithLastRecord(true);
    DocumentSheet e(end, d, 11, u("QRFooter"));
    e.caption({0, 2, 24, 6}, u("المجموع :"));
    // An empty TCarr or a null total gives a blank cell, whereas a stored zero prints "0".
    const auto total = [this](const char *field) {
        const QString name = QString::fromLatin1(field);
        return [this, name] {
            const db::Field &f = d.TCarr.field(name);
            return d.TCarr.isActive() && !d.TCarr.isEmpty() && !f.isNull()
                       ? QString::number(f.asInteger())
                       : QString();
        };
    };
    // 158.5 is the sum of the first six column widths, 40 + 24.5 + 34 + 3 × 20, so the three
    // totals stand exactly under years, months and days. Moving or resizing a column means moving
    // these too.
    staff::parts::cell(end, u("QRTotal1"), {158.5, 2, 9, 6}, total("aa"), 9);
    staff::parts::cell(end, u("QRTotal2"), {167.5, 2, 9.5, 6}, total("mm"), 9);
    staff::parts::cell(end, u("QRTotal3"), {177, 2, 9, 6}, total("jj"), 9);
    // A teacher's last mark is the inspection's, anyone else's the administrative one.
    const auto teacher = [this] { return d.Personnels.field(u("Nature")).asInteger() == 1; };
    // Even the caption is a function, since one footer serves all persons and the wording depends
    // on the current one. It is made bold to look like the fixed captions.
    e.value({0, 11, 52, 6}, [teacher] {
        return teacher() ? u("نقطة التفتيش الأخيرة :") : u("النقطة الإدارية الأخيرة :");
    })->setFont(staff::parts::font(), 11, true);
    e.value({52, 11, 30, 6}, [this, teacher] {
        const db::Field &f = d.Personnels.field(teacher() ? u("Note_ins") : u("Note_adm"));
        return f.isNull() ? QString() : QString::number(f.asFloat(), 'f', 2);
    });
    e.caption({0, 19, 24, 6}, u("العقوبات :"));
    // Runs from 28 to 49, which keeps it clear of the preparer's line at 58.
    closing(e, d, 28);
    e.caption({0, 58, 62, 6}, u("أنجزت هذه الوثيقة من طرف :"), false);
    // Fixed when the report is built, so the same preparer appears for each person.
    e.caption({62, 58, 70, 6}, preparer, false);
}

void TPR_Etat281::buildExams()
{
    using namespace report;
    Report &r = QuickRep2;
    setUpPage(r, u("مجمــل الخدمــــات ( خاص بالإمتحانات )"));
    // The height is provisional here too and is replaced at the end of the method.
    Band *page = r.addDetail(u("QRBand1"), 200, &d.Personnels);
    page->setForceNewPage(true);
    DocumentSheet s(page, d, 11);
    qreal y = heading(s);
    s.centred(y, width, 11, u("مجمــل الخدمــــات"), 20);
    s.centred(y + 11, width, 7, u("( خاص بالإمتحانات )"), 13);
    // The title takes 36 to 47 and its subtitle 47 to 54; the first line of data then starts at
    // 60.
    y += 24;
    y = line(s, y, {{0, 30, "رقم التسجيل :", 30, s.member("Mat")}});
    y = line(s, y,
             {{0, 18, "الإســم :", 72, s.member("Prenom")},
              {95, 18, "اللقب :", 73, s.member("Nom")}});
    y = line(s, y,
             {{0, 30, "تاريخ الإزدياد :", 60, s.member("DateNet")},
              {95, 30, "مكان الإزدياد :", 61, s.member("LieuNet")}});
    y = line(s, y,
             {{0, 28, "مكان العمل :", 100, s.school("Nom")},
              {130, 18, "البلدية :", 38, s.school("Wilaya")}},
             8);
    s.caption({0, y, 30, 6}, u("الشهادات :"));
    y += 7;
    // The order differs from the full record, and position decides the place: consecutive entries
    // share a line, the first at 0 and the second at 95.
    diplomas(s, y, {{"ش.ت.م.في :", "Bem"}, {"ش.ث.ع.م.في :", "Cgp"}, {"ش.ك.ع.في :", "Ces"},
                    {"ش.ك.م.في :", "Cep"}, {"الأهلية في :", nullptr}, {"الباكالوريا في :", "Bac"},
                    {"ش.ك.أ.ت.ج.1 في :", "Capm1"}, {"ش.ك.أ.ت.ج 2 في :", "Capm2"}});
    y += 4 * 6.5 + 1;
    y = otherDiplomas(s, y);
    y = line(s, y, {{0, 18, "الإطار :", 90, s.member("Cadre")}});
    y = line(s, y, {{0, 32, "تاريخ التوظيف :", 30, s.memberDate("Drecrut")}});
    y = line(s, y,
             {{0, 30, "تاريخ التربص :"},
              {30, 10, "من :", 30, s.memberDate("StageDu"), false},
              {72, 10, "إلى :", 30, s.memberDate("StageAu"), false}});
    // The wider step of 12 sets the signature apart from the data.
    y = line(s, y, {{0, 32, "تاريخ الترسيم :", 30, s.memberDate("Doff")}}, 12);
    closing(s, d, y);
    // The closing needs 21, so 3 remain below the director's name.
    page->setHeight(y + 24);
}
