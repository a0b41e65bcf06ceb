// The results evaluation tables of a class and of the school.
#include "grades/SC_Etat211.h"

#include "data/Data1.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ReportParts.h"

#include <array>
#include <memory>

namespace {

// Decodes a UTF-8 literal. It serves the Arabic captions as well as the field names and expression
// pieces joined below.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;

constexpr qreal width = 190;
// Fields that hold the number of pupils in each band, lowest band first; Matieres and Classes2
// both have them. The index is the band number that bandHeading and sliceLabel take, so the order
// must match theirs. Here "Min" and "Max" are counts, whereas the fields of the same name in
// Prefers are limits.
const char *const counters[] = {"Min", "Medium1", "Medium2", "Max"};

// Reads a limit from the current row of Prefers at the moment of the call, with two decimals: 10
// becomes 10.00.
QString bound(const char *field)
{
    return db::formatNumber(Data1->Prefers.field(u(field)).asFloat(), u("0.00"));
}

// A band's bounds with the comparison signs the statement prints.
QString bandHeading(int band)
{
    // Three limits make four bands. With 10 and 12 as the first two, band 1 reads "10.00 =<  >
    // 12.00". Band 0 is the lowest, the one sliceLabel words as "less than".
    switch (band) {
    case 0:
        return u("> ") + bound("Min");
    case 1:
        return bound("Min") + u(" =<  > ") + bound("Medium");
    case 2:
        return bound("Medium") + u(" =<  > ") + bound("Max");
    default:
        return bound("Max") + u(" =<");
    }
}

// The four slice labels of the pies, the bounds as displayed.
QString sliceLabel(int band)
{
    // The same four bands in words, so a pie can be read without the table's signs. A case changed
    // here has its twin in bandHeading.
    switch (band) {
    case 0:
        return u("  أقل من  ") + bound("Min");
    case 1:
        return u("  من  ") + bound("Min") + u("  إلى  ") + bound("Medium");
    case 2:
        return u("  من  ") + bound("Medium") + u("  إلى  ") + bound("Max");
    default:
        return u("  أكبر من  ") + bound("Max");
    }
}

// Common settings of both tables, including the data their expressions draw on.
void setUp(Report &page, const char *title)
{
    TData1 &d = *Data1;
    page.setTitle(u(title));
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(10, 10, 10, 10);
    page.setFont(parts::font(), 11);
    // Registers the tables under the names the expressions use, such as "Classes2.TOTAL" or
    // "Matieres.Min". The string is what counts there, not the name of the C++ member, so renaming
    // one means editing the expressions too.
    page.setDataset(u("Classes2"), &d.Classes2);
    page.setDataset(u("Matieres"), &d.matieres);
}

// School, commune, ministry, directorate, title and period caption; returns the height used.
qreal titleBlock(Band *band)
{
    TData1 &d = *Data1;
    parts::caption(band, u("QRLabelMin"), {0, 0, 90, 7}, u("وزارة التربية الوطنية"));
    parts::caption(band, u("QRLabelDir"), {0, 7, 40, 7}, u("مديريـــة التربيـــة"));
    parts::value(band, u("QRDBTextWil"), {40, 7, 60, 7}, u("Wilaya"), &d.Societe);
    parts::value(band, u("QRDBTextEts"), {0, 14, 140, 7}, u("Nom"), &d.Societe);
    parts::value(band, u("QRDBTextCom"), {0, 21, 100, 7}, u("Commune"), &d.Societe);
    Label *title = parts::caption(band, u("QRLabelTitre"), {0, 29, width, 9},
                                  u("جدول تقييم النتائج"), 16);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Blank until setPeriod fills it.
    Label *period = parts::caption(band, u("Periode"), {0, 38, width, 7}, {}, 13);
    period->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The period line ends at 45, and 46 leaves a small gap. Both callers place what follows at
    // fixed heights from 46 on, so a taller block means moving their elements as well.
    return 46;
}

Label *heading(Band *band, const QString &name, const QRectF &at, const QString &text)
{
    return parts::heading(band, name, at, text, 10);
}

// Makes a framed, centred cell for a computed value. The share expressions already multiply by
// 100, so the mask adds the decimals and the percent sign.
Expression *cell(Band *band, const QString &name, const QRectF &at, const QString &expression,
                 const char *mask, bool bold = false)
{
    Expression *e = band->addExpression(name, at, expression);
    e->setFont(parts::font(), 10, bold);
    e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    e->frame().setAll(true);
    e->setMask(u(mask));
    return e;
}

// Number as text, for the suffixes of element names and for figures written into expressions.
QString n(int i)
{
    return QString::number(i);
}

} // namespace

