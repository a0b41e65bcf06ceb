/*
 * Lays out the four landscape pages of the minutes of the fourth-year teachers' meeting: a cover,
 * the list of pupils, a table of statistics and an attendance sheet. The constructor builds them
 * all and prepares the query that pairs the meeting's members for the attendance sheet. Texts
 * bound to fields take their content from the datasets, while the statistics cells are created
 * blank and get their figures from fillStatistics, which finds them by name. blankDecisions can
 * then hide the decisions in the pupil list.
 */
#include "orientation/SC_Etat091.h"

#include "data/Data1.h"
#include "data/StaffRules.h"
#include "orientation/MinutesFigures.h"
#include "platform/db/Quiet.h"
#include "platform/db/Field.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ReportParts.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;

// A4 landscape inside 10 mm margins.
constexpr qreal width = 277;

Label *centred(Band *band, const QString &name, const QRectF &at, const QString &text,
               qreal size = 14)
{
    Label *l = parts::caption(band, name, at, text, size);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return l;
}

// A4 landscape is 297 mm wide, and less the two side margins that gives the 277 of width; a change
// to the margins here has to be carried over to that constant.
void landscape(Report &page, const char *title)
{
    page.setTitle(u(title));
    page.setPaper(Paper::A4, QPageLayout::Landscape);
    page.setMargins(10, 10, 10, 10);
    page.setFont(parts::font(), 11);
}

// The heading of pages 1 and 3: republic, ministry, directorate, school, commune, title, year.
qreal heading(Band *band, const char *title)
{
    TData1 &d = *Data1;
    parts::republic(band, width, 0);
    parts::caption(band, u("QRLabelM"), {0, 9, 80, 7}, u("وزارة التربية الوطنية"));
    parts::caption(band, u("QRLabelW"), {0, 16, 40, 7}, u("مديريـــة التربيـــة"));
    parts::value(band, u("QRDBTextW"), {40, 16, 60, 7}, u("Wilaya"), &d.Societe);
    parts::value(band, u("QRDBTextN"), {0, 23, 120, 7}, u("Nom"), &d.Societe);
    parts::value(band, u("QRDBTextC"), {0, 30, 120, 7}, u("Commune"), &d.Societe);
    centred(band, u("QRLabelT"), {0, 42, width, 10}, u(title), 18);
    parts::caption(band, u("QRLabelY"), {width / 2 - 40, 53, 40, 8}, u("السنة الدراسية : "));
    parts::value(band, u("QRDBTextY"), {width / 2, 53, 40, 8}, u("annee"), &d.Societe);
    // The year row ends at 53 + 8 = 61, so 62 is free in the band; buildStatistics puts its table
    // title there.
    return 62;
}

// "السنة الدراسية :" Ann1 "-" Ann2 at x, y.
void schoolYear(Band *band, qreal x, qreal y)
{
    // The four pieces stand side by side and take 36 + 14 + 4 + 14 = 68 mm, so the callers' x of
    // width - 70 just holds them.
    TData1 &d = *Data1;
    parts::caption(band, u("QRLabelYear"), {x, y, 36, 7}, u("السنة الدراسية :"));
    parts::value(band, u("QRDBTextAnn1"), {x + 36, y, 14, 7}, u("Ann1"), &d.Societe);
    parts::caption(band, u("QRLabelDash"), {x + 50, y, 4, 7}, u("-"), 12, false);
    parts::value(band, u("QRDBTextAnn2"), {x + 54, y, 14, 7}, u("Ann2"), &d.Societe);
}

// Statistics rows top to bottom: the grid row each shows and its caption.
struct StatRow
{
    int row;
    const char *caption;
};
// The row number is the grid's and not the printed place: row 10, the pupils present, prints
// second. Rows 1 to 3 and 4 to 6 have the same captions and are told apart by the group headings
// beside them.
const StatRow statRows[] = {{0, "عدد التلاميذ المسجلين"},
                            {10, "عدد التلاميذ الحاضرين"},
                            {1, "ج.م. آداب"},
                            {2, "ج.م.ع.تك"},
                            {3, "المجموع"},
                            {4, "ج.م. آداب"},
                            {5, "ج.م.ع.تك"},
                            {6, "المجموع"},
                            {7, "المجموع العام للمقبولين (1)"},
                            {8, "المقترحون لإعادة السنة (2)"},
                            {9, "الموجهين للتعليم و التكوين المهني"}};

// The names tie the two halves of the statistics together: buildStatistics gives a cell its name,
// say C7, and fillStatistics finds it by the same one.
QString cellName(char column, int row)
{
    return QString(QLatin1Char(column)) + QString::number(row);
}

} // namespace

