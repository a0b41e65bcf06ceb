/*
 * Builds three orientation reports: two ranking lists over the queries of a TDataCalc1, and a
 * statistics page over the classes. The constructor prepares nine queries and lays out the pages.
 * Seven of the queries count pupils of the current class, so they follow the class table as it
 * moves; the other two count repeaters overall. The queries must be open when the statistics page
 * prints, since its beforePrint walks the classes, adds up the counts and writes the table cells
 * and charts. printOrientationStatistics() keeps that order: it filters the level, opens the
 * queries, previews, then closes them and lifts the filter.
 */
#include "orientation/SC_Etat521.h"

#include "data/Data1.h"
#include "grades/AverageListParts.h"
#include "orientation/DataCalc1.h"
#include "platform/db/Quiet.h"
#include "platform/db/Field.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ListColumns.h"
#include "pupils/ReportParts.h"
#include "shell/Main1.h"


#include <array>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;

// The columns are laid end to end: 22 for the class, 24 for the admitted, six of 18 for the
// streams, so the notes start at 154 and take the remaining 36 of 190.
constexpr qreal width = 190;
constexpr qreal classWidth = 22;
constexpr qreal countWidth = 18;
constexpr qreal admittedX = classWidth;
constexpr qreal firstStreamX = admittedX + 24;
constexpr qreal notesX = firstStreamX + 6 * countWidth;
constexpr qreal notesWidth = width - notesX;

// The pupils of the current class meeting condition, the level and class bound.
QString classCount(const char *condition)
{
    // The condition must open with its own Where, as the text goes on with "and". With GROUP BY, a
    // class with no matching pupil gives no row at all instead of a zero, which countOf() turns
    // into 0.
    return u("select Niv, NumClass, count(Mat) as Total\n"
             "From Notes\n")
           + u(condition)
           + u("\nand Niv=:Niv and Numclass=:NumClass\n"
               "GROUP BY NIv, NumClass");
}

// The columns of the class line after "القسم", right to left: the query and its x.
struct CountColumn
{
    int query;
    qreal x;
};
// Queries 1 to 3 count stream 11 and 4 to 6 stream 12, so taking them as 1, 4, 2, 5, 3, 6 sets the
// two streams of one choice side by side under their common heading.
const CountColumn countColumns[] = {{0, admittedX},
                                    {1, firstStreamX},
                                    {4, firstStreamX + countWidth},
                                    {2, firstStreamX + 2 * countWidth},
                                    {5, firstStreamX + 3 * countWidth},
                                    {3, firstStreamX + 4 * countWidth},
                                    {6, firstStreamX + 5 * countWidth}};

qint64 countOf(db::Query &query)
{
    if (!query.isActive() || query.recordCount() == 0)
        return 0;
    return query.field(u("Total")).asInteger();
}

QString number(qint64 n)
{
    return QString::number(n);
}

// part * 100 / whole with two decimals, or the design text when there is no whole.
QString rate(qint64 part, qint64 whole)
{
    // For example rate(3, 12) is 25.00. The test also keeps out a negative whole, which a
    // difference in fillStatistics() could give, and the text 00 still converts to 0 for the
    // chart.
    if (whole <= 0)
        return u("00");
    return QString::number(double(part) * 100.0 / double(whole), 'f', 2);
}

Chart *chart(Band *band, const char *name, const QRectF &at, const char *title,
             Chart::Kind kind)
{
    Chart *c = band->addChart(u(name), at, kind);
    c->setTitle(u(title));
    c->setFont(parts::font(), kind == Chart::Kind::Bar ? 6 : 8);
    if (kind == Chart::Kind::Bar)
        c->setLegend(false);
    return c;
}

void fill(Chart *c, const QList<std::pair<const char *, double>> &points)
{
    // Printing twice would otherwise add the same points a second time.
    c->clear();
    for (const auto &[label, value] : points)
        c->addPoint(0, u(label), value);
}

} // namespace

