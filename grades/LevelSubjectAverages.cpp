/*
 * Previews a landscape page per level with the subject averages of its classes, a row of level
 * means and a bar chart. One query per subject and one for the general average take their level
 * and class from the current record of the classes table, so each printed row shows its own class.
 * The constructor sets up the queries, then the bands, then the first period. setPeriod switches
 * all cells, means and the caption to another average, and fillChart computes the bars just before
 * the foot is printed. subjectTable, m_queries and the subject cells share one order and are
 * matched by index.
 */
#include "grades/LevelSubjectAverages.h"

#include "data/Data1.h"
#include "grades/AverageListParts.h"
#include "platform/db/Error.h"
#include "platform/db/Quiet.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ReportParts.h"
#include "shell/Main1.h"


namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;

// The code selects the Matiere lines and forms the query name: code 10 gives Y10. The labels are
// only for display.
struct Subject
{
    int code;
    const char *heading;
    const char *shortLabel; // first-term chart
    const char *longLabel;  // the other periods
};

// The order here is the order of columns and bars. A line added also needs room on the page, where
// the layout counts 14 subjects.
const Subject subjectTable[] = {
    {10, "ريضيات", "رياضيات", "رياضيات"},
    {20, "علوم ط", "علوم ط", "علوم طبيعية"},
    {30, "ت تكنو", "ت.نكنو", "تربية تكنو"},
    {40, "ل عربية", "عربية", "لغة عربية"},
    {41, "ت إسلام", "ت.‘سلام", "تربية إسلام"},
    {50, "تاريخ وجغرافيا", "إجتماعات", "إجتماعات"},
    {51, "ت مدنية", "ت.مدنية", "تربية مدنية"},
    {60, "فرنسية", "فرنسية", "لغة فرنسية"},
    {70, "إنجليزية", "إنجليزية", "لغة إنجليزية"},
    {80, "رسم", "رسم", "رسم"},
    {90, "موسيقى", "موسيقى", "موسيقى"},
    {100, "ت.بدني", "ت.بدنية", "تربية بدنية"},
    {110, "إ.لآلي", "إعلام آلي", "إعلام آلي"},
    {120, "ل أمازغ", "أمازيغية", "ل.أمازيغية"},
};

const char *const periodCaptions[] = {"المعدل العام", "الفصل الأول", "الفصل الثاني",
                                      "الفصل الثالث"};

// Period 0 is the year and gives MOY; 1 to 3 are the terms, so 2 gives MOY2. Every query returns
// these four names, which lets one field name serve all cells.
QString periodField(int period)
{
    return period == 0 ? u("MOY") : u("MOY%1").arg(period);
}

constexpr qreal pageWidth = 277;
constexpr qreal classWidth = 24;
constexpr qreal subjectWidth = 16.5;
constexpr qreal generalWidth = 18;

} // namespace

// Built once on first use, in table order, so an index in this list is also the index of the
// subject's query.
const QList<int> &TLevelSubjectAverages::subjects()
{
    static const QList<int> codes = [] {
        QList<int> c;
        for (const Subject &s : subjectTable)
            c << s.code;
        return c;
    }();
    return codes;
}

TLevelSubjectAverages::TLevelSubjectAverages()
    : Report(u("QuickRep3"))
    , YT(&Data1->Data)
{
    TData1 &d = *Data1;
    for (const Subject &s : subjectTable) {
        auto q = std::make_unique<db::Query>(&d.Data);
        q->setName(u("Y%1").arg(s.code));
        // Plain means of the stored averages, every line counted; physical education weighed
        // by its coefficients, an exempt pupil's line left out whatever coefficient it holds.
        if (s.code == 100) {
            // Sums are divided instead of averaging lines: M1 of 24 and 13 with Coof1 of 2 and 1
            // give 37 / 3 = 12.33. The cast keeps the division from being done in integers.
            // Observation 101 turns both mark and coefficient into NULL, which Sum skips; if all
            // lines are exempt the result is NULL. The yearly average goes by the third term's
            // observation and coefficient.
            q->setSql(u("SELECT\n"
                        "(CAST(Sum(CASE WHEN N_Obs1 = 101 THEN NULL ELSE M1 END) AS REAL)"
                        "/Sum(CASE WHEN N_Obs1 = 101 THEN NULL ELSE Coof1 END)) as MOY1,\n"
                        "(CAST(Sum(CASE WHEN N_Obs2 = 101 THEN NULL ELSE M2 END) AS REAL)"
                        "/Sum(CASE WHEN N_Obs2 = 101 THEN NULL ELSE Coof2 END)) as MOY2,\n"
                        "(CAST(Sum(CASE WHEN N_Obs3 = 101 THEN NULL ELSE M3 END) AS REAL)"
                        "/Sum(CASE WHEN N_Obs3 = 101 THEN NULL ELSE Coof3 END)) as MOY3,\n"
                        "(CAST(Sum(CASE WHEN N_Obs3 = 101 THEN NULL ELSE MA END) AS REAL)"
                        "/Sum(CASE WHEN N_Obs3 = 101 THEN NULL ELSE Coof3 END)) as MOY\n"
                        "FROM  Note_Lig\n"
                        "WHERE (Niv=:Niv) AND (NumClass=:NumClass)\n"
                        " AND (Matiere = 100.0)"));
        } else {
            q->setSql(u("SELECT \n"
                        "AVG(M1) as MOY1, \n"
                        "AVG(M2) as MOY2,\n"
                        "AVG(M3) as MOY3, \n"
                        "AVG(MA) as MOY\n"
                        "FROM  Note_Lig\n"
                        "WHERE (Niv=:Niv) AND (NumClass=:NumClass)\n"
                        " AND (Matiere = %1.0)")
                          .arg(s.code));
        }
        // Niv and NumClass come from the current class, so the query follows as the report moves
        // from class to class.
        q->setParamSource(&d.S_classes);
        m_queries.push_back(std::move(q));
    }
    YT.setName(u("YT"));
    // The general average comes from the pupils' results in Notes, not from the subject averages
    // beside it.
    YT.setSql(u("SELECT \n"
                "AVG(M1) as MOY1, \n"
                "AVG(M2) as MOY2,\n"
                "AVG(M3) as MOY3, \n"
                "AVG(MA) as MOY\n"
                "FROM  Notes\n"
                "WHERE (Niv=:Niv) AND (NumClass=:NumClass)"));
    YT.setParamSource(&d.S_classes);
    // Registered under their names, since the level means refer to them in expressions such as
    // AVERAGE(Y10.MOY1).
    for (auto &q : m_queries)
        setDataset(q->name(), q.get());
    setDataset(u("YT"), &YT);
    // build has to come first: setPeriod works on the cells, means and caption label created
    // there.
    build();
    setPeriod(1);
}