// Data1 must exist here, as the query and the bound fields take their addresses from it. The query
// is named and given its calculated fields before buildAttendance, which uses its name and binds
// cells to Nom1 or Poste2.
TSC_Etat091::TSC_Etat091()
    : Members(&Data1->Data)
    , QuickRep1(QStringLiteral("QuickRep1"))
    , QuickRep2(QStringLiteral("QuickRep2"))
    , QuickRep3(QStringLiteral("QuickRep3"))
    , QuickRep4(QStringLiteral("QuickRep4"))
{
    Members.setName(u("PvAdmiss"));
    // One row of PvAdmiss holds two members, Mat1 and Mat2, each joined to a staff record and its
    // subject. The joins are left ones, so a row with a single member is kept, with blanks for the
    // other. The names are aliased Nom1a and Nom2a because Nom1 and Nom2 are taken by calculated
    // fields.
    Members.setSql(u("SELECT P.N, P.Mat1, P.Mat2,"
                     " S1.Nom AS Nom1a, S1.Prenom AS Prenom1a, S1.Cadre AS Fonc1,"
                     " M1.NomAr AS NomMatiere1,"
                     " S2.Nom AS Nom2a, S2.Prenom AS Prenom2a, S2.Cadre AS Fonc2,"
                     " M2.NomAr AS NomMatiere2"
                     " FROM PvAdmiss P"
                     " LEFT JOIN personns S1 ON S1.Mat = P.Mat1"
                     " LEFT JOIN Matieres M1 ON M1.NumMat = S1.Nummat"
                     " LEFT JOIN personns S2 ON S2.Mat = P.Mat2"
                     " LEFT JOIN Matieres M2 ON M2.NumMat = S2.Nummat"
                     " ORDER BY P.N"));
    for (const char *name : {"Nom1", "Nom2", "Poste1", "Poste2"})
        Members.addCalculatedField(u(name), db::FieldType::Alpha, 80);
    Members.onCalcFields = [](db::Dataset &m) {
        for (const char *k : {"1", "2"}) {
            const QString n = QString::fromLatin1(k);
            const QString nom = m.field(u("Nom") + n + u("a")).asString();
            const QString prenom = m.field(u("Prenom") + n + u("a")).asString();
            m.field(u("Nom") + n).setValue(data::staffName(nom, prenom, u(" ")));
            const QString fonc = m.field(u("Fonc") + n).asString();
            const QString subject = m.field(u("NomMatiere") + n).asString();
            // With neither post nor subject the field is left empty, not filled with the two
            // separating spaces.
            m.field(u("Poste") + n)
                .setValue(fonc.isEmpty() && subject.isEmpty() ? QString()
                                                               : fonc + u("  ") + subject);
        }
    };
    buildCover();
    buildPupils();
    buildStatistics();
    buildAttendance();
}

TSC_Etat091::~TSC_Etat091()
{
    db::runQuietly([&] {
        Members.close();
    });
}

void TSC_Etat091::buildCover()
{
    Report &page = QuickRep1;
    landscape(page, "محضر اجتماع أساتذة السنة الرابعة متوسط");
    Band *band = page.addBand(BandType::Title, u("QRBand1"), 120);
    heading(band, "محضر اجتماع أساتذة السنة الرابعة متوسط");
}

