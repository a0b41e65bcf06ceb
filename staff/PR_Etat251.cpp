/*
 * Builds four overtime printouts over the rows of HSup and keeps them as report members. The
 * constructor lays out all the pages at once; their row cells are given functions that fetch the
 * current row's fields when called, so a layout carries no figures itself. The local helpers turn
 * fields into texts and sums, while the heading and signature methods are shared between pages.
 * The quarterly page gets its month names later through setQuarterLabels, which finds the labels
 * by element name. The data module has to outlive the object, because cells and handlers keep
 * references into it.
 */
#include "staff/PR_Etat251.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "staff/ReportParts.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using staff::parts::caption;
using staff::parts::heading;

QString text(db::Dataset &rows, const char *field)
{
    return rows.field(u(field)).asString();
}

// Whole values print without decimals, others with two: 12 gives "12" and 7.5 gives "7.50". The
// test is exact equality with the rounded integer, so 3.001 counts as fractional and prints
// "3.00".
QString hours(double value)
{
    return QString::number(value, 'f', value == qRound(value) ? 0 : 2);
}

// A null field counts as 0, so an unfilled week adds nothing to a sum and prints as "0" rather
// than as a blank.
double number(db::Dataset &rows, const char *field)
{
    const db::Field &f = rows.field(u(field));
    return f.isNull() ? 0 : f.asFloat();
}

// Adds the four weekly fields of the current row: 2, 1.5, null and 3 give 6.5, which hours()
// prints as "6.50". The sheet's total and the statement's hours done both come from here, so the
// two pages agree.
double weeks(db::Dataset &rows)
{
    return number(rows, "Sm1") + number(rows, "Sm2") + number(rows, "Sm3") + number(rows, "Sm4");
}

// Texts of the current row of rows for a table's cells.
std::function<QString()> plain(db::Dataset &rows, const char *field)
{
    return [&rows, field] { return text(rows, field); };
}

// Keeps the dataset by reference and the three texts as bare pointers, so pass string literals or
// strings that outlive the report. The separator goes in even when one of the fields is empty.
std::function<QString()> joined(db::Dataset &rows, const char *first, const char *separator,
                                const char *second)
{
    return [&rows, first, separator, second] {
        return text(rows, first) + u(separator) + text(rows, second);
    };
}

std::function<QString()> hoursOf(db::Dataset &rows, const char *field)
{
    return [&rows, field] { return hours(number(rows, field)); };
}

} // namespace

// The pages are built in the body, once d is bound, because each build method takes its datasets
// from it. Some handlers capture this, so the object must stay at its address while its reports
// are in use.
TPR_Etat251::TPR_Etat251(TData1 &data)
    : QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
    , QuickRep3(u("QuickRep3"))
    , QuickRep4(u("QuickRep4"))
    , d(data)
{
    buildSheet();
    buildLetter();
    buildStatement();
    buildQuarter();
}

// Two centred lines that fill the band down to 15; callers place their own lines from 17 on.
void TPR_Etat251::officialHeading(report::Band *band, qreal width)
{
    caption(band, u("QRLabelRepublic"), {0, 0, width, 7},
            u("الجمهورية الجزائرية الديمقراطية الشعبية"), 13)
        ->setAlignment(Qt::AlignHCenter);
    caption(band, u("QRLabelMinistry"), {0, 8, width, 7}, u("وزارة التـربيــة الـوطنيـــة"), 12)
        ->setAlignment(Qt::AlignHCenter);
}

// Reaches down to 30, so a title band that uses it starts its own captions below that, at 33 on
// both statements.
void TPR_Etat251::statementHeading(report::Band *band, qreal width)
{
    officialHeading(band, width);
    caption(band, u("QRLabelCode"), {0, 17, 16, 6}, u("الرمز :"));
    band->addField(u("QRDBTextCode"), {16, 17, 50, 6}, u("ID_Nat"), &d.Societe)
        ->setFont(staff::parts::font(), 11, false);
    caption(band, u("QRLabelSchool"), {0, 24, 20, 6}, u("المؤسسة :"));
    // Two fields share this line, which one field element cannot show, so the caption starts empty
    // and a handler composes the text at print time.
    caption(band, u("QRLabelSchoolName"), {20, 24, 110, 6}, QString(), 11, false)->onPrint =
        [this](QString &out) { out = text(d.Societe, "Nom") + u(" ") + text(d.Societe, "Wilaya"); };
}