// Needs Data1 in place, since both tables bind to its datasets while they are being built.
TSC_Etat211::TSC_Etat211()
    : QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
{
    buildClassTable();
    buildSchoolTable();
}

void TSC_Etat211::setPeriod(const QString &caption)
{
    QuickRep1.setText(u("Periode"), caption);
    QuickRep2.setText(u("Periode"), caption);
}

// Affects the school table alone. An empty name blanks the subject and hides the word in front of
// it, so the title has no dangling caption.
void TSC_Etat211::setSubject(const QString &name)
{
    if (auto *label = QuickRep1.element<Label>(u("QRLabelMadda")))
        label->setVisible(!name.isEmpty());
    QuickRep1.setText(u("QRLabelMatiere"), name);
}

// Lays out the table by class: a block for each row of Classes2 with its own title, a line for
// each subject, then a footer with the class totals and a pie. Shares and headings get their final
// text in print handlers, because they depend on the current row and on Prefers.
void TSC_Etat211::buildClassTable()
{
    TData1 &d = *Data1;
    Report &page = QuickRep2;
    setUp(page, "جدول تقييم النتائج حسب القسم");

    Band *cls = page.addDetail(u("QRBand1"), 64, &d.Classes2);
    titleBlock(cls);
    parts::caption(cls, u("QRLabelClasse"), {0, 47, 18, 7}, u("القسم"));
    parts::value(cls, u("QRDBTextClass"), {18, 47, 30, 7}, u("Class"), &d.Classes2);
    parts::value(cls, u("QRDBTextTotal"), {50, 47, 20, 7}, u("TOTAL"), &d.Classes2);

    // 42 + 4 x (14 + 23) = 190, the full width, so widening one column must narrow another.
    const qreal nameW = 42;
    const qreal countW = 14;
    const qreal percentW = 23;
    heading(cls, u("QRLabelMatiere"), {0, 55, nameW, 9}, u("المادة"));
    // Created without text; page.beforePrint writes the limits in.
    Label *bands[4];
    for (int b = 0; b < 4; ++b) {
        bands[b] = heading(cls, u("QRLabelBand") + n(b + 1),
                           {nameW + b * (countW + percentW), 55, countW + percentW, 9}, {});
    }

    Band *line = page.addSubDetail(u("QRSubDetail1"), 7, cls, &d.matieres);
    parts::cell(line, u("QRDBTextNomAr"), {0, 0, nameW, 7}, u("NomAr"), &d.matieres, 10);
    Band *total = line->footer(72);
    // A class without a single subject line still gets its totals and its pie.
    total->setPrintIfEmpty(true);
    parts::heading(total, u("QRLabelTotal"), {0, 0, nameW, 7}, u("المجموع"), 10);
    // Held through a shared pointer, because the handler that rewrites these cells runs after this
    // method has ended.
    auto shares = std::make_shared<std::array<Expression *, 4>>();
    for (int b = 0; b < 4; ++b) {
        // Left edge of band b: band 2 starts at 42 + 2 x 37 = 116, its count takes 14 and its
        // share the next 23.
        const qreal x = nameW + b * (countW + percentW);
        const QString f = u(counters[b]);
        cell(line, u("QRExprN") + n(b + 1), {x, 0, countW, 7}, u("Matieres.") + f, "0");
        (*shares)[b] = cell(line, u("QRExprP") + n(b + 1), {x + countW, 0, percentW, 7},
                            u("(Matieres.") + f + u(" / Classes2.TOTAL)*100"), "0.00 %");
        // The totals come from the class's own counters, not from adding up the subjects, and are
        // measured against the full head count.
        cell(total, u("QRExprTN") + n(b + 1), {x, 0, countW, 7}, u("Classes2.") + f, "0", true);
        cell(total, u("QRExprTP") + n(b + 1), {x + countW, 0, percentW, 7},
             u("(Classes2.") + f + u(" / Classes2.TOTAL)*100"), "0.00 %", true);
    }
    // The empty reference row of the subjects is no subject. A subject's shares are of the
    // pupils it grades: its exempt pupils are out of the class's head count.
    line->beforePrint = [this, shares](bool &print) {
        // Subject number 0 is the empty reference row, and clearing print drops its line.
        const int subject = int(Data1->matieres.field(u("NumMat")).asInteger());
        print = subject != 0;
        // A subject with no entry yields 0 and is measured against the whole class.
        const int exempt = m_exemptLines.value(subject);
        // With 32 pupils, 2 of them exempt, and 6 in the band, the share is 6 / (32 - 2) x 100 =
        // 20.00 %. With nobody exempt it would be 6 / 32, or 18.75 %.
        const QString heads =
            exempt == 0 ? u("Classes2.TOTAL") : u("(Classes2.TOTAL - ") + n(exempt) + u(")");
        // Set again on each line, even with no exemption, because the same four cells serve all
        // subjects and would otherwise keep the previous subject's divisor.
        for (int b = 0; b < 4; ++b) {
            (*shares)[b]->setExpression(u("(Matieres.") + u(counters[b]) + u(" / ") + heads
                                        + u(")*100"));
        }
    };

    // Centred on the page from 35 to 155, and ends at 70 in a footer 72 high.
    Chart *pie = total->addChart(u("DBChart1"), {width / 2 - 60, 10, 120, 60}, Chart::Kind::Pie);
    pie->addSeries({});
    total->beforePrint = [pie](bool &) {
        // One chart serves all classes, so the last class's slices are removed before the current
        // row of Classes2 supplies new ones.
        pie->clear();
        db::Table &c = Data1->Classes2;
        for (int b = 0; b < 4; ++b)
            pie->addPoint(0, sliceLabel(b), c.field(u(counters[b])).asFloat());
    };
    page.beforePrint = [bands](bool &) {
        // The limits are read when printing starts, so a change in Prefers after construction
        // still shows in the headings.
        for (int b = 0; b < 4; ++b)
            bands[b]->setText(bandHeading(b));
    };
    Band *closing = page.addBand(BandType::Summary, u("QRBandSign"), 32);
    parts::closingBlock(closing, 0, 2);
}