void TSC_Etat091::buildPupils()
{
    TData1 &d = *Data1;
    Report &page = QuickRep2;
    landscape(page, "محضر إجتماع أساتذة السنة الرابعة متوسط");
    page.setPrintIfEmpty(false);
    page.setDataset(u("NootesOr"), &d.NootesOr);

    Band *title = page.addBand(BandType::Title, u("QRBand1"), 24);
    parts::caption(title, u("QRLabel1"), {0, 0, 22, 7}, u("المؤسسة :"));
    parts::value(title, u("QRDBText1"), {22, 0, 120, 7}, u("Nom"), &d.Societe);
    centred(title, u("QRLabel2"), {0, 8, width, 9}, u("محضر إجتماع أساتذة السنة الرابعة متوسط"),
            16);
    schoolYear(title, width - 70, 0);

    // Columns right to left: x from the start side and width.
    struct Column
    {
        const char *heading;
        qreal x, w;
    };
    // Each x is the previous x plus its width, up to 245 + 32 = 277, the full printable width, so
    // widening one column means narrowing another and moving those between. The header and the
    // bound cells read this table; the number and name expressions below repeat its first two
    // entries as literals and must follow a change.
    const Column columns[] = {{"الرقم", 0, 10},
                              {"اللقب و الإسم", 10, 50},
                              {"تاريخ الإزدياد", 60, 22},
                              {"معدل السنة\n4 متوسط", 82, 17},
                              {"معدل\nش.ت.م", 99, 16},
                              {"معدل\nالقبول\n(*)", 115, 16},
                              {"الرغبة الأولى", 131, 38},
                              {"إقتراح الأساتذة", 169, 38},
                              {"قرار مجلس القبول\nو التوجيه", 207, 38},
                              {"مؤسسة الإستقبال", 245, 32}};
    Band *head = page.addBand(BandType::ColumnHeader, u("QRBand2"), 15);
    int k = 0;
    for (const Column &c : columns)
        parts::heading(head, QStringLiteral("QRLabelH%1").arg(++k), {c.x, 0, c.w, 15},
                       u(c.heading), 9);

    Band *line = page.addDetail(u("QRBand3"), 7, &d.NootesOr);
    Expression *count = line->addExpression(u("QRSysData1"), {0, 0, 10, 7}, u("COUNT"));
    count->setFont(parts::font(), 10);
    count->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    count->frame().setAll(true);
    Expression *name = line->addExpression(u("QRExpr1"), {10, 0, 50, 7},
                                           u("NootesOr.Nom + '  ' + NootesOr.Prenom"));
    name->setFont(parts::font(), 10);
    name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    name->frame().setAll(true);
    // Binds fields to columns by index: DateNess with 2 takes x 60 and width 22. Columns 0 and 1
    // are absent as the two expressions above fill them.
    const struct
    {
        const char *component, *field;
        int column;
    } cells[] = {{"QRDBText5", "DateNess", 2},    {"QRDBText6", "MA", 3},
                 {"QRDBText7", "M_BEF", 4},       {"QRDBText8", "M_Pass", 5},
                 {"QRDBText11", "ChoixEleve1", 6}, {"QRDBText12", "ChoixCons1", 7},
                 {"QRDBText14", "ChoixFinal", 8},  {"QRDBText17", "Lyce", 9}};
    for (const auto &c : cells) {
        const Column &col = columns[c.column];
        // The stream and school labels are long: a smaller size keeps them whole.
        FieldText *f = parts::cell(line, u(c.component), {col.x, 0, col.w, 7}, u(c.field),
                                   &d.NootesOr, c.column >= 6 ? 8 : 9);
        // Columns 3 to 5 are the averages, shown with two decimals: 9.5 prints as 9.50.
        if (c.column >= 3 && c.column <= 5)
            f->setMask(u("0.00"));
    }
    // The average that admitted the pupil prints bold, line by line.
    line->beforePrint = [this, &d](bool &) {
        // Both weights are set on each line since the elements are reused and would keep the
        // previous pupil's. An exam average of 8 with an admission average of 10.5 puts M_Pass in
        // bold; 12 with 11 keeps M_BEF bold, as do two averages below 10.
        const double exam = d.NootesOr.field(u("M_BEF")).asFloat();
        const double admission = d.NootesOr.field(u("M_Pass")).asFloat();
        const bool byAdmission = exam < 10 && admission >= 10;
        QuickRep2.element<FieldText>(u("QRDBText7"))->setFont(parts::font(), 9, !byAdmission);
        QuickRep2.element<FieldText>(u("QRDBText8"))->setFont(parts::font(), 9, byAdmission);
    };

    Band *footer = page.addBand(BandType::PageFooter, u("QRBand4"), 30);
    parts::caption(footer, u("QRLabel20"), {0, 2, 150, 6},
                   u("(*) يرتب أولا الناجحون فيامتحان ش.ت.أ"), 10, false);
    parts::caption(footer, u("QRLabel21"), {0, 8, 150, 6},
                   u("ثم وفق معدل القبول لغير الناجحين في امتحان ش.ت.أ."), 10, false);
    parts::closingBlock(footer, 180, 2);
    // The footer's texts only on the page of the last pupil.
    footer->beforePrint = [this, &d, footer](bool &) {
        // The flag passed in is left alone and only the elements are hidden, so the band itself
        // stays in place on the earlier pages.
        const bool last = QuickRep2.recordNumber() >= d.NootesOr.recordCount();
        for (Element *e : footer->elements())
            e->setVisible(last);
    };
}