// The block is 90 wide and ends at the end edge: on a body 190 wide it starts at 100, with the
// place at 100, the date at 140 and the signer's title and name centred between 110 and 180. The
// body width is read here, so the page set-up must come before the call.
void TPR_Etat251::signature(report::Report &page, const QString &signer)
{
    report::Band *sign = page.addBand(report::BandType::Summary, u("QRBandSign"), 32);
    const qreal x = page.bodyRect().width() - 90;
    sign->addField(u("QRDBTextCommune"), {x, 4, 40, 6}, u("Commune"), &d.Societe)
        ->setFont(staff::parts::font(), 11, false);
    staff::parts::dateLine(sign, d, x + 40, 4);
    caption(sign, u("QRLabelSigner"), {x + 10, 12, 70, 6}, signer)->setAlignment(Qt::AlignHCenter);
    report::FieldText *director = sign->addField(u("QRDBTextDirect"), {x + 10, 19, 70, 6},
                                                 u("Direct"), &d.Societe);
    director->setFont(staff::parts::font(), 11, false);
    director->setAlignment(Qt::AlignHCenter);
}

void TPR_Etat251::buildSheet()
{
    report::Report &r = QuickRep1;
    staff::parts::setUpTablePage(r, u("الســاعــات الإضــافيــة"), QPageLayout::Landscape);
    // Read after the page set-up, since the orientation decides the width from which the title,
    // the month line and the page number are centred.
    const qreal width = r.bodyRect().width();
    report::Band *top = r.addBand(report::BandType::Title, u("QRBand1"), 40);
    caption(top, u("QRLabel1"), {0, 0, 50, 7}, u("مديريــــــــة التربيــــــــة"));
    top->addField(u("QRDBText1"), {50, 0, 50, 7}, u("Wilaya"), &d.Societe)->setFont(staff::parts::font(), 11, false);
    caption(top, u("QRLabel2"), {0, 8, 120, 7}, QString(), 11, false)->onPrint = [this](QString &out) {
        out = text(d.Societe, "Nom") + u(" ") + text(d.Societe, "Wilaya");
    };
    caption(top, u("QRLabel3"), {0, 17, width, 10}, u("الســاعــات الإضــافيــة"), 18)
        ->setAlignment(Qt::AlignHCenter);
    caption(top, u("QRLabel4"), {width / 2 - 40, 29, 30, 7}, u("لشهـــــــر :"), 12);
    // Starts empty and has no print handler: the month shows only once a text is set through this
    // element name.
    caption(top, u("QRLabelMonth"), {width / 2 - 10, 29, 60, 7}, QString(), 12);

    db::Dataset &rows = d.HSup;
    // The widths add up to 12 + 70 + 45 + 6 × 25 = 277. To widen one column, take the same from
    // another, or the table changes its total width.
    staff::parts::table(r, &rows, 12,
                        {{"الرقم", 12, "QRSysData1", {}},
                         {"اللقب و الإسم", 70, "QRName", joined(rows, "Nom", " ", "Prenom")},
                         {"المــادة", 45, "QRSubject", plain(rows, "Matiere")},
                         {"الساعات الممنوحة", 25, "QRGranted", hoursOf(rows, "HPlus")},
                         {"الأسبوع الأول", 25, "QRWeek1", hoursOf(rows, "Sm1")},
                         {"الأسبوع الثاني", 25, "QRWeek2", hoursOf(rows, "Sm2")},
                         {"الأسبوع الثالث", 25, "QRWeek3", hoursOf(rows, "Sm3")},
                         {"الأسبوع الرابع", 25, "QRWeek4", hoursOf(rows, "Sm4")},
                         {"المجموع", 25, "QRTotal", [&rows] { return hours(weeks(rows)); }}});
    // Looks the total cell up by name to make it bold, so it has to follow the table() call that
    // creates the cell.
    r.element<report::Label>(u("QRTotal"))->setFont(staff::parts::font(), 10, true);
    report::Band *foot = r.addBand(report::BandType::PageFooter, u("QRBand4"), 8);
    foot->addSystemData(u("QRSysData2"), {width / 2 - 15, 1, 30, 6},
                        report::SystemData::Kind::PageNumber)
        ->setPrefix(u("صفحة : "));
    signature(r, u("مدير المؤسسة"));
}

