/*
 * Lays out the school's registers and the list of pupils present, on bands whose text comes from
 * two prepared queries. A query must go through its set-up function before the layout that uses
 * it, because the columns name calculated fields which that step adds and fills for each row. The
 * layouts share one table builder and one running total. Widths are millimetres of paper less the
 * 8 margin on both sides: 404 for A3 landscape, 281 for A4 landscape and 194 for A4 portrait.
 * Totals and the closing line are filled in by hooks while the pages print, so the queries and
 * bands must live until then.
 */
#include "pupils/RegisterPages.h"

#include "data/Data1.h"
#include "data/PupilRules.h"
#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ReportParts.h"

#include <memory>

namespace pupils::registers {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;

// One table column: its heading, the query field shown under it, and its width before scaling. In
// each table here the widths add up to the printable width.
struct Column
{
    const char *caption;
    const char *field;
    qreal width;
};

// A level above 6 is written with ".أ." in place of ".م.".
QString classLabel(int level, int classNumber)
{
    // Level 4, class 2 gives 4, ".م." and 2; level 7, class 1 gives 7, ".أ." and 1.
    return QString::number(level) + (level > 6 ? u(".أ.") : u(".م.")) + QString::number(classNumber);
}

// Fills the fields declared by addCommonColumns, so it may run only on a query that has them.
// DateNess must be set before Naissance, which reads it back to join it with the place of birth.
void commonColumns(db::Dataset &q)
{
    TData1 &d = *Data1;
    const int level = int(q.field(u("Niv")).asInteger());
    q.field(u("Class")).setValue(classLabel(level, int(q.field(u("NumClass")).asInteger())));
    const db::Field &ness = q.field(u("Ness"));
    const db::Field &year = q.field(u("AnnNess"));
    // A missing birth year is passed as no value rather than as 0, so that the two cases stay
    // distinct for birthDateText.
    q.field(u("DateNess")).setValue(data::birthDateText(
        ness.asString(), q.field(u("DtNess")).asDate(),
        year.isNull() ? std::nullopt : std::optional<int>(int(year.asInteger()))));
    // With the Status table closed no lookup is tried and the column is left null.
    q.field(u("NomSys")).setValue(
        d.Status.isActive() ? d.Status.lookup(u("Num"), {q.field(u("Sys")).value()}, u("Label"))
                            : QVariant());
    q.field(u("NomPrenom")).setValue(q.field(u("Nom")).asString() + u("  ")
                                     + q.field(u("Prenom")).asString());
    q.field(u("Naissance")).setValue(q.field(u("DateNess")).asString() + u("  ")
                                     + q.field(u("LieuNess")).asString());
}

void addCommonColumns(db::Query &q)
{
    for (const char *name : {"Class", "DateNess", "NomSys", "NomPrenom"})
        q.addCalculatedField(u(name), db::FieldType::Alpha, 100);
    // Wider than the others because it holds DateNess, itself up to 100, together with the place
    // of birth.
    q.addCalculatedField(u("Naissance"), db::FieldType::Alpha, 200);
}

void setUp(Report &page, const char *title, Paper paper, QPageLayout::Orientation orientation)
{
    page.setTitle(u(title));
    page.setPaper(paper, orientation);
    page.setMargins(8, 8, 8, 8);
    page.setFont(parts::font(), 11);
}

// Headings and one line per row; returns the detail band.
Band *table(Report &page, Band *head, db::Dataset *rows, const QList<Column> &columns,
            qreal scale)
{
    Band *detail = page.addDetail(u("QRBand3"), 7, rows);
    // Columns are placed from the left edge in list order, so the first one in the list is the
    // leftmost on paper.
    qreal x = 0;
    int n = 1;
    for (const Column &c : columns) {
        const qreal w = c.width * scale;
        // Headings take the bottom 10 of the band: in a band 24 high they start at 14, clear of a
        // title that ends at 10. The band must therefore be tall enough for its title and this
        // strip.
        parts::heading(head, QStringLiteral("QRLabelH%1").arg(n), {x, head->height() - 10, w, 10},
                       u(c.caption), 10);
        FieldText *f = parts::cell(detail, QStringLiteral("QRDBText%1").arg(n), {x, 0, w, 7},
                                   u(c.field), rows, 9);
        // Long names, addresses and remarks wrap within their column instead of running on in one
        // line.
        f->setWordWrap(true);
        x += w;
        ++n;
    }
    return detail;
}

// "المجموع :" with the lines printed so far, "/" and all the lines.
Label *totalLine(Band *band, db::Dataset *rows, Band *detail, qreal y)
{
    parts::caption(band, u("QRLabelTot"), {0, y, 22, 7}, u("المجموع :"));
    Label *count = parts::caption(band, u("QRLabelCount"), {22, y, 30, 7}, {}, 11, false);
    // The text is set just before the band prints, when the detail band's record number is that of
    // the last line printed. With 30 of 120 lines out it reads "30 / 120". The hook keeps plain
    // pointers, and it takes the band's beforePrint, so another hook set on that band would
    // replace it.
    band->beforePrint = [count, rows, detail](bool &) {
        count->setText(QString::number(detail->recordNumber()) + u(" / ")
                       + QString::number(rows->recordCount()));
    };
    return count;
}

} // namespace

