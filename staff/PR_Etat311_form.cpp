// The transfer information form: the member's data, seniority, marks and wishes, and the
// movement scale's points as the data module computes them.
#include "staff/PR_Etat311.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "staff/DocumentSheet.h"
#include "staff/ReportParts.h"

namespace {

// Decodes the literals as UTF-8, so the Arabic text survives only while this source is saved in
// that encoding.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A4's 210 less the side margins of 15 set below.
const qreal width = 180;
// Height of one text row; nearly all vertical steps are multiples of it, so a change here rescales
// the form.
const qreal line = 5;

// QString::number keeps six significant digits and drops trailing zeros: 12.50 prints as 12.5 and
// 14.0 as 14.
QString points(double value)
{
    return QString::number(value);
}

} // namespace

// Builds the form from three linked bands: a detail band with the member's data, a sub-detail with
// a row per record of Choix, and that sub-detail's footer holding the scale and the commitment.
// Positions are computed once, here; the contents are functions evaluated for the member being
// printed.
void TPR_Etat311::buildParticipationForm()
{
    report::Report &r = QuickRep1;
    r.setTitle(u("إستمارة المعلومات الخاصة بالحركة التنقلية"));
    r.setPaper(report::Paper::A4, QPageLayout::Portrait);
    r.setMargins(15, 12, 15, 12);
    r.setFont(staff::parts::font(), 10);
    // staff is a reference to d.Personnels, so lambdas that capture it still refer to the table
    // after this function has returned. Capturing an ordinary local by reference in a stored
    // lambda would not be valid.
    db::Table &staff = d.Personnels;
    report::Band *page = r.addDetail(u("QRBandForm"), 200, &staff);
    page->setForceNewPage(true);
    DocumentSheet s(page, d, 10, u("QRForm"));
    s.centred(0, width, 6, u("الجمهورية الجزائرية الديمقراطية الشعبية"), 12);
    s.centred(6, width, 6, u("وزارة التربيــــة الوطنيــــة"), 12);
    s.caption({0, 13, 46, 6}, u("مديرية التربية لولاية"));
    s.value({46, 13, 50, 6}, s.school("Wilaya"));
    s.caption({0, 19, 50, 6}, u("مصلحـــة الموظفيين"));
    s.centred(25, width, 8, u("إستمارة المعلومات الخاصة بالحركة التنقلية"), 15);

    qreal y = 34;
    s.caption({0, y, 80, line}, u("1- معلومـــات عامــــة"));
    y += line + 1;
    // The field name is turned into a QString and copied into the returned function, which runs
    // only at print time.
    const auto boolText = [&staff](const char *field) {
        const QString name = QString::fromLatin1(field);
        return [&staff, name] { return staff.field(name).asBoolean() ? u("نعم") : u("لا"); };
    };
    // Two blocks printed side by side from the same y, the first from 0 to 92 and the second from
    // 94 to 180. A value takes what its caption leaves: after a caption of 42 in the first block,
    // 50 remain.
    const struct
    {
        const char *caption;
        qreal captionWidth;
        std::function<QString()> value;
    } right[] = {{"الإسم :", 14, s.member("Prenom")},
                 {"اللقب :", 14, s.member("Nom")},
                 {"لقب الفتوة :", 24, s.member("JF")},
                 {"تاريخ ومكان الإزدياد :", 42,
                  [&staff] {
                      return staff.field(u("DateNet")).asString() + u(" ")
                             + staff.field(u("LieuNet")).asString();
                  }},
                 {"الحالة المدنية :", 30, s.member("SF")},
                 {"عدد الأولاد :", 24, s.member("NF")},
                 {"تاريخ التعيين بالمنصب الحالي :", 58, s.memberDate("Dposentr")},
                 {"العنوان الشخصي :", 35, s.member("Adresse")}},
      left[] = {{"الإطار :", 16, s.member("Cadre")},
                {"المادة :", 16, s.member("Matiere")},
                {"متربص منذ :", 25, s.memberDate("Dnomin")},
                {"مرسم منذ :", 24, s.memberDate("Doff")},
                {"الدرجة الحالية وتاريخها :", 46,
                 [&staff] {
                     return staff.field(u("catact")).asString() + u(" ")
                            + staff::parts::day(staff.field(u("dcatact")).asDate());
                 }},
                {"الوظيفة الحالية :", 32, s.member("Fonc")},
                {"مكان العمل :", 26, s.school("Nom")}};
    qreal row = y;
    for (const auto &l : right) {
        s.caption({0, row, l.captionWidth, line}, u(l.caption));
        s.value({l.captionWidth, row, 92 - l.captionWidth, line}, l.value);
        row += line;
    }
    row = y;
    for (const auto &l : left) {
        s.caption({94, row, l.captionWidth, line}, u(l.caption));
        s.value({94 + l.captionWidth, row, 86 - l.captionWidth, line}, l.value);
        row += line;
    }
    // The 8 is the row count of the longer block, the one named right; the other has 7. Adding a
    // ninth row to it without raising this number would print over the question below.
    y += 8 * line;
    s.caption({0, y, 160, line},
              u(" هل لكم صلة العضوية في جيش.ت.و/منظمة.ت.و/أرملة شهيد/إبن(ت) شهيد  ؟"), false);
    s.value({160, y, 20, line}, boolText("Droit"));
    y += line + 2;

    s.caption({0, y, 80, line}, u("2 - الشهادات والمؤهلات"));
    s.caption({120, y, 40, line}, u("تاريخها"));
    y += line;
    // Each pair names the field of a certificate and the field of its date.
    const char *const certificates[][2] = {
        {"Autre1", "DAutre1"}, {"Autre2", "DAutre2"}, {"Autre3", "DAutre3"}};
    for (const auto &names : certificates) {
        s.value({8, y, 110, line}, s.member(names[0]));
        s.value({120, y, 40, line}, s.memberDate(names[1]));
        y += line;
    }
    y += 2;

    s.caption({0, y, 40, line}, u("3 - الأقدمية"));
    const qreal col[] = {60, 80, 100};
    const char *const units[] = {"سنة", "شهر", "يوم"};
    for (int k = 0; k < 3; ++k)
        staff::parts::heading(page, u("QRFormUnit%1").arg(k + 1), {col[k], y, 20, line},
                              u(units[k]), 10);
    y += line;
    const struct
    {
        const char *caption;
        const char *fields[3];
    } seniority[] = {{"في الرتبة الحالية :", {"Annees1", "Mois1", "Jours1"}},
                     {"في الرتب الأخرى :", {"Annees2", "Mois2", "Jours2"}},
                     {"المجموع", {"TAnnees", "TMois", "TJours"}}};
    // n makes the cell names unique across rows and columns, QRFormSen1 to QRFormSen9. It is set
    // back to 0 before the wishes and again before the scale.
    int n = 0;
    for (const auto &l : seniority) {
        s.caption({20, y, 40, line}, u(l.caption));
        for (int k = 0; k < 3; ++k)
            staff::parts::cell(page, u("QRFormSen%1").arg(++n), {col[k], y, 20, line},
                               s.member(l.fields[k]), 10);
        y += line;
    }
    y += 2;

    s.caption({0, y, 50, line}, u("4 - الإستحقـاق :"));
    y += line;
    // Places a caption, its mark and "/20" side by side: with a caption width of 32 they start at
    // 8, 40 and 56. When keep is given, the three labels are also added to that list so they can
    // be hidden later.
    const auto mark = [&](qreal at, const char *caption, qreal captionWidth, const char *field,
                          QList<report::Label *> *keep) {
        QList<report::Label *> made{s.caption({8, at, captionWidth, line}, u(caption)),
                                    s.value({8 + captionWidth, at, 16, line}, s.member(field)),
                                    s.caption({24 + captionWidth, at, 10, line}, u("/20"), false)};
        if (keep)
            *keep += made;
    };
    mark(y, "النقطة التربوية :", 32, "Note_ins", &inspection);
    // The date's caption and value join the same list, so setInspectionLine switches five labels
    // together. Anything added to this row belongs in the list too, or it would remain alone on
    // the line.
    inspection << s.caption({80, y, 20, line}, u("بناريخ :"))
               << s.value({100, y, 30, line}, s.memberDate("Date_ins"));
    y += line;
    // No list is passed, so this mark and the next one stay visible whatever setInspectionLine is
    // told.
    mark(y, "النقطة الإدارية :", 32, "Note_adm", nullptr);
    y += line;
    mark(y, "نقطة بطاقة التقييم :", 40, "EvalNote", nullptr);
    y += line + 2;
    // Replaces the provisional 200 with the height really used, 153 with the present rows, so that
    // the wishes follow directly.
    page->setHeight(y);

    // The wishes, two to a row.
    if (!d.Choix.isActive())
        d.Choix.open();
    report::Band *wishes = r.addSubDetail(u("QRBandWishes"), line, page, &d.Choix);
    // The section's title and the whole scale hang on this band as header and footer, so it is
    // told to print for a member without wishes as well.
    wishes->setPrintIfEmpty(true);
    // 16 high: the title takes 0 to 5, and the column headings, two rows tall, run from 6 to 16.
    report::Band *head = wishes->header(3 * line + 1);
    staff::parts::caption(head, u("QRWishTitle"), {0, 0, 80, line}, u("5 - رغبــات المـوظــف :"),
                          10);
    const struct
    {
        const char *title;
        qreal width;
        const char *field;
    } wishColumns[] = {{"الرقم", 10, "Num"},
                       {"رمز المؤسسة", 18, "Code"},
                       {"المؤسسة المرغوب فيها", 40, "Nom"},
                       {"البلدية", 22, "Comm"}};
    qreal x = 0;
    n = 0;
    // One record of Choix holds two wishes, told apart by the digit ending the field name: Num1,
    // Code1, Nom1 and Comm1, then Num2 and so on. The four columns add up to 90, so the two sides
    // fill the 180 exactly.
    for (int side = 1; side <= 2; ++side) {
        for (const auto &c : wishColumns) {
            ++n;
            staff::parts::heading(head, u("QRWishHead%1").arg(n), {x, line + 1, c.width, 2 * line},
                                  u(c.title), 9);
            const QString field = QString::fromLatin1(c.field) + QString::number(side);
            staff::parts::cell(wishes, u("QRWish%1").arg(n), {x, 0, c.width, line},
                               [this, field] { return d.Choix.field(field).asString(); }, 9);
            x += c.width;
        }
    }

    // The scale: the member's points, the office's column left blank.
    report::Band *scale = wishes->footer(100);
    qreal sy = 3;
    staff::parts::caption(scale, u("QRScaleTitle"), {0, sy, 60, line}, u("6 - المقيـــــــاس"),
                          10);
    sy += line;
    // The functions below capture this one by copy, not by reference, because they are stored in
    // the cells and run after the locals here are gone.
    const auto value = [&staff](const char *field) {
        return staff.field(QString::fromLatin1(field)).asFloat();
    };
    const auto diplomas = [value] {
        double sum = 0;
        for (const char *f : {"Pdip1", "Pdip2", "Pdip3", "Pdip4", "Pdip5", "Pdip6", "Pdip7",
                              "Pdip8", "Pdip9"})
            sum += value(f);
        return sum;
    };
    const auto others = [value] { return value("Pdroit") + value("Ptitre") + value("Pcadeau"); };
    // Adds up the rows above the total, apart from the general seniority row, which prints blank
    // and has no part in it. Sanctions are left out here and subtracted only in the last row: a
    // total of 40 with 3 points of sanctions ends at 37.
    const auto total = [value, diplomas, others] {
        return diplomas() + value("AnsPA") + value("AnsPP") + value("Note") + value("SFnote")
               + value("PrimStab") + others();
    };
    const auto sanctions = [value] { return value("Punis1") + value("Punis2") + value("Punis3"); };
    // Wraps a numeric function into one that returns text. The sum is worked out again at each
    // print, so it follows the current member.
    const auto number = [](std::function<double()> f) { return [f] { return points(f()); }; };
    const struct
    {
        const char *caption;
        std::function<QString()> points;
    } rows[] = {
        {"المؤهــــــل", number(diplomas)},
        {"الأقدمية في الرتبة الحالية", number([value] { return value("AnsPA"); })},
        {"الأقدمية في الرتب الأخرى", number([value] { return value("AnsPP"); })},
        {"الأقدمية العامة (خاص بمعلمي الطور 1و2 فقط", [] { return QString(); }},
        {"الإستحقــــاق", number([value] { return value("Note"); })},
        {"الوضعية العائلية",
         [&staff] {
             return staff.field(u("SfLabel")).asString() + u(" ")
                    + points(staff.field(u("SFnote")).asFloat());
         }},
        {"المكوث بالمنصب", number([value] { return value("PrimStab"); })},
        {"علاوات أخرى", number(others)},
        {"المجموع", number(total)},
        {"العقوبات", number(sanctions)},
        {"مجموع نقاط المقياس", number([total, sanctions] { return total() - sanctions(); })},
    };
    staff::parts::heading(scale, u("QRScaleHead1"), {0, sy, 44, 2 * line}, QString(), 9);
    staff::parts::heading(scale, u("QRScaleHead2"), {44, sy, 38, 2 * line},
                          u("يملئ من طرف المعني"), 9);
    staff::parts::heading(scale, u("QRScaleHead3"), {82, sy, 20, 2 * line}, u("مخصص للإدارة"),
                          9);
    // Remembers where the table starts, so the commitment beside it begins at the same height.
    const qreal top = sy;
    sy += 2 * line;
    n = 0;
    for (const auto &row : rows) {
        ++n;
        // The fourth row is twice as high for its long caption. The test goes by position, so
        // inserting a row above it means changing the 4.
        const qreal h = n == 4 ? 2 * line : line;
        staff::parts::heading(scale, u("QRScaleRow%1").arg(n), {0, sy, 44, h}, u(row.caption), 9);
        staff::parts::cell(scale, u("QRScalePts%1").arg(n), {44, sy, 38, h}, row.points, 9)
            ->setWordWrap(true);
        staff::parts::cell(scale, u("QRScaleAdm%1").arg(n), {82, sy, 20, h}, [] { return QString(); },
                           9);
        sy += h;
    }

    // The member's commitment beside the scale.
    DocumentSheet c(scale, d, 9, u("QRPledge"));
    qreal cy = top;
    // "حرر بـ :" the school's commune, "في :" the print date.
    const auto placeAndDate = [&] {
        c.caption({106, cy, 16, line}, u("حرر بـ :  "));
        c.value({122, cy, 26, line}, c.school("Commune"));
        c.caption({148, cy, 10, line}, u("في :"));
        c.value({158, cy, 22, line}, [this] { return staff::parts::printDate(d); });
        cy += line;
    };
    c.caption({106, cy, 74, line}, u("إلتــزام الموظــف"))->setAlignment(Qt::AlignHCenter);
    cy += line + 1;
    for (const char *pledge :
         {"1 - أصرح بشرفي أن المعلومات المدونة في الإستمارة صحيحة", "2 - ألتزم بإخلاء السكن",
          "3 - ألتزم بالإلتحاق بالمنصب الذي أحصل عليه في إطار الحركة",
          "4 - ملء جدول المقياس بدقة"}) {
        c.caption({106, cy, 74, 2 * line}, u(pledge), false)->setWordWrap(true);
        cy += 2 * line;
    }
    placeAndDate();
    c.caption({106, cy, 74, line}, u("إمضاء الموظف (ة)."))->setAlignment(Qt::AlignHCenter);
    // Three rows are left here, the caption's own and two blank ones for the signature.
    cy += 3 * line;
    c.caption({106, cy, 74, 2 * line},
              u("إطلع عليه مدير المؤسسة بعد مراقبة المعلومات والمصادقة عليها"), false)
        ->setWordWrap(true);
    cy += 2 * line;
    placeAndDate();
    c.caption({106, cy, 74, line}, u("المديــر"))->setAlignment(Qt::AlignHCenter);
    cy += line;
    c.value({106, cy, 74, line}, c.school("Direct"))->setAlignment(Qt::AlignHCenter);
    // The footer must hold the taller of the two columns. The table ends at 78 and the director's
    // name at 94 + 5 = 99, so the height becomes 101.
    scale->setHeight(std::max(sy, cy + line) + 2);
}

// Acts on the labels gathered while the form was built, so it has to be called before the preview;
// without a call they keep the visibility they were created with.
void TPR_Etat311::setInspectionLine(bool shown)
{
    for (report::Label *label : inspection)
        label->setVisible(shown);
}
