/*
 * Lays out two reports over the same data: the subjects of Data1's matieres, and under each one
 * its teachers from Query200. The constructor builds both layouts and prints nothing, so Data1
 * must exist beforehand, and the rows those datasets hold at printing time decide what appears.
 * The service sheet is one wide grid: a running x passes over a first table of columns, a
 * hand-built service block and a second table, placing heading, row cell and footer cell at the
 * same position. The distribution uses fixed A4 positions instead.
 */
#include "structure/PR_Etat301.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "structure/ReportCells.h"

#include <QColor>

namespace {

// The literals are UTF-8, Arabic included; a null pointer gives an empty string.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// One column of the service sheet: its number on each paper, its heading, its field(s) and
// the sum of its page footer.
struct Column
{
    const char *numberA3;
    const char *numberA4;
    // A \n in the text breaks the heading into lines.
    const char *heading;
    const char *field;   // nullptr: empty
    const char *below;   // second field, under the first
    const char *sum;     // the footer's sum, or nullptr (an empty footer cell)
    qreal width;         // mm on A4
};

// The columns before the service block. Number 06 is absent from both tables because buildService
// draws that block by hand between them.
const Column columns[] = {
    {"01", "01", "المناصب", "Ncl", nullptr, nullptr, 9},
    {"02", "02", "الإسم   و   اللقب\nو  تاريخ    الإزدياد", "NomPrenom", "DateNet", nullptr, 32},
    {"03", "03", "الرتبة : مـبـرز، مـؤهــل، مـجــاز، أستـاذ تعليـم متوسـط، مـعـلــم\nأقصى درجة جامعية",
     "Maxdip", "cadre", nullptr, 27},
    {"04", "04", "الـصفــة: مرســم، متربـص، مـتعاقد\nالجـنـسية", "Position1", "natio", nullptr, 18},
    {"05", "05", "تاريخ التعيين بالمؤسسة", "Drecrut2", nullptr, nullptr, 17},
};

// The columns after the service block. buildService picks entries 1 to 5, 8 and 9 by position for
// the group captions, so inserting or moving an entry means changing those indexes too. From the
// fourth entry on, the A3 number runs one ahead of the A4 number.
const Column figures[] = {
    {"07", "07", "أقصـى خدمـة واجبـة (A)", "Maxdut", nullptr, "Maxdut", 11},
    {"08", "08", "عدد التلاميذ فوق (35)", "R_nombre", nullptr, "R_nombre", 11},
    {"09", "09", "التعليم الأساسي", nullptr, nullptr, nullptr, 11},
    {"11", "10", " صيانة عـتاد", nullptr, nullptr, nullptr, 11},
    {"12", "11", " أسباب أخرى", "R_autre", nullptr, "R_Autre", 11},
    {"13", "12", "مجموع التخفيضات", "total", nullptr, "total", 11},
    {"14", "13", "زيادة عدد التلاميذ أقل من (20) (C)", nullptr, nullptr, nullptr, 12},
    {"15", "14", "أقـصـى خـدمـة صـافيـة (A-B+C)", "Maxnet", nullptr, "maxnet", 13},
    {"16", "15", "ساعات غير مستعملة", "Hmoin", nullptr, "Hmoin", 11},
    {"17", "16", "ساعات إضافية", "Hplus", nullptr, "Hplus", 11},
    {"18", "17", "منصب نوعي", "postcal", nullptr, nullptr, 12},
};

// Millimetres on A4, scaled like Column::width; together the two make a block of 57 mm.
constexpr qreal serviceWidth = 44;
constexpr qreal timeWidth = 13;

} // namespace

// The paper choice reaches the service sheet alone; the distribution is A4 portrait either way.
TPR_Etat301::TPR_Etat301(bool a3)
    : QuickRep1(s("QuickRep1"))
    , QuickRep2(s("QuickRep2"))
{
    buildService(a3);
    buildDistribution();
}