// The order matters: the queries get their SQL, then their names, and only then is the statistics
// page built, because its sums refer to them by name. calc may be null; the ranking pages then get
// no layout and only QuickRep3 is usable.
TSC_Etat521::TSC_Etat521(TDataCalc1 *calc)
    : Query0(&Data1->Data)
    , Query1(&Data1->Data)
    , Query2(&Data1->Data)
    , Query3(&Data1->Data)
    , Query4(&Data1->Data)
    , Query5(&Data1->Data)
    , Query6(&Data1->Data)
    , Query7(&Data1->Data)
    , Query8(&Data1->Data)
    , QuickRep1(QStringLiteral("QuickRep1"))
    , QuickRep2(QStringLiteral("QuickRep2"))
    , QuickRep3(QStringLiteral("QuickRep3"))
{
    // The position is the query's number. 0 counts the admitted pupils of the class; 1 to 3 are
    // the pupil's wish, the council's choice and the final one for stream 11, and 4 to 6 the same
    // three for stream 12, so query i + 3 is the other stream of query i.
    const char *const conditions[] = {
        "Where N_DesConsProf=1",
        "Where N_ChoixEleve1=11 and N_DesConsProf=1",
        "Where N_ChoixCons1=11  and N_DesConsProf=1",
        "Where N_ChoixFinal=11  and N_DesConsProf=1",
        "Where N_ChoixEleve1=12 and N_DesConsProf=1",
        "Where N_ChoixCons1=12  and N_DesConsProf=1",
        "Where N_ChoixFinal=12  and N_DesConsProf=1"};
    const QList<db::Query *> all = queries();
    for (int i = 0; i < 7; ++i) {
        all[i]->setSql(classCount(conditions[i]));
        all[i]->setParamSource(&Data1->S_classes);
    }
    // The fourth level's repeaters; 9 is the former number of the same year.
    Query7.setSql(u("select count(Mat) as Total\n"
                    "from Eleves\n"
                    "where Redoublant='نعم' and (Niv=4 or Niv=9)"));
    // Like Query7 it has no parameter, so it does not depend on the current class; the join keeps
    // just the repeaters marked admitted in Notes.
    Query8.setSql(u("select count(d.Mat) as Total\n"
                    "from Eleves d, Notes d1\n"
                    "where d.Mat=d1.Mat and d.Redoublant='نعم' and (d.Niv=4 or d.Niv=9)\n"
                    "and d1.N_DesConsProf=1"));
    for (int i = 0; i < all.size(); ++i) {
        all[i]->setName(QStringLiteral("Query%1").arg(i));
        QuickRep3.setDataset(all[i]->name(), all[i]);
    }
    buildStatistics();
    if (calc) {
        buildRanking(QuickRep1, calc->Lettre,
                     u("ترتيب التلاميذ الراغبين في الجذع المشترك آداب"), "QRDBText14",
                     "QRDBText17");
        buildRanking(QuickRep2, calc->Science,
                     u("ترتيب التلاميذ الراغبين في الجذع المشترك علوم وتكنولوجيا"), "QRDBText9",
                     "QRDBText10");
    }
}

// The page does not sort: it lists the rows in the order the query delivers them. finalCell and
// schoolCell name the last two cells, which differ between the two pages and which blankFinal()
// finds again.
void TSC_Etat521::buildRanking(Report &page, db::Query &rows, const QString &caption,
                               const char *finalCell, const char *schoolCell)
{
    TData1 &d = *Data1;
    page.setTitle(caption);
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(10, 10, 10, 10);
    page.setFont(parts::font(), 11);

    Band *top = page.addBand(BandType::Title, u("QRBand1"), 62);
    parts::caption(top, u("QRLabel1"), {0, 0, 90, 7}, u("وزارة التربية الوطنية"));
    parts::caption(top, u("QRLabel2"), {0, 7, 60, 7}, u("مديريـــة التربيـــة لولايـــة"));
    parts::value(top, u("QRDBText1"), {60, 7, 60, 7}, u("Wilaya"), &d.Societe);
    parts::value(top, u("QRDBText2"), {0, 14, 120, 7}, u("Nom"), &d.Societe);
    parts::value(top, u("QRDBText3"), {0, 21, 120, 7}, u("Commune"), &d.Societe);
    parts::caption(top, u("QRLabel3"), {116, 14, 36, 7}, u("السنة الدراسية :"));
    parts::value(top, u("QRDBText4"), {152, 14, 14, 7}, u("Ann1"), &d.Societe);
    parts::caption(top, u("QRLabel4"), {166, 14, 4, 7}, u("-"), 11, false);
    parts::value(top, u("QRDBText5"), {170, 14, 14, 7}, u("Ann2"), &d.Societe);
    Label *title = parts::caption(top, u("QRLabelTitre"), {0, 31, width, 9}, caption, 14);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Label *by = parts::caption(top, u("QRLabel5"), {0, 40, width, 8},
                               u("حسب معدل مجموعة التوجيه"), 12);
    by->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Label *early = parts::caption(top, u("QRLabel6"), {0, 48, width, 8}, u("التوجيه المسبق"),
                                  12);
    early->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    Band *head = page.addBand(BandType::ColumnHeader, u("QRBand2"), 14);
    Band *line = page.addDetail(u("QRBand3"), 7, &rows);
    // The widths add up to the page: 12 + 62 + 22 + 50 + 44 = 190.
    pupils::lists::columns(head, 0, line, &rows,
                           {{u("الرقم"), 12, u("#")},
                            {u("اللقب و الإسم"), 62, u("Nom + ' ' + Prenom")},
                            {u("المعدل في\nالمجموعة"), 22, u("M"), {}, u("QRDBTextM"), u("0.00")},
                            {u("إقتراح\nالتوجيه"), 50, u("ChoixFinal"), {}, u(finalCell)},
                            {u("مؤسسة الإستقبال"), 44, u("LYCE"), {}, u(schoolCell)}},
                           14);

    Band *end = page.addBand(BandType::Summary, u("QRBand4"), 44);
    parts::caption(end, u("QRLabel12"), {0, 4, width, 7},
                   u("ملاحظة : ترسل هذه الوثيقة إلى مركز التوجيه المدرسي و المهني"), 10);
    parts::caption(end, u("QRLabel13"), {0, 11, width, 7}, u("بعد انعقاد مجلس التوجيه المسبق"),
                   10);
    parts::caption(end, u("QRLabel14"), {0, 21, 28, 7}, u("حرر  بتاريخ :"));
    parts::value(end, u("QRDBText6"), {28, 21, 40, 7}, u("DateImp"), &d.IMP);
    Label *head2 = parts::caption(end, u("QRLabel15"), {120, 21, 70, 7},
                                  u("المـــــــديــــــــــــــــر"));
    head2->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    FieldText *director = parts::value(end, u("QRDBText7"), {120, 29, 70, 7}, u("Direct"),
                                       &d.Societe);
    director->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Kept below the last line, never alone on a page of its own.
    grades::averagelists::afterLastLine(page, end, line, &rows);
}

