/*
 * Builds the pages of three monthly pupil statements and a sheet to fill in by hand. The
 * constructor lays out the bands and ties the tables to five queries, which open() loads
 * afterwards. The month, the year and the movement grid do not come from the queries: their labels
 * are made empty under fixed names, and setMonth() and setGrid() find them by those names. Models
 * 2 and 3 each join two pages in a composite report.
 */
#include "pupils/SC_Etat001.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/CountPages.h"
#include "pupils/ReportParts.h"
#include "pupils/SC_Etat351.h"

#include <algorithm>

namespace {

// The Arabic literals are UTF-8 bytes. Decoding them makes size() count characters and not bytes,
// two for an Arabic letter, which the caption widths of buildSheet rest on.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
using namespace pupils::countpages;
namespace parts = pupils::parts;
namespace monthly = pupils::monthly;

// A4's 210 mm less margins of 8 mm on both sides.
constexpr qreal width = 194;

const char *const title = "كشف مفصل للتلاميذ الحاضرين";

// "في نهاية شهر :" with the month label and the year label at y of the title band.
void monthLine(Band *band, qreal y, const QString &month, const QString &year)
{
    // The month and the year start empty under the names given, by which setMonth fills them
    // later.
    parts::caption(band, u("QRLabelMois"), {40, y, 40, 8}, u("في نهاية شهر :"), 13);
    parts::caption(band, month, {80, y, 30, 8}, QString(), 13);
    parts::caption(band, year, {110, y, 20, 8}, QString(), 13);
}

QList<Column> regimeColumns()
{
    // Four groups of girls, boys and total: external, half-board, boarding, all regimes. The
    // movement grid of model 3 keeps the same order of regimes and sexes.
    return triple("خارجي", "NfE", "NgE", "ExtT") + triple("نصف داخلي", "NfDI", "NgDI", "DIT")
           + triple("داخلي", "NfI", "NgI", "IT") + triple("المجموع", "GirlsT", "BoysT", "TOTAL");
}

// The primary schools table: per school a line of pupils by primary year and a line of groups
// over pupils, then the sums.
void buildSchools(Report &page, Band *head, qreal top, db::Query *rows)
{
    const qreal number = 10; // "الرقم" whole
    const qreal name = 36.5;
    const qreal kind = 14;
    // The preparatory class, six years and the total take a girls' and a boys' cell each, sixteen
    // in all: (194 - 10 - 36.5 - 14) / 16 is about 8.34 mm.
    const qreal cell = (width - number - name - kind) / 16;
    const qreal row = 6;
    parts::caption(head, u("QRLabelPrim"), {0, top, width, 8}, u("خاص بالابتدائي"), 13)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    const qreal h = top + 9;
    parts::heading(head, u("QRLabelS1"), {0, h, number, 2 * row}, u("الرقم"), 8);
    parts::heading(head, u("QRLabelS2"), {number, h, name, 2 * row}, u("الإبتدائية"), 8);
    parts::heading(head, u("QRLabelS3"), {number + name, h, kind, 2 * row}, u("بيانات"), 8);
    const char *const years[] = {"تحضيري", "س1", "س2", "س3", "س4", "س5", "س6", "المجموع"};
    for (int y = 0; y < 8; ++y) {
        const qreal x = number + name + kind + 2 * cell * y;
        parts::heading(head, QStringLiteral("QRLabelY%1").arg(y), {x, h, 2 * cell, row},
                       u(years[y]), 8);
        parts::heading(head, QStringLiteral("QRLabelYF%1").arg(y), {x, h + row, cell, row},
                       u("إناث"), 7);
        parts::heading(head, QStringLiteral("QRLabelYG%1").arg(y), {x + cell, h + row, cell, row},
                       u("ذكور"), 7);
    }
    // A school is one record printed on two lines of 6 mm, so the number and the name span the
    // whole 12 mm.
    Band *detail = page.addDetail(u("QRBandS"), 2 * row, rows);
    SystemData *n = detail->addSystemData(u("QRSysDataS"), {0, 0, number, 2 * row},
                                          SystemData::Kind::RecordNumber);
    n->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    n->frame().setAll(true);
    parts::cell(detail, u("QRDBTextEcole"), {number, 0, name, 2 * row}, u("Ecole"), rows, 8)
        ->setWordWrap(true);
    parts::heading(detail, u("QRLabelEl"), {number + name, 0, kind, row}, u("تلاميذ"), 8);
    parts::heading(detail, u("QRLabelGr"), {number + name, row, kind, row}, u("أفواج/مج"), 8);
    for (int y = 0; y < 8; ++y) {
        const qreal x = number + name + kind + 2 * cell * y;
        // The field names follow the column: y = 2 reads E2F, E2G and X2, while y = 7 reads the
        // totals ETF, ETG and XT. The groups value spans both cells, as it is not split by sex.
        const QString f = y < 7 ? u("E%1F").arg(y) : u("ETF");
        const QString g = y < 7 ? u("E%1G").arg(y) : u("ETG");
        const QString groups = y < 7 ? u("X%1").arg(y) : u("XT");
        parts::cell(detail, u("QRDBText") + f, {x, 0, cell, row}, f, rows, 8);
        parts::cell(detail, u("QRDBText") + g, {x + cell, 0, cell, row}, g, rows, 8);
        parts::cell(detail, u("QRDBText") + groups, {x, row, 2 * cell, row}, groups, rows, 8);
    }
    // The sums' line has no number.
    detail->beforePrint = [rows, n](bool &) {
        // Kind is 0 on a school's record. The test runs as the band is about to print, since the
        // same label serves the whole table.
        n->setVisible(rows->field(u("Kind")).asInteger() == 0);
    };
}

// A page of the primary schools alone (model 3, second page).
void buildSchoolsPage(Report &page, db::Query *rows)
{
    page.setTitle(u(title));
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(8, 8, 8, 8);
    page.setFont(parts::font(), 9);
    Band *head = page.addBand(BandType::Title, u("QRBand1"), 34 + 9 + 21);
    parts::ministryHeading(head);
    buildSchools(page, head, 34, rows);
    Band *sign = page.addBand(BandType::Summary, u("QRBand4"), 40);
    parts::closingBlock(sign, 124, 6);
}

// The information sheet: captions to fill by hand, yes/no choices after the questions.
void buildSheet(Report &page)
{
    page.setTitle(u("بطاقة المعلومات"));
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(10, 10, 10, 10);
    page.setFont(parts::font(), 11);
    Band *band = page.addBand(BandType::Title, u("QRBand1"), 270);
    parts::caption(band, u("QRLabelRep"), {0, 0, 190, 8},
                   u("الجمهـوريــة الجزائـريــة الديمقـراطيــة الشعـبيــة"), 14)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::caption(band, u("QRLabelMin"), {0, 9, 190, 8}, u("وزارة التـربيــة الـوطنيـــة"), 13)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    TData1 &d = *Data1;
    parts::caption(band, u("QRLabelDir"), {0, 19, 50, 7}, u("مديريــة التربيـة لولايـة"));
    parts::value(band, u("QRDBTextWil"), {50, 19, 60, 7}, u("Wilaya"), &d.Societe);
    parts::value(band, u("QRDBTextEts"), {0, 26, 140, 7}, u("Nom"), &d.Societe);

    struct Line
    {
        const char *caption;
        QList<const char *> choices;
        const char *second = nullptr; // a second caption on the same line
    };
    const QList<const char *> yesNo = {"نعم", "لا"};
    const QList<Line> pupil = {
        {"رقم التسجيل :", {}, "المستوى :"},
        {"القسم :", {}},
        {"اللقب :", {}, "Nom :"},
        {"الإسم :", {}, "PréNom :"},
        {"تاريخ الإزدياد :", {}, "مكان الإزدياد :"},
        {"الجنس :", {"أنثى", "ذكر"}},
        {"الجنسية :", {"جزائرية", "أجنبية"}},
        {"اللغة الأجنبية الأولى :", {"فرنسية", "إنجليزية"}},
        {"مريض :", yesNo, "نوع المرض :"},
        {"معوق :", yesNo, "نوع الإعاقة :"},
        {"نظام التمدرس :", {"خارجي", "ن.داخلي", "داخلي"}},
        {"المؤسسة السابقة :", {}},
    };
    const QList<Line> family = {
        {"إسم الأب :", {}, "مهنة الأب :"},
        {"رقم بطاقة التعريف :", {}},
        {"لقب و أسم الأم :", {}, "مهنة الأم :"},
        {"عدد الإخوة :", {"ذكور", "إناث"}, "الرتبة :"},
        {"عدد الإخوة المتمدرسين :", {"الأساسي", "الثانوي", "الجامعي"}},
        {"مستفيد من الضمان الإجتماعي :", yesNo, "رقم الضمان الإجتماعي"},
        {"إبن معلم :", yesNo, "الإطار :"},
        {"يعيش مع والديه :", yesNo},
        {"تحت كفالة :", {"أبيه", "أمه", "أحد أقاربه"}, "السبب :"},
        {"معوز :", yesNo, "الفئة :"},
        {"الولــي :", {}, "رقم بطاقة التعريف :"},
        {"العنوان :", {}},
        {"الهاتف :", {}},
        {"في حالة مرض مفاجئ هل يسمح للمؤسسة باتخاذ الإجراءات :", yesNo},
        {"هل يسمح للتلميذ بالمشاركة في التضاهرات الثقافية و الرياضية و الرحلات التي تنظمها "
         "المؤسسة :",
         yesNo},
        {"أعاد السنة :", yesNo},
        {"معفي من التربية البدنية :", yesNo},
    };
    qreal y = 38;
    int n = 0;
    // Writes a framed heading and its lines from y downwards and leaves y under them for the next
    // block. n runs on through both blocks to keep the element names distinct: the first heading
    // is QRLabelBlock0, the second QRLabelBlock31, after 12 captions, 13 choices and 6 second
    // captions.
    const auto block = [&](const char *heading, const QList<Line> &lines) {
        Label *h = parts::caption(band, QStringLiteral("QRLabelBlock%1").arg(n), {0, y, 190, 8},
                                  u(heading), 14);
        h->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        h->frame().setAll(true);
        y += 10;
        for (const Line &line : lines) {
            const QString caption = u(line.caption);
            const bool long_ = caption.size() > 40;
            // The longest question takes two lines.
            const int rows = caption.size() > 80 ? 2 : 1;
            const qreal w = long_ ? 150 : 55;
            Label *c = parts::caption(band, QStringLiteral("QRLabelC%1").arg(++n),
                                      {0, y, w, 7.0 * rows}, caption, 11);
            c->setWordWrap(true);
            qreal x = w + 2;
            for (const char *choice : line.choices) {
                parts::caption(band, QStringLiteral("QRLabelX%1").arg(++n), {x, y, 24, 7},
                               u("□ ") + u(choice), 11, false);
                x += 25;
            }
            // After three choices the second caption moves along.
            if (line.second) {
                // After two choices x is 57 + 2 * 25 = 107, so the second caption stands at 110,
                // in line with those of lines without choices; after three x is 132 and it moves
                // to 134.
                parts::caption(band, QStringLiteral("QRLabelS%1").arg(++n),
                               {std::max<qreal>(110, x + 2), y, 60, 7}, u(line.second), 11);
            }
            y += 7.3 * rows;
        }
        y += 3;
    };
    block("التلميــــذ", pupil);
    block("الأســــرة", family);
}

} // namespace