// Lays out the table of the school: the classes of each level, a total per level, then a school
// total and pies in the summary. The report's own SUM gives the totals of the counts; head counts
// and shares go through Sums, which the line handler adds to and the total handlers read and
// clear.
void TSC_Etat211::buildSchoolTable()
{
    TData1 &d = *Data1;
    Report &page = QuickRep1;
    setUp(page, "جدول تقييم النتائج حسب المادة");

    Band *title = page.addBand(BandType::Title, u("QRBand1"), 56);
    titleBlock(title);
    Label *madda = parts::caption(title, u("QRLabelMadda"), {width / 2 - 40, 46, 16, 8},
                                  u("مادة"), 12);
    // Hidden until setSubject is given a name.
    madda->setVisible(false);
    parts::caption(title, u("QRLabelMatiere"), {width / 2 - 24, 46, 70, 8}, {}, 12);

    // The bands' headings ("10.00 =<  > 12.00") take what the class and share columns spare.
    const qreal classW = 18;
    // 18 + 4 x 34.85 + 12 + 20.5 = 189.9, just inside the 190 available.
    const qreal countW = 12;
    const qreal percentW = 22.85;
    const qreal bandW = countW + percentW;
    const qreal headW = 12;
    const qreal shareW = 20.5;
    Band *head = page.addBand(BandType::ColumnHeader, u("QRBand2"), 9);
    heading(head, u("QRLabelClasse"), {0, 0, classW, 9}, u("القسم"));
    Label *bands[4];
    for (int b = 0; b < 4; ++b)
        bands[b] = heading(head, u("QRLabelBand") + n(b + 1), {classW + b * bandW, 0, bandW, 9},
                           {});
    heading(head, u("QRLabelSomme"), {classW + 4 * bandW, 0, headW + shareW, 9}, u("المجموع"));

    // Zero height: the level prints nothing of its own and only drives the class lines and their
    // footer.
    Band *level = page.addDetail(u("QRBand3"), 0, &d.Divs2);
    Band *line = page.addSubDetail(u("QRSubDetail1"), 7, level, &d.Classes2);
    Band *levelTotal = line->footer(7);
    Band *summary = page.addBand(BandType::Summary, u("QRBand9"), 160);

    parts::cell(line, u("QRDBTextClass"), {0, 0, classW, 7}, u("Class"), &d.Classes2, 10);
    parts::heading(levelTotal, u("QRLabelTotalN"), {0, 0, classW, 7}, u("المجموع"), 10);
    parts::heading(summary, u("QRLabelTotalE"), {0, 0, classW, 7}, u("المجموع"), 10);
    // A subject's shares are of the pupils it grades: a class's exempt lines are out of its
    // head count, on the class's row and in the level's and the school's totals, which are
    // therefore summed here rather than by the report.
    struct Sums
    {
        // One count per band, and below it the head count with the exempt pupils already taken
        // off.
        double counts[4] = {0, 0, 0, 0};
        double heads = 0;
    };
    auto levelSums = std::make_shared<Sums>();
    auto schoolSums = std::make_shared<Sums>();
    // Entries 0 to 3 are the bands; entry 4 is the share of all four together. In the totals, the
    // first index is 0 for the level and 1 for the school.
    Expression *lineShares[5];
    Expression *totalHeads[2];
    Expression *totalShares[2][5];
    for (int b = 0; b < 4; ++b) {
        const qreal x = classW + b * bandW;
        const QString f = u("Classes2.") + u(counters[b]);
        cell(line, u("QRExprN") + n(b + 1), {x, 0, countW, 7}, f, "0");
        lineShares[b] = cell(line, u("QRExprP") + n(b + 1), {x + countW, 0, percentW, 7},
                             u("(") + f + u(" / Classes2.TOTAL)*100"), "0.00 %");
        // Follows the order of the list in the loop, level first and school second. The calls to
        // printTotal use the same 0 and 1, so the two must not be swapped.
        int total = 0;
        for (auto [band, reset, prefix] :
             {std::tuple{levelTotal, Expression::Reset::Group, u("QRExprL")},
              std::tuple{summary, Expression::Reset::Never, u("QRExprE")}}) {
            Expression *sum = cell(band, prefix + u("N") + n(b + 1), {x, 0, countW, 7},
                                   u("SUM(") + f + u(")"), "0", true);
            // The sum stands in a footer but runs over the class lines. The reset sets its scope:
            // the level's starts afresh for each group, the school's keeps adding to the end.
            sum->setMaster(line);
            sum->setReset(reset);
            // The 0 is a placeholder that printTotal replaces just before the band prints.
            totalShares[total++][b] = cell(band, prefix + u("P") + n(b + 1),
                                           {x + countW, 0, percentW, 7}, u("0"), "0.00 %",
                                           true);
        }
    }
    const qreal x = classW + 4 * bandW;
    Expression *lineHeads = cell(line, u("QRExprTotal"), {x, 0, headW, 7},
                                 u("Classes2.TOTAL"), "0");
    lineShares[4] = cell(line, u("QRExprShare"), {x + headW, 0, shareW, 7}, u("0"), "0.00 %");
    // Goes through level and school in the same order as the loop above, so the indexes agree.
    int total = 0;
    for (auto [band, prefix] :
         {std::pair{levelTotal, u("QRExprL")}, std::pair{summary, u("QRExprE")}}) {
        totalHeads[total] = cell(band, prefix + u("Total"), {x, 0, headW, 7}, u("0"), "0",
                                 true);
        totalShares[total][4] = cell(band, prefix + u("Share"), {x + headW, 0, shareW, 7},
                                     u("0"), "0.00 %", true);
        ++total;
    }
    // Writes the figures straight into the expression: 12 of 30 becomes "(12 / 30)*100", printed
    // as 40.00 %. Seventeen significant digits keep a double exact through the text, and
    // QString::number uses a point whatever the locale.
    const auto share = [](double count, double heads) {
        return u("(") + QString::number(count, 'g', 17) + u(" / ")
               + QString::number(heads, 'g', 17) + u(")*100");
    };
    line->beforePrint = [this, levelSums, schoolSums, lineShares, lineHeads](bool &print) {
        // A line already ruled out must not enter the totals either.
        if (!print)
            return;
        db::Table &c = Data1->Classes2;
        // Exemptions are looked up by level and class number together; a class with no entry gives
        // 0.
        const int exempt = m_schoolExemptLines.value(
            {int(c.field(u("Niv")).asInteger()), int(c.field(u("NumClass")).asInteger())});
        const QString heads =
            exempt == 0 ? u("Classes2.TOTAL") : u("(Classes2.TOTAL - ") + n(exempt) + u(")");
        // Collects the four counters into one sum, "Classes2.Min + Classes2.Medium1 + ...", for
        // the share in the last column.
        QString counted;
        for (int b = 0; b < 4; ++b) {
            const QString f = u("Classes2.") + u(counters[b]);
            lineShares[b]->setExpression(u("(") + f + u(" / ") + heads + u(")*100"));
            counted += (b ? u(" + ") : QString()) + f;
            // Each class is added to the level and the school in the same pass, so the school
            // total does not depend on when the level's is cleared.
            const double count = c.field(u(counters[b])).asFloat();
            levelSums->counts[b] += count;
            schoolSums->counts[b] += count;
        }
        lineHeads->setExpression(heads);
        lineShares[4]->setExpression(u("((") + counted + u(") / ") + heads + u(")*100"));
        // 32 pupils with 2 exempt add 30, the same divisor the line itself shows.
        const double graded = c.field(u("TOTAL")).asFloat() - exempt;
        levelSums->heads += graded;
        schoolSums->heads += graded;
    };
    // Writes one total row from its sums. Shares are worked out from the summed figures, not
    // averaged: 6 of 30 and 10 of 20 give 16 / 50 = 32.00 %, where the mean of the two shares
    // would be 35.
    const auto printTotal = [totalHeads, totalShares, share](int which, Sums &sums) {
        double all = 0;
        for (int b = 0; b < 4; ++b) {
            totalShares[which][b]->setExpression(share(sums.counts[b], sums.heads));
            all += sums.counts[b];
        }
        totalHeads[which]->setExpression(QString::number(sums.heads, 'g', 17));
        totalShares[which][4]->setExpression(share(all, sums.heads));
        // Cleared for the next level. This has to come last; the cells are unaffected, as their
        // expressions already hold the figures as text.
        sums = Sums();
    };
    levelTotal->beforePrint = [printTotal, levelSums](bool &) { printTotal(0, *levelSums); };

    // A pie for each of the first four levels, titled with the level's name.
    auto pies = std::make_shared<std::array<Chart *, 4>>();
    // Two rows of two: k % 2 picks the side and the whole-number division k / 2 the row. Pie 3
    // sits at 95 across and 68 down. The lower row ends at 124, above the closing block at 128.
    for (int k = 0; k < 4; ++k) {
        (*pies)[k] = summary->addChart(u("DBChart") + n(k + 1),
                                       {(k % 2) * width / 2, 10.0 + (k / 2) * 58, width / 2, 56},
                                       Chart::Kind::Pie);
        (*pies)[k]->addSeries({});
    }
    parts::closingBlock(summary, 0, 128);
    summary->beforePrint = [pies, printTotal, schoolSums](bool &) {
        printTotal(1, *schoolSums);
        TData1 &dm = *Data1;
        // The loop below moves Divs2 while the report is still printing from it, so its place is
        // kept and restored at the end.
        const db::Bookmark mark = dm.Divs2.bookmark();
        int k = 0;
        for (dm.Divs2.first(); !dm.Divs2.eof() && k < 4; dm.Divs2.next(), ++k) {
            double sums[4] = {0, 0, 0, 0};
            // Relies on Classes2 showing only the classes of the current Divs2 row. The slices are
            // plain counts, so exemptions play no part here.
            for (dm.Classes2.first(); !dm.Classes2.eof(); dm.Classes2.next()) {
                for (int b = 0; b < 4; ++b)
                    sums[b] += dm.Classes2.field(u(counters[b])).asFloat();
            }
            Chart *pie = (*pies)[k];
            pie->clear();
            pie->setTitle(dm.Divs2.field(u("Label")).asString());
            for (int b = 0; b < 4; ++b)
                pie->addPoint(0, sliceLabel(b), sums[b]);
        }
        // With fewer than four levels, the spare pies lose both the slices and the title an
        // earlier run may have left.
        for (; k < 4; ++k) {
            (*pies)[k]->clear();
            (*pies)[k]->setTitle(QString());
        }
        dm.Divs2.gotoBookmark(mark);
    };
    // Starts both sums from zero, so a run that stopped before its totals printed cannot leak into
    // this one. The headings take the limits in force now.
    page.beforePrint = [bands, levelSums, schoolSums](bool &) {
        *levelSums = Sums();
        *schoolSums = Sums();
        for (int b = 0; b < 4; ++b)
            bands[b]->setText(bandHeading(b));
    };
}