// The calculated fields are added before the handler that writes to them is installed. NomResp and
// OBS exist in this query alone, so the tables showing them need it and not the departure query.
void setUpPresentQuery(db::Query &octobre)
{
    octobre.setName(u("Octobre"));
    octobre.field(u("DateEntree")).displayFormat = u("yyyy/mm/dd");
    addCommonColumns(octobre);
    octobre.addCalculatedField(u("NomResp"), db::FieldType::Alpha, 100);
    octobre.addCalculatedField(u("OBS"), db::FieldType::Alpha, 120);
    octobre.onCalcFields = [](db::Dataset &q) {
        commonColumns(q);
        const qint64 exit = q.field(u("NumSortie")).asInteger();
        // Only a pupil with a departure number gets a remark, made of that number and the
        // departure date; for the others OBS is not written.
        if (exit > 0) {
            q.field(u("OBS")).setValue(u("خروج رقم :  ") + QString::number(exit)
                                       + u("  بتاريخ :  ")
                                       + q.field(u("DateSortie")).asDate().toString(u("yyyy/MM/dd")));
        }
        const QString resp = q.field(u("Resp")).asString();
        const QString pere = q.field(u("Pere")).asString();
        // A guardian whose name equals the father's is taken to be the father, and the pupil's
        // family name is put before it. Any other guardian is printed as stored. Two empty names
        // are equal too, which leaves the family name by itself.
        q.field(u("NomResp")).setValue(resp == pere
                                           ? q.field(u("Nom")).asString() + u("  ") + pere
                                           : resp);
    };
}

// Departure number, date and remark come straight from the row here, so the common columns are
// enough.
void setUpDepartureQuery(db::Query &regSortie)
{
    regSortie.setName(u("RegSortie"));
    regSortie.field(u("DateSortie")).displayFormat = u("yyyy/mm/dd");
    addCommonColumns(regSortie);
    regSortie.onCalcFields = [](db::Dataset &q) { commonColumns(q); };
}

void layOutEntryRegister(Report &page, db::Query &octobre)
{
    setUp(page, "سجل الدخول", Paper::A3, QPageLayout::Landscape);
    Band *head = page.addBand(BandType::PageHeader, u("QRBand1"), 24);
    Label *title = parts::caption(head, u("QRLabel1"), {0, 0, 404, 10}, u("سجل الدخول"), 18);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The nine widths add up to 404, the full A3 landscape width, hence the scale of 1. Widening
    // one column means narrowing another.
    Band *detail = table(page, head, &octobre,
                         {{"تاريخ الدخول", "DateEntree", 28},
                          {"القسم", "Class", 22},
                          {"النوعية", "NomSys", 25},
                          {"لقب و إسم التلميذ", "NomPrenom", 70},
                          {"رقم الترتيب", "Ordre", 22},
                          {"عنوان الأولياء", "Adresse", 75},
                          {"تاريخ و مكان الإزدياد", "Naissance", 60},
                          {"إسم و لقب الوكيل", "NomResp", 52},
                          {"ملاحظات", "OBS", 50}},
                         1);
    Band *sign = page.addBand(BandType::Summary, u("QRBand4"), 45);
    // The summary band follows the last row, so here the total appears once, at the end of the
    // register.
    totalLine(sign, &octobre, detail, 2);
    parts::closingBlock(sign, 300, 10);
}

void layOutExitRegister(Report &page, db::Query &regSortie)
{
    setUp(page, "سجل الخروج", Paper::A4, QPageLayout::Portrait);
    Band *head = page.addBand(BandType::PageHeader, u("QRBand1"), 24);
    Label *title = parts::caption(head, u("QRLabel1"), {0, 0, 194, 10}, u("سجل الخروج"), 18);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The seven widths add up to 194, which is 210 less the two margins of 8.
    Band *detail = table(page, head, &regSortie,
                         {{"تاريخ الخروج", "DateSortie", 24},
                          {"النوعية", "NomSys", 20},
                          {"القسم", "Class", 18},
                          {"لقب و إسم التلميذ", "NomPrenom", 50},
                          {"ملاحظات و سبب الخروج", "Obssortie", 46},
                          {"رقم الخروج", "NumSortie", 18},
                          {"ر التسجيل", "Ordre", 18}},
                         1);
    Band *sign = page.addBand(BandType::Summary, u("QRBand4"), 45);
    totalLine(sign, &regSortie, detail, 2);
    parts::closingBlock(sign, 110, 10);
}