void TPR_Etat301::buildService(bool a3)
{
    using namespace report;
    TData1 &d = *Data1;
    QuickRep1.setTitle(s("خدمة الأساتذة"));
    QuickRep1.setPaper(a3 ? Paper::A3 : Paper::A4, QPageLayout::Landscape);
    QuickRep1.setMargins(7, 7, 7, 7);
    QuickRep1.setFont(s("Traditional Arabic"), 10);
    // 283 mm is the A4 landscape width of 297 less two margins of 7, so the scale is 1 there. On
    // A3 the body is 406 mm wide and the widths grow by about 1.43.
    const qreal scale = QuickRep1.bodyRect().width() / 283.0;
    const qreal numberRow = 5 * scale;
    // Not scaled, unlike the widths and the number row: headings keep this height on both papers.
    const qreal headingHeight = 26;
    // The headings stand under the title line.
    const qreal top = 12;

    // Each subject starts a page; its name heads every page of its teachers.
    Band *subject = QuickRep1.addDetail(s("QRBand2"), 0, &d.matieres);
    // The band is 0 mm high and prints nothing itself; it masters the teachers' rows and carries
    // the page break. The subject's name is printed by the column header below.
    subject->setForceNewPage(true);
    // Has to equal top: the numbers are placed at titleHeight and the headings at top + numberRow,
    // so changing one alone makes the two rows overlap or drift apart.
    const qreal titleHeight = 12;
    Band *heads = QuickRep1.addBand(BandType::ColumnHeader, s("QRBand1"),
                                    titleHeight + numberRow + headingHeight);
    Label *title = cells::text(heads, s("QRLabelTitle"), {0, 0, 100 * scale, 10},
                               s("خدمة الأساتذة"), 16, true);
    title->setColor(QColor(0, 0, 128));
    // Bound to matieres explicitly, since this band is not a detail band of that dataset; it shows
    // the subject being printed.
    FieldText *name = heads->addField(s("QRDBTextNomAr"), {100 * scale, 0, 100 * scale, 10},
                                      s("NomAr"), &d.matieres);
    name->setFont(s("Traditional Arabic"), 16, true);
    name->setAlignment(Qt::AlignHCenter);
    // One row of 10 mm per teacher, used as two lines of 5 mm where a column has a second field.
    Band *rows = QuickRep1.addSubDetail(s("QRSubDetail1"), 10, subject, &d.Query200);
    Band *foot = QuickRep1.addBand(BandType::PageFooter, s("QRBand3"), 8);

    qreal x = 0;
    // Runs on through the second table, whose first column gets 5, so that numbered names such as
    // QRLabelH5 are not given twice.
    int n = 0;
    // Takes x and n by reference and so places the cell for the column the loop is on; it must be
    // called before they advance.
    const auto number = [&](const char *text, qreal w) {
        cells::heading(heads, s("QRLabelN%1").arg(n), {x, titleHeight, w, numberRow},
                       s(text), 8);
    };
    for (const Column &c : columns) {
        const qreal w = c.width * scale;
        number(a3 ? c.numberA3 : c.numberA4, w);
        cells::heading(heads, s("QRLabelH%1").arg(n), {x, top + numberRow, w, headingHeight},
                       s(c.heading), 8);
        QString field = s(c.field);
        // A4 prints the combined field over the full width. A3 replaces it with two fields of half
        // the width: 32 mm becomes about 46, so about 23 for each name. The birth date still goes
        // underneath, through the below step.
        if (a3 && field == QLatin1String("NomPrenom")) {
            // The A3 sheet: the surname and the first name.
            FieldText *nom = cells::field(rows, s("QRDBTextNom"), {x, 0, w / 2, 5}, s("Nom"));
            nom->frame().setAll(false);
            FieldText *prenom = cells::field(rows, s("QRDBTextPrenom"), {x + w / 2, 0, w / 2, 5},
                                             s("Prenom"));
            prenom->frame().setAll(false);
        } else {
            FieldText *top = cells::field(rows, s("QRDBText%1").arg(c.field), {x, 0, w, 5}, field);
            top->frame().setAll(false);
        }
        if (c.below) {
            FieldText *below = cells::field(rows, s("QRDBText%1").arg(c.below), {x, 5, w, 5},
                                            s(c.below));
            below->frame().setAll(false);
        }
        // A single outline for the cell. The fields inside have their frames turned off, otherwise
        // a line would cut between the two texts.
        rows->addShape(s("QRShapeC%1").arg(n), {x, 0, w, 10}, Shape::Kind::Rectangle);
        x += w;
        ++n;
    }
    // 6: the classes, pupils and sessions of the week (the service text), and its total.
    const qreal sw = serviceWidth * scale;
    const qreal tw = timeWidth * scale;
    cells::heading(heads, s("QRLabelServiceN"), {x, top, sw + tw, numberRow},
                   a3 ? s("6.1 - 6.6") : s("6.1 - 6.4"), 8);
    cells::heading(heads, s("QRLabelService"), {x, top + numberRow, sw + tw, 8},
                   s("الخدمة المؤداة أسبوعيا"), 8);
    const char *parts[] = {"الأقسام", "عدد التلاميذ", "عدد الحصص"};
    // The shares add up to 1, so after the loop px stands at x + sw, the left edge of the time
    // column. On A4 the parts are 17.6, 13.2 and 13.2 mm.
    const qreal partWidths[] = {sw * 0.4, sw * 0.3, sw * 0.3};
    // A separate position, because x must keep the left edge of the block: the service text and
    // the footer cells below still use it.
    qreal px = x;
    for (int p = 0; p < 3; ++p) {
        cells::heading(heads, s("QRLabelPart%1").arg(p),
                       {px, top + numberRow + 8, partWidths[p], a3 && p > 0 ? 10 : headingHeight - 8},
                       s(parts[p]), 8);
        // On A3 the pupils and sessions headings are split in two. Their 18 mm are shared out as
        // 10 for the caption and 8 for the pair of halves beneath; A4 gives the caption all 18.
        if (a3 && p > 0) {
            cells::heading(heads, s("QRLabelF1%1").arg(p),
                           {px, top + numberRow + 18, partWidths[p] / 2, headingHeight - 18}, s("ف1"), 8);
            cells::heading(heads, s("QRLabelF2%1").arg(p),
                           {px + partWidths[p] / 2, top + numberRow + 18, partWidths[p] / 2,
                            headingHeight - 18},
                           s("ف2+"), 8);
        }
        px += partWidths[p];
    }
    cells::heading(heads, s("QRLabelTime"), {px, top + numberRow + 8, tw, headingHeight - 8},
                   s("مجموع التوقيت"), 8);
    // One field spans the three parts, so the row has no dividing lines under their headings.
    FieldText *affect = rows->addField(s("QRDBTextAffect"), {x, 0, sw, 10}, s("Affect"));
    affect->setFont(s("Traditional Arabic"), 8);
    affect->setWordWrap(true);
    affect->setAutoStretch(true);
    affect->setDirection(Qt::LeftToRight);
    // The lines of the service text end with a bare carriage return.
    affect->onPrint = [](QString &text) {
        // Expects bare returns: a return followed by a line feed would become two breaks.
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // Trailing breaks would print as blank lines at the foot of the cell. A text "a", return,
        // "b", return comes out as two lines, and one made of returns alone comes out empty.
        while (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
    };
    affect->frame().setAll(true);
    // On A3 the hours take the full 10 mm of the row; on A4 they take the upper half and leave the
    // lower one to the pupil count.
    FieldText *realise = cells::field(rows, s("QRDBTextRealise"), {px, 0, tw, a3 ? 10.0 : 5.0},
                                      s("Realise"));
    realise->setMask(a3 ? s("00.00 سا") : s("00 سا"));
    if (!a3) {
        FieldText *pupils = cells::field(rows, s("QRDBTextEleve"), {px, 5, tw, 5}, s("Eleve"));
        pupils->frame().setAll(false);
        realise->frame().setAll(false);
        // Outlines hours and pupils together, which is why both fields have just lost their own
        // frames.
        rows->addShape(s("QRShapeTime"), {px, 0, tw, 10}, Shape::Kind::Rectangle);
    }
    // Its width is x, the sum of the five first columns: 103 mm on A4.
    Label *caption = cells::heading(foot, s("QRLabelSum"), {0, 0, x, 8},
                                    s("المجمـــــــــــــــــــوع"), 11);
    caption->setAlignment(Qt::AlignCenter);
    // No total exists for the service text; the blank cell keeps the footer grid closed.
    cells::heading(foot, s("QRLabelSumService"), {x, 0, sw, 8}, {}, 8);
    Expression *sumRealise = cells::expression(foot, s("QRExprRealise"), {px, 0, tw, 8},
                                               s("SUM(Query200.Realise)"));
    sumRealise->setMask(s("00"));
    // The total starts again with every page and is fed by the teachers' rows. As each subject
    // opens a page, no total mixes two subjects; a subject that runs over several pages gets a
    // partial total on each.
    sumRealise->setReset(Expression::Reset::Page);
    sumRealise->setMaster(rows);
    // Past the whole service block: 103 + 57 = 160 mm on A4.
    x = px + tw;

    // 7 to 18: the service due, its reductions and the difference.
    const qreal differenceTop = top + numberRow;
    // Zero stands for "not met yet" here and in firstReduction. That works because x is already
    // well past zero when the loop starts.
    qreal firstDifference = 0;
    qreal firstReduction = 0;
    qreal reductionWidth = 0;
    int index = 0;
    for (const Column &c : figures) {
        const qreal w = c.width * scale;
        number(a3 ? c.numberA3 : c.numberA4, w);
        // 08 to 12 stand under the adjustment of the service due, 15 and 16 under the
        // difference.
        const bool reduction = index >= 1 && index <= 5;
        // True for the reductions as well, despite its name: it marks the columns whose heading
        // gives up its top 8 mm to a group caption. On A4 such a heading starts at 25 mm and is 18
        // high, others start at 17 and are 26 high, so both end at 43.
        const bool difference = reduction || index == 8 || index == 9;
        if ((index == 8 || index == 9) && firstDifference == 0)
            firstDifference = x;
        if (reduction) {
            if (firstReduction == 0)
                firstReduction = x;
            // Adds up to the width of the group caption: five columns of 11 mm make 55 on A4.
            reductionWidth += w;
        }
        ++index;
        cells::heading(heads, s("QRLabelH%1").arg(n),
                       {x, difference ? differenceTop + 8 : differenceTop, w,
                        difference ? headingHeight - 8 : headingHeight},
                       s(c.heading), 8);
        // A column without a field still gets its outline, which leaves a box to fill in by hand
        // and keeps the grid whole.
        if (c.field)
            cells::field(rows, s("QRDBText%1").arg(c.field), {x, 0, w, 10}, s(c.field));
        else
            rows->addShape(s("QRShapeC%1").arg(n), {x, 0, w, 10}, Shape::Kind::Rectangle);
        if (c.sum) {
            // The entry's sum name completes the expression, for example SUM(Query200.Maxdut), and
            // also names the element.
            Expression *sum = cells::expression(foot, s("QRExpr%1").arg(c.sum), {x, 0, w, 8},
                                                s("SUM(Query200.%1)").arg(s(c.sum)));
            sum->setReset(Expression::Reset::Page);
            sum->setMaster(rows);
        } else {
            cells::heading(foot, s("QRLabelEmpty%1").arg(n), {x, 0, w, 8}, {}, 8);
        }
        x += w;
        ++n;
    }
    // The group captions come after the loop because their left edges and the reductions' width
    // are known only then.
    cells::heading(heads, s("QRLabelReductions"),
                   {firstReduction, top + numberRow, reductionWidth, 8},
                   s("تعديـل الخـدمة الـواجبـة  تخفيـض (B) "), 8);
    // This width is read from entries 8 and 9 by position, not collected in the loop: 22 mm on A4.
    cells::heading(heads, s("QRLabelDifference"),
                   {firstDifference, top + numberRow, (figures[8].width + figures[9].width) * scale, 8},
                   s("الفـــرق"), 8);
}

// Positions are plain millimetres across 196 mm, with no scale, because this report has a single
// paper size. Header and footer read the school's own record, the body reads the subjects and
// their teachers.
void TPR_Etat301::buildDistribution()
{
    using namespace report;
    TData1 &d = *Data1;
    QuickRep2.setTitle(s("التوزيع التربوي"));
    QuickRep2.setPaper(Paper::A4, QPageLayout::Portrait);
    QuickRep2.setMargins(8, 7, 7, 7);
    QuickRep2.setFont(s("Traditional Arabic"), 11);
    db::Dataset *societe = &d.Societe;

    Band *header = QuickRep2.addBand(BandType::PageHeader, s("QRBand1"), 40);
    Label *state = cells::text(header, s("QRLabel1"), {0, 0, 196, 7},
                               s("الجمهـوريــة الجزائـريــة الديمقـراطيــة الشعـبيــة"), 13,
                               true, Qt::AlignHCenter);
    Q_UNUSED(state);
    cells::text(header, s("QRLabel2"), {0, 9, 42, 6}, s("مديريـــــة التربيـــــة "), 11);
    cells::text(header, s("QRLabel3"), {42, 9, 15, 6}, s("ولايــة"), 11);
    FieldText *wilaya = header->addField(s("QRDBTextWilaya"), {57, 9, 50, 6}, s("Wilaya"), societe);
    wilaya->setFont(s("Traditional Arabic"), 11, true);
    FieldText *school = header->addField(s("QRDBTextNom"), {116, 9, 80, 6}, s("Nom"), societe);
    school->setFont(s("Traditional Arabic"), 11, true);
    school->setAlignment(Qt::AlignHCenter);
    Label *title = cells::text(header, s("QRLabelTitle"), {0, 17, 196, 11},
                               s("التوزيـــع التربــوي"), 20, true, Qt::AlignHCenter);
    title->setColor(QColor(0, 0, 128));
    cells::text(header, s("QRLabelYearCaption"), {0, 30, 34, 6}, s("السنة الدراسية :"), 11);
    // Put together while the report is being built, unlike the bound fields around it, so Societe
    // must already be on its record. Years 2023 and 2024 give 2023/2024.
    cells::text(header, s("QRLabelYear"), {34, 30, 40, 6},
                d.Societe.field(s("Ann1")).asString() + s("/")
                    + d.Societe.field(s("Ann2")).asString(),
                11);

    // Here the subject band prints the name itself and so has a height, whereas the service sheet
    // leaves that to its column header.
    Band *subject = QuickRep2.addDetail(s("QRBand2"), 10, &d.matieres);
    subject->setForceNewPage(true);
    FieldText *name = subject->addField(s("QRDBTextNomAr"), {0, 1, 196, 8}, s("NomAr"));
    name->setFont(s("Traditional Arabic"), 15, true);
    name->setAlignment(Qt::AlignHCenter);

    struct Col
    {
        const char *heading;
        const char *field;
        qreal width;
    };
    // The widths add up to 196 mm, the width of the title lines above.
    const Col cols[] = {{"الإسم و اللقب", "NomPrenom", 42}, {"تاريخ الإزدياد", "DateNet", 20},
                        {"الوظعية", "position1", 20},       {"تاريخ التعيين", "Drecrut", 20},
                        {"التكليف", "affect2", 56},         {"التلاميذ", "Eleve", 19},
                        {"سا.منجزة", "Realise", 19}};
    Band *teachers = QuickRep2.addSubDetail(s("QRSubDetail1"), 7, subject, &d.Query200);
    // A subject nobody teaches still shows its column titles.
    teachers->setPrintIfEmpty(true);
    // The column titles belong to the teachers' band, not to the page, so they come after the
    // subject's name.
    Band *heads = teachers->header(8);
    qreal x = 0;
    int i = 0;
    for (const Col &c : cols) {
        cells::heading(heads, s("QRLabelH%1").arg(i), {x, 0, c.width, 8}, s(c.heading), 9);
        FieldText *cell = cells::field(teachers, s("QRDBText%1").arg(i), {x, 0, c.width, 7},
                                       s(c.field));
        // Compared as QLatin1String because == between two char pointers would compare addresses,
        // not text.
        if (QLatin1String(c.field) == QLatin1String("Realise"))
            cell->setMask(s("00"));
        // The assignments are the one column allowed to wrap and stretch; the other cells stay at
        // 7 mm.
        if (QLatin1String(c.field) == QLatin1String("affect2")) {
            cell->setWordWrap(true);
            cell->setAutoStretch(true);
        }
        x += c.width;
        ++i;
    }

    Band *footer = QuickRep2.addBand(BandType::PageFooter, s("QRBand3"), 22);
    SystemData *page = footer->addSystemData(s("QRSysData1"), {0, 2, 30, 6},
                                             SystemData::Kind::PageNumber);
    page->setPrefix(s("صفحة : "));
    page->setFont(s("Traditional Arabic"), 10);
    FieldText *commune = footer->addField(s("QRDBTextCommune"), {116, 2, 35, 6}, s("Commune"),
                                          societe);
    commune->setFont(s("Traditional Arabic"), 11, true);
    cells::text(footer, s("QRLabelAt"), {151, 2, 11, 6}, s("في :"), 11);
    // The printed date is the DateImp value held in IMP, not the system clock.
    FieldText *date = footer->addField(s("QRDBTextDateImp"), {162, 2, 30, 6}, s("DateImp"),
                                       &d.IMP);
    date->setFont(s("Traditional Arabic"), 11, true);
    cells::text(footer, s("QRLabelHead"), {116, 9, 80, 6}, s("مدير المؤسسة"), 11, true,
                Qt::AlignHCenter);
    FieldText *director = footer->addField(s("QRDBTextDirect"), {116, 15, 80, 6}, s("Direct"),
                                           societe);
    director->setFont(s("Traditional Arabic"), 11, true);
    director->setAlignment(Qt::AlignHCenter);
}