// Hides the final choice and the receiving school in both ranking lists. The names repeat those
// the constructor passes to buildRanking() and must change with them.
void TSC_Etat521::blankFinal()
{
    for (auto [page, cells] : {std::pair{&QuickRep1, std::pair{"QRDBText14", "QRDBText17"}},
                               std::pair{&QuickRep2, std::pair{"QRDBText9", "QRDBText10"}}}) {
        for (const char *name : {cells.first, cells.second}) {
            if (Element *cell = page->element(u(name)))
                cell->setVisible(false);
        }
    }
}

TSC_Etat521::~TSC_Etat521()
{
    // An exception leaving a destructor would end the program, so the closing goes through
    // runQuietly().
    db::runQuietly([&] {
        closeQueries();
    });
}

// The position in the list is the query's number, and the constructor, buildStatistics() and
// fillStatistics() index by it. A new query goes at the end.
QList<db::Query *> TSC_Etat521::queries()
{
    return {&Query0, &Query1, &Query2, &Query3, &Query4, &Query5, &Query6, &Query7, &Query8};
}

void TSC_Etat521::openQueries()
{
    for (db::Query *q : queries())
        q->open();
}

void TSC_Etat521::closeQueries()
{
    for (db::Query *q : queries())
        q->close();
}

// Lays out the statistics page: a line per class, their sums, the repeaters table and six charts.
// The table's cells and the charts get no figures here; fillStatistics() finds them by name at
// print time, so a name changed here must change there.
void TSC_Etat521::buildStatistics()
{
    TData1 &d = *Data1;
    Report &page = QuickRep3;
    page.setTitle(u("إحصائيات خاصة بالتوجيه"));
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(10, 10, 10, 10);
    page.setFont(parts::font(), 11);
    // Without a fourth-level class nothing prints.
    page.setPrintIfEmpty(false);

    Band *title = page.addBand(BandType::Title, u("QRBand1"), 32);
    parts::republic(title, width, 0);
    parts::caption(title, u("QRLabel1"), {0, 9, 90, 7}, u("وزارة التربية الوطنية"));
    parts::value(title, u("QRDBText1"), {0, 16, 120, 7}, u("Nom"), &d.Societe);
    parts::value(title, u("QRDBText2"), {0, 23, 120, 7}, u("Commune"), &d.Societe);
    parts::caption(title, u("QRLabel2"), {116, 16, 36, 7}, u("السنة الدراسية :"));
    parts::value(title, u("QRDBText3"), {152, 16, 14, 7}, u("Ann1"), &d.Societe);
    parts::caption(title, u("QRLabel3"), {166, 16, 4, 7}, u("-"), 11, false);
    parts::value(title, u("QRDBText4"), {170, 16, 14, 7}, u("Ann2"), &d.Societe);

    Band *head = page.addBand(BandType::ColumnHeader, u("QRBand2"), 14);
    parts::heading(head, u("QRLabel4"), {0, 0, classWidth, 14}, u("القسم"));
    parts::heading(head, u("QRLabel5"), {admittedX, 0, firstStreamX - admittedX, 14},
                   u("عدد التلاميذ\nالمقبولين"));
    const char *const groups[] = {"رغبة التلميذ", "توجيه مجلس الأساتذة", "التوجيه النهائي"};
    for (int g = 0; g < 3; ++g) {
        const qreal x = firstStreamX + 2 * g * countWidth;
        parts::heading(head, QStringLiteral("QRLabelG%1").arg(g + 1), {x, 0, 2 * countWidth, 7},
                       u(groups[g]), 9);
        parts::heading(head, QStringLiteral("QRLabelL%1").arg(g + 1), {x, 7, countWidth, 7},
                       u("ج م آ"), 9);
        parts::heading(head, QStringLiteral("QRLabelS%1").arg(g + 1),
                       {x + countWidth, 7, countWidth, 7}, u("ج م ع تك"), 9);
    }
    parts::heading(head, u("QRLabel6"), {notesX, 0, notesWidth, 14}, u("ملاحظات"));

    const QList<db::Query *> all = queries();
    Band *line = page.addDetail(u("QRBand3"), 7, &d.classes);
    parts::cell(line, u("QRDBText5"), {0, 0, classWidth, 7}, u("Class"), &d.classes);
    Band *sums = page.addBand(BandType::Summary, u("QRBand4"), 58);
    parts::heading(sums, u("QRLabel7"), {0, 0, classWidth, 7}, u("المجموع"));
    for (const CountColumn &c : countColumns) {
        const qreal w = c.query == 0 ? firstStreamX - admittedX : countWidth;
        parts::cell(line, QStringLiteral("QRDBTextQ%1").arg(c.query), {c.x, 0, w, 7}, u("Total"),
                    all[c.query]);
        Expression *sum = sums->addExpression(QStringLiteral("QRExprQ%1").arg(c.query),
                                              {c.x, 0, w, 7},
                                              QStringLiteral("SUM(Query%1.Total)").arg(c.query));
        sum->setFont(parts::font(), 11, true);
        sum->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        sum->frame().setAll(true);
    }
    parts::heading(line, u("QRLabel8"), {notesX, 0, notesWidth, 7}, {});
    parts::heading(sums, u("QRLabel9"), {notesX, 0, notesWidth, 7}, {});

    // The repeaters table under the sums.
    const qreal y = 11;
    const char *const columns[] = {"معيدون", "غ. معيدون", "المجموع"};
    const char *const rows[] = {"المسجلون", "المنتقلون", "النسبة"};
    parts::heading(sums, u("QRLabel10"), {0, y, 30, 7}, {});
    for (int c = 0; c < 3; ++c) {
        parts::heading(sums, QStringLiteral("QRLabelR%1").arg(c + 1), {30.0 + 25 * c, y, 25, 7},
                       u(columns[c]), 10);
    }
    for (int r = 0; r < 3; ++r) {
        const qreal ry = y + 7 * (r + 1);
        parts::heading(sums, QStringLiteral("QRLabelC%1").arg(r + 1), {0, ry, 30, 7},
                       u(rows[r]), 10);
        for (int c = 0; c < 3; ++c) {
            // The column gives the letter and the row the digit: c = 1, r = 2 is B3, the pass rate
            // of the non-repeaters, at x = 55 and y = 32.
            const QString name = QString(QChar(u'A' + c)) + QString::number(r + 1);
            Label *cell = parts::heading(sums, name, {30.0 + 25 * c, ry, 25, 7}, u("00"), 10);
            cell->setFont(parts::font(), 10, false);
        }
    }

    chart(sums, "DBChart6", {115, y, 75, 45}, "نسبة الإنتقال", Chart::Kind::Pie);

    // Each band hangs from the one before, so pies, bars and signature follow the sums in that
    // order.
    Band *pies = sums->addChild(u("ChildBand1"), 52);
    chart(pies, "DBChart1", {0, 0, 62, 50}, "رغبة التلميذ", Chart::Kind::Pie);
    chart(pies, "DBChart2", {64, 0, 62, 50}, "توجيه مجلس الأساتذة", Chart::Kind::Pie);
    chart(pies, "DBChart3", {128, 0, 62, 50}, "التوجيه النهائي", Chart::Kind::Pie);
    Band *bars = pies->addChild(u("ChildBand2"), 52);
    chart(bars, "DBChart4", {0, 0, 94, 50}, "جذع مشترك آداب", Chart::Kind::Bar);
    chart(bars, "DBChart5", {96, 0, 94, 50}, "جذع مشترك علوم وتكنولوجيا", Chart::Kind::Bar);

    Band *sign = bars->addChild(u("ChildBand3"), 22);
    parts::caption(sign, u("QRLabel11"), {0, 4, 28, 7}, u("حرر  بتاريخ :"));
    parts::value(sign, u("QRDBText6"), {28, 4, 40, 7}, u("DateImp"), &d.IMP);
    Label *director = parts::caption(sign, u("QRLabel12"), {120, 4, 70, 7},
                                     u("المـــــــديــــــــــــــــر"));
    director->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    FieldText *name = parts::value(sign, u("QRDBText7"), {120, 12, 70, 7}, u("Direct"),
                                   &d.Societe);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    page.beforePrint = [this](bool &) { fillStatistics(); };
}