TLevelSubjectAverages::~TLevelSubjectAverages()
{
    // Closing may fail, and an error must not leave a destructor.
    db::runQuietly([&] {
        closeQueries();
    });
}

// The code has to be one of subjects(). For another, indexOf gives -1, which becomes a huge index,
// and at() throws std::out_of_range.
db::Query &TLevelSubjectAverages::subjectQuery(int code)
{
    return *m_queries.at(size_t(subjects().indexOf(code)));
}

void TLevelSubjectAverages::openQueries()
{
    for (auto &q : m_queries)
        q->open();
    YT.open();
}

void TLevelSubjectAverages::closeQueries()
{
    for (auto &q : m_queries)
        q->close();
    YT.close();
}

void TLevelSubjectAverages::build()
{
    TData1 &d = *Data1;
    grades::averagelists::setUpPage(*this, u("معدلات الأقسام حسب المواد"), Paper::A4,
                                    QPageLayout::Landscape);

    // The level block with its column headings, a new page per level.
    Band *level = addDetail(u("QRBand1"), 50, &d.Divs);
    level->setForceNewPage(true);
    parts::caption(level, u("QRLabelMin"), {0, 0, 90, 7}, u("وزارة التربية الوطنية"));
    parts::caption(level, u("QRLabelDir"), {0, 7, 62, 7}, u("مديريـــة التربيـــة لولايـــــة "));
    parts::value(level, u("QRDBTextWil"), {62, 7, 50, 7}, u("Wilaya"), &d.Societe);
    parts::value(level, u("QRDBTextEts"), {0, 14, 100, 7}, u("Nom"), &d.Societe);
    parts::value(level, u("QRDBTextCom"), {0, 21, 100, 7}, u("Commune"), &d.Societe);
    Label *title = parts::caption(level, u("QRLabelTitre"), {60, 4, 160, 9},
                                  u("معدلات الأقسام حسب المواد"), 16);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Left empty here; setPeriod writes the caption through the name Trim.
    Label *period = parts::caption(level, u("Trim"), {60, 13, 160, 8}, {}, 14);
    period->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    FieldText *label = parts::value(level, u("QRDBTextLabel"), {60, 22, 160, 8}, u("Label"),
                                    &d.Divs, 14);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    // Centres the table: 277 - 24 - 14 × 16.5 - 18 leaves 4, so x0 is 2.
    const qreal x0 = (pageWidth - classWidth - 14 * subjectWidth - generalWidth) / 2;
    const qreal headY = 34;
    parts::heading(level, u("QRLabelClass"), {x0, headY, classWidth, 16}, u("القسم"), 10);
    qreal x = x0 + classWidth;
    int n = 0;
    for (const Subject &s : subjectTable) {
        ++n;
        Label *h = parts::heading(level, u("QRLabelM%1").arg(s.code),
                                  {x, headY, subjectWidth, 16}, u(s.heading), 10);
        h->setBackground(QColor(221, 221, 221));
        x += subjectWidth;
    }
    parts::heading(level, u("QRLabelMoy"), {x, headY, generalWidth, 16}, u("المعدل"), 10)
        ->setBackground(QColor(221, 221, 221));

    // One row per class of the level.
    Band *row = addSubDetail(u("QRSubDetail1"), 7, level, &d.classes);
    parts::cell(row, u("QRDBTextClass"), {x0, 0, classWidth, 7}, u("Class"), &d.classes, 10);
    x = x0 + classWidth;
    for (size_t i = 0; i < m_queries.size(); ++i) {
        FieldText *cell = parts::cell(row, u("QRDBText") + m_queries[i]->name(),
                                      {x, 0, subjectWidth, 7}, u("MOY1"), m_queries[i].get(), 10);
        cell->setMask(u("0.00"));
        // The general average is appended after the subjects, and m_levelCells is filled in the
        // same order; setPeriod relies on both lists matching.
        m_cells << cell;
        x += subjectWidth;
    }
    FieldText *general = parts::cell(row, u("QRDBTextYT"), {x, 0, generalWidth, 7}, u("MOY1"),
                                     &YT, 10);
    general->setMask(u("0.00"));
    m_cells << general;

    // The level row and the chart, after the last class.
    Band *foot = row->footer(100);
    row->setPrintIfEmpty(true);
    parts::heading(foot, u("QRLabelNiv"), {x0, 0, classWidth, 8}, u("م.المستوى"), 10);
    x = x0 + classWidth;
    for (int i = 0; i < m_cells.size(); ++i) {
        // The last column is the general average and has its own width, so that the means stand
        // under their cells.
        const qreal w = i + 1 == m_cells.size() ? generalWidth : subjectWidth;
        // A placeholder expression: setPeriod gives each column its own dataset and field.
        Expression *mean = foot->addExpression(u("QRExpr%1").arg(i + 1), {x, 0, w, 8},
                                               u("AVERAGE(YT.MOY1)"));
        mean->setFont(parts::font(), 10, true);
        mean->setMask(u("0.00"));
        mean->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        mean->frame().setAll(true);
        mean->setMaster(row);
        // The mean runs over the class rows and starts again for each level; without the reset,
        // earlier levels would be counted in.
        mean->setReset(Expression::Reset::Group);
        m_levelCells << mean;
        x += w;
    }
    m_chart = foot->addChart(u("DBChart1"), {x0, 11, pageWidth - 2 * x0, 86}, Chart::Kind::Bar);
    m_chart->setLegend(false);
    m_chart->setMarks(Chart::Marks::Values);
    m_chart->setMarkFormat(u("#.##"));
    m_chart->setFont(parts::font(), 8);
    m_chart->addSeries(QString());
    // Filled at print time, when the classes table holds the level being printed.
    foot->beforePrint = [this](bool &) { fillChart(); };
}