void TSC_Etat091::buildStatistics()
{
    Report &page = QuickRep3;
    landscape(page, "محضر اجتماع مجلس أساتذة السنة الرابعة متوسط");
    Band *band = page.addBand(BandType::Title, u("QRBand1"), 185);
    const qreal top = heading(band, "محضر اجتماع مجلس أساتذة السنة الرابعة متوسط");
    centred(band, u("QRLabelTable"), {0, top, 200, 8}, u("توزيع تلاميذ السنة الرابعة متوسط"),
            13);

    // Table: group caption | row caption | A | B | C | D, from the start side.
    const qreal y0 = top + 9;
    // The table is 40 + 72 + 4 x 22 = 200 mm wide, which leaves the space from 215 on for the list
    // of copies.
    const qreal rowH = 8;
    const qreal groupW = 40, captionW = 72, cellW = 22;
    const qreal xA = groupW + captionW;
    const char *const columns[] = {"إناث", "ذكور", "المجموع", "النسبة %"};
    parts::heading(band, u("QRLabelHead0"), {0, y0, xA, rowH}, {});
    for (int c = 0; c < 4; ++c)
        parts::heading(band, QStringLiteral("QRLabelHead%1").arg(c + 1),
                       {xA + c * cellW, y0, cellW, rowH}, u(columns[c]), 11);
    // Counts printed rows, the extra heading included, and so runs apart from r.row. Row 0 has
    // index 0 and lands one row under the header; row 1 has index 3, after the heading takes 2,
    // and lands at y0 + 32.
    int index = 0;
    for (const StatRow &r : statRows) {
        // Rows 1 to 6 sit under their heading, a row of its own.
        if (r.row == 1) {
            parts::heading(band, u("QRLabelAdmitted"), {0, y0 + rowH * (index + 1),
                                                        xA + 4 * cellW, rowH},
                           u("عدد التلاميذ المقبولين في السنة الأولى ثانوي"), 10);
            ++index;
        }
        const qreal y = y0 + rowH * (index + 1);
        const bool grouped = r.row >= 1 && r.row <= 6;
        parts::heading(band, QStringLiteral("QRLabelRow%1").arg(r.row),
                       grouped ? QRectF(groupW, y, captionW, rowH) : QRectF(0, y, xA, rowH),
                       u(r.caption), 10);
        for (int c = 0; c < 4; ++c) {
            const char column = char('A' + c);
            // Row 0 has no share, so a blank heading fills the place; fillStatistics skips D0 for
            // the same reason, as no cell has that name.
            if (column == 'D' && r.row == 0) {
                parts::heading(band, u("QRLabelD0"), {xA + c * cellW, y, cellW, rowH}, {});
                continue;
            }
            Label *cell = parts::heading(band, cellName(column, r.row),
                                         {xA + c * cellW, y, cellW, rowH}, u("  "), 10);
            cell->setFont(parts::font(), 10, false);
        }
        ++index;
    }
    // Groups of rows 1..6.
    const qreal g1 = y0 + rowH * 4;
    // Each group spans three rows. Row 1 has index 3, so its top is y0 + 8 x 4, the g1 above; the
    // second group starts three rows lower, level with row 4. A row added before row 1 in statRows
    // would need g1 moved down with it.
    parts::heading(band, u("QRLabelG1"), {0, g1, groupW, rowH * 3},
                   u("الناجحون في امتحان ش.ت.م"), 9);
    parts::heading(band, u("QRLabelG2"), {0, g1 + rowH * 3, groupW, rowH * 3},
                   u("الناجحون حسب معدلالقبول"), 9);
    // One header, eleven rows and the extra heading make 13 lines of 8 mm. With y0 at 71 the note
    // starts at 177 and ends at 184, just inside the 185 mm band.
    const qreal below = y0 + rowH * 13 + 2;
    parts::caption(band, u("QRLabelFill"), {0, below, 200, 7},
                   u("يملأ هذا الجدول بعد اجتماع مجلس الأساتذة"), 11);

    const qreal xCopy = 215;
    const char *const copies[] = {"نسخة إلى :", "- مديرية التربية", "- ثانوية الإستقبال",
                                  "- مركز التوجيه المدرسي و المهني"};
    for (int i = 0; i < 4; ++i)
        parts::caption(band, QStringLiteral("QRLabelCopy%1").arg(i + 1),
                       {xCopy, y0 + 8 * i, 62, 7}, u(copies[i]), 10, i == 0);
}