// The class declares the queries before the reports, so they are made first and destroyed last,
// and the pointers handed to the pages stay valid as long as the pages exist. Models 2 and 3 have
// separate queries for the same statements, so each moves through its own rows.
TSC_Etat001::TSC_Etat001()
    : Classes1(&Data1->Data)
    , Levels2(&Data1->Data)
    , Levels3(&Data1->Data)
    , Schools2(&Data1->Data)
    , Schools4(&Data1->Data)
    , QuickRep1(QStringLiteral("QuickRep1"))
    , QuickRep2(QStringLiteral("QuickRep2"))
    , QuickRep3(QStringLiteral("QuickRep3"))
    , QuickRep4(QStringLiteral("QuickRep4"))
    , QuickRep5(QStringLiteral("QuickRep5"))
    , Schools5(QStringLiteral("QuickRep5Schools"))
{
    // Passed to buildTable by address and read straight after as the y of the month line. One
    // variable serves three tables, so the month line has to be placed before the next table is
    // built.
    double extra = 0;
    // Model 1.
    Band *t1 = buildTable(QuickRep2, {u(title)},
                          classColumns() + regimeColumns() + triple("المعيدون", "RF", "RG", "RT"),
                          {}, &Classes1, {true, true, 10}, &extra);
    monthLine(t1, extra, u("Ms1"), u("an1"));
    // Model 2: the levels, then the primary schools.
    Band *t2 = buildTable(QuickRep5, {u(title)},
                          QList<Column>{{"", "المستوى", "Label", 34}} + regimeColumns(), {},
                          &Levels2, {false, false, 10}, &extra);
    monthLine(t2, extra, u("ms2"), u("an2"));
    buildSchoolsPage(Schools5, &Schools2);
    Model2.add(&QuickRep5);
    Model2.add(&Schools5);
    Model2.setTitle(u(title));
    // Model 3: the movement grid above the levels, then the primary schools on a page of its
    // own.
    Band *t3 = buildTable(QuickRep3, {u(title)},
                          QList<Column>{{"", "المستوى", "Label", 34}} + regimeColumns(), {},
                          &Levels3, {false, false, 10 + 8 * 7 + 4}, &extra);
    monthLine(t3, extra, u("ms3"), u("an3"));
    {
        // The grid starts below the 8 mm month line. Two heading rows and five value rows of 7 mm
        // take 49 mm and end at extra + 59, within the 10 + 56 + 4 = 70 asked of buildTable.
        const qreal top = extra + 10;
        const qreal label = 64;
        // (194 - 64) / 10 gives cells of 13 mm: nine for three regimes by girls, boys and total,
        // and a tenth, from 181 to 194, for the general total.
        const qreal cell = (width - label) / 10;
        parts::heading(t3, u("QRLabelSide"), {0, top, label, 14}, u("الخلاصة"), 10);
        const char *const groups[] = {"خارجي", "نصف داخلي", "داخلي"};
        for (int g = 0; g < 3; ++g) {
            parts::heading(t3, QStringLiteral("QRLabelRg%1").arg(g),
                           {label + 3 * cell * g, top, 3 * cell, 7}, u(groups[g]), 9);
            const char *const subs[] = {"إناث", "ذكور", "المجموع"};
            for (int k = 0; k < 3; ++k)
                parts::heading(t3, QStringLiteral("QRLabelRs%1%2").arg(g).arg(k),
                               {label + cell * (3 * g + k), top + 7, cell, 7}, u(subs[k]), 8);
        }
        parts::heading(t3, u("QRLabelAll1"), {label + 9 * cell, top, cell, 7}, u("المجموع"), 8);
        parts::heading(t3, u("QRLabelAll2"), {label + 9 * cell, top + 7, cell, 7}, u("العام"), 8);
        const char *const rows[] = {"التلاميذ الحاضرين في نهاية الشهر السابق",
                                    "الدخول خلال الشهر", "المجموع", "الخروج خلال الشهر",
                                    "التلاميذ الحاضرين في آخر الشهر"};
        for (int r = 0; r < 5; ++r) {
            const qreal y = top + 14 + 7 * r;
            parts::heading(t3, QStringLiteral("QRLabelRow%1").arg(r), {0, y, label, 7},
                           u(rows[r]), 8);
            for (int c = 0; c < 10; ++c) {
                // Names the value label by row letter and column number, from A1 to E10. setGrid
                // forms the same names, so the two loops have to change together.
                Label *value = parts::heading(t3, QStringLiteral("%1%2").arg(QChar('A' + r)).arg(c + 1),
                                              {label + cell * c, y, cell, 7}, QString(), 9);
                value->setFont(parts::font(), 9, false);
            }
        }
    }
    buildSchoolsPage(QuickRep4, &Schools4);
    QRCompositeReport1.add(&QuickRep3);
    QRCompositeReport1.add(&QuickRep4);
    QRCompositeReport1.setTitle(u(title));
    buildSheet(QuickRep1);
}