// Walks the classes once to add up the per-class counts, then derives the repeaters table and the
// charts from those sums. It moves the shared class table, so the record that was current before
// is lost.
void TSC_Etat521::fillStatistics()
{
    // S1..S6 of Query1..Query6 over the classes, and T of their head counts.
    db::Table &classes = Data1->classes;
    std::array<qint64, 7> s{};
    qint64 t = 0;
    const QList<db::Query *> all = queries();
    for (classes.first(); !classes.eof(); classes.next()) {
        t += classes.field(u("TOTAL")).asInteger();
        for (int i = 1; i <= 6; ++i)
            s[size_t(i)] += countOf(*all[i]);
    }
    // The loop ends past the last class; the table goes back to the first before the detail lines
    // print.
    classes.first();

    Report &page = QuickRep3;
    // A is the repeaters, B the others and C all; row 1 is the enrolled, row 2 those who pass. B
    // is found by subtraction. With 120 enrolled, 20 of them repeaters, and 95 passing, 15 of them
    // repeaters, B1 is 100, B2 is 80, and the rates are 75.00, 80.00 and 79.17.
    const qint64 a1 = countOf(Query7);
    const qint64 c1 = t;
    const qint64 a2 = countOf(Query8);
    // Those who pass are the admitted with a final choice of either stream, not the whole count of
    // Query0.
    const qint64 c2 = s[3] + s[6];
    const qint64 b1 = c1 - a1;
    const qint64 b2 = c2 - a2;
    page.setText(u("A1"), number(a1));
    page.setText(u("B1"), number(b1));
    page.setText(u("C1"), number(c1));
    page.setText(u("A2"), number(a2));
    page.setText(u("B2"), number(b2));
    page.setText(u("C2"), number(c2));
    const QString a3 = rate(a2, a1);
    const QString b3 = rate(b2, b1);
    page.setText(u("A3"), a3);
    page.setText(u("B3"), b3);
    page.setText(u("C3"), rate(c2, c1));

    const auto chartOf = [&page](const char *name) { return page.element<Chart>(u(name)); };
    const auto sum = [&s](int i) { return double(s[size_t(i)]); };
    fill(chartOf("DBChart1"), {{"ج م ع تك", sum(4)}, {"ج م أ", sum(1)}});
    fill(chartOf("DBChart2"), {{"ج م ع تك", sum(5)}, {"ج م أ", sum(2)}});
    fill(chartOf("DBChart3"), {{"ج م ع تك", sum(6)}, {"ج م أ", sum(3)}});
    fill(chartOf("DBChart4"),
         {{"رغبة التلميذ", sum(1)}, {"توجيه م. الأساتذة", sum(2)}, {"التوجيه النهائي", sum(3)}});
    fill(chartOf("DBChart5"),
         {{"رغبة التلميذ", sum(4)}, {"توجيه م. الأساتذة", sum(5)}, {"التوجيه النهائي", sum(6)}});
    fill(chartOf("DBChart6"), {{"المعيدون", a3.toDouble()}, {"غير المعيدون", b3.toDouble()}});
}

namespace orientation {

void printOrientationStatistics()
{
    Main1->Desactive();
    // Declared before the guard, so it is destroyed after it: the guard still needs form to close
    // the queries.
    TSC_Etat521 form;
    db::Table &levels = Data1->Divs;
    levels.setFilter(u("Niv=4"));
    levels.setFiltered(true);
    // Undoes the filter on the shared level table when the function ends, also when opening or the
    // preview throws. The queries close first, so none of them is open while the filter is lifted.
    const auto restore = db::quietGuard([&] {
        form.closeQueries();
        levels.setFiltered(false);
        levels.setFilter({});
    });
    form.openQueries();
    form.QuickRep3.preview();
}

} // namespace orientation