void TSC_Etat091::buildAttendance()
{
    TData1 &d = *Data1;
    Report &page = QuickRep4;
    landscape(page, "قائمة الحضور");
    page.setDataset(Members.name(), &Members);

    Band *title = page.addBand(BandType::Title, u("QRBand1"), 50);
    centred(title, u("QRLabel1"), {0, 0, width, 10},
            u("قــــــائمــــــــــة الحضـــــــــــــور"), 18);
    parts::caption(title, u("QRLabel2"), {0, 12, 62, 7}, u("مديريـــة التربيـــة لولايـــة"));
    parts::value(title, u("QRDBText1"), {62, 12, 60, 7}, u("Wilaya"), &d.Societe);
    parts::value(title, u("QRDBText2"), {0, 19, 120, 7}, u("Nom"), &d.Societe);
    parts::value(title, u("QRDBText3"), {0, 26, 120, 7}, u("Commune"), &d.Societe);
    schoolYear(title, width - 70, 12);
    // From here to QRLabel5 captions and values form one sentence across the page, each starting
    // where the last ends, from 0 to 277. The places are fixed, so a longer caption needs the
    // widths after it worked out again.
    parts::caption(title, u("QRLabel3"), {0, 36, 82, 7},
                   u("إجتمع مجلس أساتذة المتوسطة بتاريخ :"));
    parts::value(title, u("QRDBText4"), {82, 36, 28, 7}, u("PvDate"), &d.Prefers);
    parts::caption(title, u("QRLabel4"), {110, 36, 28, 7}, u("على الساعة :"));
    parts::value(title, u("QRDBText5"), {138, 36, 18, 7}, u("PvHeure"), &d.Prefers);
    parts::caption(title, u("QRLabel5"), {156, 36, 121, 7},
                   u("تحت رئاسة مدير المؤسسة لدراسة نتائج آخر السنة الدراسية"), 12, false);

    const qreal half = width / 2;
    const qreal nameW = 60, postW = 50, signW = half - nameW - postW;
    Band *head = page.addBand(BandType::ColumnHeader, u("QRBand2"), 8);
    for (int side = 0; side < 2; ++side) {
        const qreal x = side * half;
        const QString n = QString::number(side + 1);
        parts::heading(head, u("QRLabelN") + n, {x, 0, nameW, 8}, u("اللقب و الإسم"));
        parts::heading(head, u("QRLabelP") + n, {x + nameW, 0, postW, 8}, u("الوظيفة"));
        parts::heading(head, u("QRLabelS") + n, {x + nameW + postW, 0, signW, 8}, u("التوقيع"));
    }
    Band *line = page.addDetail(u("QRBand3"), 10, &Members);
    // Both members of a query row share a line: side 0 starts at 0 with the fields ending in 1,
    // side 1 at 138.5 with those ending in 2.
    for (int side = 0; side < 2; ++side) {
        const qreal x = side * half;
        const QString n = QString::number(side + 1);
        parts::cell(line, u("QRDBTextNom") + n, {x, 0, nameW, 10}, u("Nom") + n, &Members, 10);
        // A post with its subject runs past the cell: a second line.
        parts::cell(line, u("QRDBTextPoste") + n, {x + nameW, 0, postW, 10}, u("Poste") + n,
                    &Members, 9)
            ->setWordWrap(true);
        parts::heading(line, u("QRLabelBox") + n, {x + nameW + postW, 0, signW, 10}, {});
    }
    Band *sums = page.addBand(BandType::Summary, u("QRBand4"), 22);
    centred(sums, u("QRLabel6"), {200, 4, 77, 7}, u("مدير المتوسطة"), 12);
    FieldText *director = parts::value(sums, u("QRDBText6"), {200, 12, 77, 7}, u("Direct"),
                                       &d.Societe);
    director->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

void TSC_Etat091::fillStatistics(const orientation::minutes::Grid &grid)
{
    Report &page = QuickRep3;
    // The letters follow the column headings of buildStatistics: A girls, B boys, C total, D
    // share. The grid's arrays must hold indexes 0 to 10.
    for (int r = 0; r <= 10; ++r) {
        page.setText(cellName('A', r), QString::number(grid.girls[r]));
        page.setText(cellName('B', r), QString::number(grid.boys[r]));
        page.setText(cellName('C', r), QString::number(grid.total[r]));
        if (r > 0)
            page.setText(cellName('D', r), grid.share[r]);
    }
    // Row 10 gets its final content here: the figures of those present are derived from the grid
    // and replace what the loop wrote to A10 to D10, so this must stay after it.
    const orientation::minutes::Present present = orientation::minutes::present(grid);
    page.setText(u("A10"), QString::number(present.girls));
    page.setText(u("B10"), QString::number(present.boys));
    page.setText(u("C10"), QString::number(present.total));
    page.setText(u("D10"), present.share);
}

// Hides the final choice and the receiving school in the pupil list while their column headings
// stay. The setting belongs to the elements, so it holds for later previews of the same report
// object too.
void TSC_Etat091::blankDecisions()
{
    for (const char *name : {"QRDBText14", "QRDBText17"})
        QuickRep2.element<FieldText>(u(name))->setVisible(false);
}