// The period must be 0 to 3, as it indexes periodCaptions. Cells keep their dataset and change
// only the field: period 2 on Y10 shows MOY2, with the mean AVERAGE(Y10.MOY2) below.
void TLevelSubjectAverages::setPeriod(int period)
{
    m_period = period;
    const QString field = periodField(period);
    for (int i = 0; i < m_cells.size(); ++i) {
        FieldText *cell = m_cells.at(i);
        cell->setField(field, cell->dataset());
        m_levelCells.at(i)->setExpression(u("AVERAGE(%1.%2)").arg(cell->dataset()->name(), field));
    }
    setText(u("Trim"), u(periodCaptions[period]));
}

// Walks the classes of the current level and adds up each subject's average, the queries following
// the class. The bars are means of class averages, so a small class weighs as much as a large one.
// The general average has no bar.
void TLevelSubjectAverages::fillChart()
{
    TData1 &d = *Data1;
    db::Table &classes = d.classes;
    const QString field = periodField(m_period);
    QList<double> sums(int(m_queries.size()), 0.0);
    const int count = classes.recordCount();
    if (count > 0) {
        const db::Bookmark here = classes.bookmark();
        // The report is still printing from this cursor, so it must return to its row, also when a
        // read throws.
        const auto back = db::quietGuard([&] { classes.gotoBookmark(here); });
        for (classes.first(); !classes.eof(); classes.next()) {
            for (size_t i = 0; i < m_queries.size(); ++i)
                sums[int(i)] += m_queries[i]->field(field).asFloat();
        }
    }
    // Cleared before the empty case returns, so a level without classes does not show the previous
    // level's bars.
    m_chart->clear();
    if (count == 0)
        return;
    for (int i = 0; i < sums.size(); ++i) {
        const Subject &s = subjectTable[i];
        // Rounded to two decimals: a sum of 37 over 3 classes gives 1233 / 100 = 12.33.
        m_chart->addPoint(0, u(m_period == 1 ? s.shortLabel : s.longLabel),
                          qRound(sums.at(i) / count * 100) / 100.0);
    }
}

void TLevelSubjectAverages::runCommand(int period)
{
    Main1->Desactive();
    TLevelSubjectAverages page;
    // The queries have to be open before the preview, since both cells and chart read from them.
    // The page is local and goes when this returns; closing explicitly lets an error show, which
    // the destructor would keep quiet.
    page.openQueries();
    page.setPeriod(period);
    page.preview();
    page.closeQueries();
}