void TPR_Etat251::buildLetter()
{
    report::Report &r = QuickRep2;
    staff::parts::setUpTablePage(r, u("الخدمات الإضافية"), QPageLayout::Portrait);
    const qreal width = r.bodyRect().width();
    // The whole text of the letter stands in the title band, ahead of the table. Its last caption
    // ends at 97 of 104, so further lines need a taller band.
    report::Band *top = r.addBand(report::BandType::Title, u("QRBand1"), 104);
    officialHeading(top, width);
    caption(top, u("QRLabel1"), {0, 18, 40, 6}, u("مديريـــــة التربيـــــة "));
    caption(top, u("QRLabel2"), {0, 25, 14, 6}, u("ولايــة"));
    top->addField(u("QRDBText1"), {14, 25, 50, 6}, u("Wilaya"), &d.Societe)->setFont(staff::parts::font(), 11, false);
    caption(top, u("QRLabel3"), {0, 32, 60, 6}, u("رقم : ......................."));
    caption(top, u("QRLabel4"), {110, 32, 80, 6}, u("السيد مدير التربية"));
    caption(top, u("QRLabel5"), {20, 42, 30, 6}, u("إلى السيد مدير :"));
    caption(top, u("QRLabel6"), {50, 42, 120, 6}, QString(), 11, false)->onPrint = [this](QString &out) {
        out = text(d.Societe, "Nom") + u(" ") + text(d.Societe, "Wilaya");
    };
    caption(top, u("QRLabel7"), {0, 52, 120, 6}, u("الغرض : الموافقة على التنظيم التربوي"));
    caption(top, u("QRLabel8"), {20, 59, 100, 6}, u("الخدمات الإضافية"));
    caption(top, u("QRLabel9"), {0, 69, width, 6},
            u("يشرفني أن أحيطكم علما بأنه بعد دراسة التقرير العام لتسيير المؤسسة :"), 11, false);
    caption(top, u("QRLabel10"), {10, 77, width - 10, 6}, u("01 - أوافق على التنظيم التربوي لمؤسستكم"),
            11, false);
    // Too long for one line at this size, hence the height of 12 and the word wrap.
    caption(top, u("QRLabel11"), {10, 85, width - 10, 12},
            u("02 - أرخص التعويض للخدمات الإضافية المنجزة من طرف أساتذة المؤسسة وفق الجدول التالي :"),
            11, false)
        ->setWordWrap(true);

    db::Dataset &rows = d.HSup;
    staff::parts::table(r, &rows, 8,
                        {{"الرقم", 12, "QRSysData1", {}},
                         {"اللقب و الإسم", 70, "QRName", joined(rows, "Nom", " ", "Prenom")},
                         {"المــادة", 40, "QRSubject", plain(rows, "Matiere")},
                         {"عدد الساعات", 25, "QRGranted", hoursOf(rows, "HPlus")},
                         {"الملاحظة", 43, "QRObs", plain(rows, "Obs")}});
    // signature() adds a Summary band of its own, so the approval line is added first, to come
    // before the signer's block.
    report::Band *closing = r.addBand(report::BandType::Summary, u("QRBand5"), 10);
    caption(closing, u("QRLabelApproval"), {0, 2, width, 7}, u("للمصادقة"), 12)
        ->setAlignment(Qt::AlignHCenter);
    signature(r, u("المدير"));
}

void TPR_Etat251::buildStatement()
{
    report::Report &r = QuickRep3;
    staff::parts::setUpTablePage(r, u("الكشف الشهري للساعات المنجزة"), QPageLayout::Portrait);
    const qreal width = r.bodyRect().width();
    report::Band *top = r.addBand(report::BandType::Title, u("QRBand1"), 72);
    statementHeading(top, width);
    caption(top, u("QRLabel1"), {0, 33, width, 8}, u("الكشف الشهري للساعات المنجزة في"), 15)
        ->setAlignment(Qt::AlignHCenter);
    caption(top, u("QRLabel2"), {width / 2 - 30, 42, 16, 6}, u("شهر :"));
    caption(top, u("QRLabelMonth"), {width / 2 - 14, 42, 50, 6}, QString());
    caption(top, u("QRLabel3"), {0, 50, width, 6},
            u("في إطار المرسوم رقم 296-84 المؤرخ في 1984/10/13 المعدل و المتمم."), 10, false)
        ->setAlignment(Qt::AlignHCenter);
    caption(top, u("QRLabel4"), {0, 58, 26, 6}, u("طرقة الدفع :"));
    caption(top, u("QRLabel5"), {26, 58, 120, 6},
            u("حساب جاري بريدي  -  حساب مصرفي  -  حساب بالخزينة (1)"), 10, false);

    db::Dataset &rows = d.HSup;
    // The hours done are the sum of the four weeks, with no column per week. The account cell
    // joins number and key with a slash: 12345 and 67 give "12345/67".
    staff::parts::table(r, &rows, 12,
                        {{"رقم التعريف", 24, "QRCcp", plain(rows, "N_ccp")},
                         {"اللقب و الإسم", 50, "QRName", joined(rows, "Nom", " ", "Prenom")},
                         {"الوظيفة أو المؤهلات", 40, "QRRank",
                          joined(rows, "Cadre", "  ", "Postcal")},
                         {"رقم الحساب", 30, "QRAccount", joined(rows, "N_ccp", "/", "N_Cle")},
                         {"الساعات المنجزة", 20, "QRDone", [&rows] { return hours(weeks(rows)); }},
                         {"الملاحظة", 26, "QRObs", plain(rows, "Obs")}});
    signature(r, u("المدير"));
}