void layOutCover(Report &page, Paper paper)
{
    setUp(page, "قائمة التلاميذ الحاضرين في واحد أكتوبر", paper, QPageLayout::Landscape);
    const qreal width = paper == Paper::A3 ? 404 : 281;
    // Heights, offsets and letter sizes grow by 1.4, close to the ratio of the widths, 404 / 281
    // or about 1.44.
    const qreal scale = paper == Paper::A3 ? 1.4 : 1;
    TData1 &d = *Data1;
    Band *band = page.addBand(BandType::Title, u("QRBand1"), 150 * scale);
    parts::ministryHeading(band, 4);
    Label *title = parts::caption(band, u("QRLabel1"), {0, 60 * scale, width, 16},
                                  u("قائمة التلاميذ الحاضرين في واحد أكتوبر"), 28 * scale);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The year's caption and the year, their boxes grown with their letters on A3.
    const qreal box = 50 * scale;
    Label *year = parts::caption(band, u("QRLabel2"), {width / 2 - 10, 90 * scale, box, 10 * scale},
                                 u("السنة الدراسية"), 18 * scale);
    year->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The box for the year ends exactly where its caption begins, at width / 2 - 10, so the pair
    // reads from right to left without a gap. Both boxes use the same width and must change
    // together.
    FieldText *annee = parts::value(band, u("QRDBText1"),
                                    {width / 2 - 10 - box, 90 * scale, box, 10 * scale},
                                    u("annee"), &d.Societe, 18 * scale);
    annee->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

void layOutPresentList(Report &page, db::Query &octobre, Paper paper)
{
    const bool a3 = paper == Paper::A3;
    setUp(page, "قائمة التلاميذ الحاضرين في واحد أكتوبر", paper, QPageLayout::Landscape);
    const qreal width = a3 ? 404 : 281;
    TData1 &d = *Data1;
    Band *head = page.addBand(BandType::PageHeader, u("QRBand1"), 48);
    parts::ministryHeading(head);
    Label *title = parts::caption(head, u("QRLabel1"), {width / 2 - 80, 28, 120, 9},
                                  u("قائمة التلاميذ الحاضرين في واحد أكتوبر"), 15);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::value(head, u("QRDBTextAnn"), {width / 2 + 42, 28, 20, 9}, u("Ann1"), &d.Societe, 15);
    // The widths add up to 281, the A4 width, and the factor stretches them to the paper: 1 on A4
    // and about 1.44 on A3, where a column of 50 becomes about 72.
    Band *detail = table(page, head, &octobre,
                         {{a3 ? "رقم التسجيل" : "ر.التسجيل", "Ordre", 18},
                          {"القسم", "Class", 16},
                          {"النوعية", "NomSys", 18},
                          {"لقب و إسم التلميذ", "NomPrenom", 47},
                          {"تاريخ و مكان الإزدياد", "Naissance", 50},
                          {"الجنسية", "Natio", 18},
                          {"إسم الولي", "NomResp", 38},
                          {"مهنة الولي", "FoncPere", 30},
                          {"العنوان", "Adresse", 46}},
                         width / 281);

    // On A4 the footer holds both the running total and the closing block, so it is 50 high on
    // every page. On A3 it holds the total alone, and the block goes into a summary band at the
    // end.
    Band *foot = page.addBand(BandType::PageFooter, u("QRBand5"), a3 ? 10 : 50);
    totalLine(foot, &octobre, detail, 1);
    Band *closing = foot;
    if (a3)
        closing = page.addBand(BandType::Summary, u("QRBand6"), 46);
    // Created empty, because the last pupil is not known until the last row is printed.
    Label *last = parts::caption(closing, u("QRLabelLast"), {0, a3 ? 2 : 9, width, 7}, {}, 11,
                                 false);
    parts::closingBlock(closing, width - 90, a3 ? 10 : 17);
    // On A4 the closing band is the footer, which also contains the running total. Those two
    // labels are left out by name so that they stay visible on every page while the rest is
    // hidden. The list has to be gathered after the closing block has been added.
    QList<Element *> closingElements;
    for (Element *e : closing->elements()) {
        if (e->name() != u("QRLabelTot") && e->name() != u("QRLabelCount"))
            closingElements.append(e);
    }
    // The closing line names the last pupil listed; on A4 the block shows on the last page only.
    detail->beforePrint = [&octobre, detail, last, closingElements, a3](bool &) {
        // Rows print before the footer of their page, so the state set by a page's last row is the
        // one its footer shows. With 95 pupils, rows 1 to 94 hide the block and row 95 reveals it
        // in time for the final footer.
        const bool isLast = detail->recordNumber() >= octobre.recordCount();
        if (isLast) {
            // The query stands on the last row at this moment, so its fields can be read directly.
            last->setText(u("أوقفت قائمة التلاميذ الحاضرين في أول أكنوبر عند التلميذ(ة) : ")
                          + octobre.field(u("Nom")).asString() + u("  ")
                          + octobre.field(u("Prenom")).asString() + u("  من قسم :  ")
                          + octobre.field(u("Class")).asString()
                          + u("  و الحامل لرقم التسجيل :  ")
                          + octobre.field(u("Ordre")).asString());
        }
        // On A3 the block sits in the summary band, which prints once, and needs no hiding.
        if (!a3) {
            for (Element *e : closingElements)
                e->setVisible(isLast);
        }
    };
}

} // namespace pupils::registers