void TSC_Etat001::setMonth(const QString &name, int year)
{
    // The label names differ by model, also in their case, Ms1 against ms2 and ms3, and have to
    // match those given to monthLine. The schools pages and the information sheet are left out, as
    // no month line is placed on them.
    for (auto [page, month, an] : {std::tuple{&QuickRep2, "Ms1", "an1"},
                                   std::tuple{&QuickRep5, "ms2", "an2"},
                                   std::tuple{&QuickRep3, "ms3", "an3"}}) {
        page->setText(u(month), name);
        page->setText(u(an), QString::number(year));
    }
}

void TSC_Etat001::setGrid(const monthly::Grid &grid)
{
    // Rows 0 to 4 become A to E and columns 0 to 9 become 1 to 10, so grid[4][9] goes to E10. The
    // figures are written as given: the sums among them are not worked out here, and a zero prints
    // as 0.
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 10; ++c)
            QuickRep3.setText(QStringLiteral("%1%2").arg(QChar('A' + r)).arg(c + 1),
                              QString::number(grid[r][c]));
    }
}

void TSC_Etat001::open()
{
    // The pages were tied to these queries in the constructor, so opening them is what gives the
    // tables their rows; the information sheet uses none of them.
    TSC_Etat351::openQuery(Classes1, monthly::model1());
    TSC_Etat351::openQuery(Levels2, monthly::levels());
    TSC_Etat351::openQuery(Levels3, monthly::levels());
    TSC_Etat351::openQuery(Schools2, monthly::primarySchools());
    TSC_Etat351::openQuery(Schools4, monthly::primarySchools());
}