// Months A, B, C with year 2024 give the period "A-B-C : 2024" and the column headings A, B and C.
// The labels must already exist, which the constructor ensures by running buildQuarter. Entries
// past the third reach only the period line; with fewer than three, the remaining headings keep
// their text.
void TPR_Etat251::setQuarterLabels(const QStringList &months, const QString &year)
{
    m_months = months;
    m_year = year;
    QuickRep4.setText(u("QRLabelPeriod"), months.join(u("-")) + u(" : ") + year);
    for (int k = 0; k < 3 && k < months.size(); ++k)
        QuickRep4.setText(u("QRLabelM") + QString::number(k + 1), months[k]);
}

void TPR_Etat251::buildQuarter()
{
    report::Report &r = QuickRep4;
    staff::parts::setUpTablePage(r, u("الكشف الشهري للساعات المنجزة"), QPageLayout::Landscape);
    const qreal width = r.bodyRect().width();
    report::Band *top = r.addBand(report::BandType::Title, u("QRBand1"), 44);
    statementHeading(top, width);
    caption(top, u("QRLabel1"), {width / 2 - 95, 33, 95, 8}, u("الكشف الشهري للساعات المنجزة في"),
            14);
    caption(top, u("QRLabelPeriod"), {width / 2 + 2, 33, 95, 8}, QString(), 14);

    // One array serves headings and cells, so they stay aligned: 0 to 3 describe the person, 4 is
    // the granted hours, 5 to 7 the three months, 8 their total.
    const qreal w[] = {24, 55, 45, 35, 24, 22, 22, 22, 24};
    report::Band *h = r.addBand(report::BandType::ColumnHeader, u("QRBand2"), 16);
    qreal x = 0;
    const char *const heads[] = {"رقم التعريف", "اللقب و الإسم", "الوظيفة أو المؤهلات", "المادة"};
    for (int k = 0; k < 4; ++k) {
        heading(h, u("QRLabelH") + QString::number(k + 1), {x, 0, w[k], 16}, u(heads[k]));
        x += w[k];
    }
    // From here the headings are split into an upper part of 6 and a lower part of 10, together
    // the 16 of the full-height ones.
    heading(h, u("QRLabelGranted1"), {x, 0, w[4], 6}, u("عدد"));
    heading(h, u("QRLabelGranted2"), {x, 6, w[4], 10}, u("الساعات الممنوحة"));
    x += w[4];
    // Spans the three month columns, 3 × 22 = 66. x is not advanced, because the month headings
    // below start at the same edge, 183, and move it themselves.
    heading(h, u("QRLabelSum"), {x, 0, w[5] + w[6] + w[7], 6}, u("مجموع"));
    for (int k = 0; k < 3; ++k) {
        // Left empty for setQuarterLabels, which builds the same names QRLabelM1 to QRLabelM3;
        // rename them in both places.
        heading(h, u("QRLabelM") + QString::number(k + 1), {x, 6, w[5 + k], 10}, QString());
        x += w[5 + k];
    }
    heading(h, u("QRLabelTotal1"), {x, 0, w[8], 6}, u("مجموع"));
    heading(h, u("QRLabelTotal2"), {x, 6, w[8], 10}, u("الساعات"));

    db::Dataset &rows = d.HSup;
    // Months of 10, null and 4.5 give "14.50". The capture refers to the dataset itself, not to
    // the local alias, so it stays valid after this method returns.
    const auto quarter = [&rows] {
        return hours(number(rows, "M1") + number(rows, "M2") + number(rows, "M3"));
    };
    // The titles are blank because the two-level headings were drawn by hand above. The cells must
    // keep the order of w.
    staff::parts::tableCells(
        r.addDetail(u("QRBand3"), 7, &rows),
        {{"", w[0], "QRCcp", plain(rows, "N_ccp")},
         {"", w[1], "QRName", joined(rows, "Nom", " ", "Prenom")},
         {"", w[2], "QRRank", joined(rows, "Cadre", "  ", "Postcal")},
         {"", w[3], "QRSubject", plain(rows, "Matiere")},
         {"", w[4], "QRGranted", hoursOf(rows, "HPlus")},
         {"", w[5], "QRMonth1", hoursOf(rows, "M1")},
         {"", w[6], "QRMonth2", hoursOf(rows, "M2")},
         {"", w[7], "QRMonth3", hoursOf(rows, "M3")},
         {"", w[8], "QRQuarter", quarter}},
        width);
    signature(r, u("المدير"));
}
