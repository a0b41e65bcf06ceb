// The averages-by-subject statement and the annual averages against the certificate marks.
#include "grades/SC_Etat501.h"

#include "data/Data1.h"
#include "grades/Ranks.h"
#include "platform/db/Quiet.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/report/Measure.h"
#include "pupils/ReportParts.h"

#include <QSet>

#include <algorithm>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;

// One column of the statement. The code names the queries and lookup fields (Q41, B41, Q41M1),
// while the rank field has a name of its own that cannot be derived from it: 10 goes with P1 but
// 41 with P41. The two captions serve the two paper sizes.
struct Subject
{
    int code;
    const char *a4;
    const char *a3;
    const char *rank; // the looked-up rank field of the subject
};

// Drives the constructor, the statement's columns and their order, and subjects(). A new row adds
// two queries, their lookup fields and a column, so the widths in buildStatement must make room
// for it.
const Subject statementSubjects[] = {
    {10, "ريضيات", "ريضيات", "P1"},
    {20, "علوم طبيعية", "علوم طبيعية", "P2"},
    {30, "تربية تكنو", "تربية تكنو", "P3"},
    {40, "لغة عربية", "لغة عربية", "P4"},
    {41, "ت. إسلامية", "تربية إسلامية", "P41"},
    {50, "تاريخ وجغرافيا", "تاريخ وجغرافيا", "P5"},
    {51, "ت. مدنية", "تربية مدنية", "P51"},
    {60, "لغة فرنسية", "لغة فرنسية", "P6"},
    {70, "لغة إنجليزية", "لغة إنجليزية", "P7"},
    {80, "رسم", "رسم", "P8"},
    {90, "موسيقى", "موسيقى", "P9"},
    {100, "تربية بدنية", "تربية بدنية", "P10"},
    {110, "إعلام آلي", "إعلام آلي", "P11"},
    {120, "ل.أمازيغية", "ل.أمازيغية", "P12"},
};

// Each code here must also be in statementSubjects, because the comparison page takes the teacher
// from Q(code) and the marks from the fields made for that code. Code 120 is in the statement but
// not here. These thirteen rows plus the general column make the 28 half-columns counted in
// buildComparison.
const std::pair<int, const char *> comparisonHeadings[] = {
    {10, "ريضيات"},      {20, "علوم طبيعية"},  {30, "تربية تكنولوجية"}, {40, "لغة عربية"},
    {41, "تربية إسلام"}, {50, "إجتماعيات"},    {51, "تربية مدنية"},     {60, "لغة فرنسية"},
    {70, "لغة إنجليزية"}, {80, "رسم"},         {90, "موسيقى"},          {100, "تربية بدنية"},
    {110, "إعلام آلي"},
};

// This subject has exemptions, so both pages give it a path of its own: a class average from the
// weighted queries and a label that replaces the marks. Those queries spell the code out as 100.0,
// so the two must change together.
constexpr int physical = 100;
// Indexed by the period, 0 to 2 for the terms and 3 for the year, like titles below. The suffix
// completes field names: period 1 gives M2, AV2 and PosT2, period 3 gives MA and AVA.
const char *const suffixes[] = {"1", "2", "3", "A"};
const char *const titles[] = {"كشف المعدلات حسب المادة للفصل الأول",
                              "كشف المعدلات حسب المادة للفصل الثاني",
                              "كشف المعدلات حسب المادة للفصل الثالث",
                              "كشف المعدلات حسب المادة المعدل السنوي"};

QString code(int subject)
{
    return QString::number(subject);
}

// Grade lines or certificate marks of the current class in one subject.
QString subjectSql(const char *select, const char *table, int subject)
{
    // For subject 41 the last condition reads (Matiere = 41.0). :Niv and :NumClass stay open here;
    // the constructor ties them to the class on which the data module's S_classes stands.
    return u(select) + u("\nFROM  ") + u(table)
           + u("\nWHERE (Niv=:Niv) AND (NumClass=:NumClass)\n AND (Matiere = ") + code(subject)
           + u(".0)");
}

Label *framed(Band *band, const QString &name, const QRectF &at, const QString &text,
              qreal size)
{
    Label *label = parts::heading(band, name, at, text, size);
    return label;
}

FieldText *framedField(Band *band, const QString &name, const QRectF &at, const QString &field,
                       db::Dataset *dataset, qreal size)
{
    return parts::cell(band, name, at, field, dataset, size);
}

Expression *framedExpression(Band *band, const QString &name, const QRectF &at,
                             const QString &expression, qreal size)
{
    Expression *e = band->addExpression(name, at, expression);
    e->setFont(parts::font(), size, false);
    e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    e->frame().setAll(true);
    return e;
}

// "وزارة التربية الوطنية", the directorate of the province, the school, from the start side.
void heading(Band *band)
{
    TData1 &d = *Data1;
    parts::caption(band, u("QRLabelMin"), {0, 0, 90, 7}, u("وزارة التربية الوطنية"));
    parts::caption(band, u("QRLabelDir"), {0, 7, 62, 7}, u("مديريـــة التربيـــة لولايـــــة "));
    parts::value(band, u("QRDBTextWil"), {62, 7, 50, 7}, u("Wilaya"), &d.Societe);
    parts::value(band, u("QRDBTextEts"), {0, 14, 140, 7}, u("Nom"), &d.Societe);
    parts::value(band, u("QRDBTextCom"), {0, 21, 100, 7}, u("Commune"), &d.Societe);
}

// The class label and its head teacher, at y.
void classLine(Band *band, qreal y)
{
    TData1 &d = *Data1;
    parts::caption(band, u("QRLabelClass"), {0, y, 20, 7}, u("القسم :"));
    parts::value(band, u("QRDBTextClass"), {20, y, 30, 7}, u("Class"), &d.classes);
    parts::caption(band, u("QRLabelProf"), {58, y, 40, 7}, u("الأستاذ الرئيسي :"));
    parts::value(band, u("QRDBTextProf"), {98, y, 80, 7}, u("nomPrenomProf"), &d.classes);
}

// "بـــــ :" the commune, "في :" the print date; "المــــــديــــر" and his name at the end side.
void pageFooter(Report &page, qreal width)
{
    TData1 &d = *Data1;
    Band *footer = page.addBand(BandType::PageFooter, u("QRBandFooter"), 16);
    parts::caption(footer, u("QRLabelA"), {0, 1, 15, 7}, u("بـــــ :"));
    parts::value(footer, u("QRDBTextA"), {15, 1, 55, 7}, u("Commune"), &d.Societe);
    parts::caption(footer, u("QRLabelF"), {0, 8, 15, 7}, u("في :"));
    parts::value(footer, u("QRDBTextF"), {15, 8, 55, 7}, u("DateImp"), &d.IMP);
    Label *title = parts::caption(footer, u("QRLabelDirecteur"), {width - 80, 1, 70, 7},
                                  u("المــــــديــــر"));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    FieldText *name = parts::value(footer, u("QRDBTextDirect"), {width - 80, 8, 70, 7},
                                   u("Direct"), &d.Societe);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

} // namespace

// The elements whose content changes after the reports are built. The two build methods fill this
// struct; setPeriod and the count and percentage setters write through it. The pointers own
// nothing: the elements were created through the bands, so these are of use only while the reports
// exist.
struct TSC_Etat501::Cells
{
    Label *title = nullptr;
    Label *lastHeading = nullptr;
    FieldText *last = nullptr;
    FieldText *general = nullptr;
    // Null on A4, where the column is not built.
    FieldText *classRank = nullptr;
    Expression *generalAverage = nullptr;
    FieldText *physicalAverage = nullptr;
    std::map<int, FieldText *> average;
    // Has no entry for code 100, whose class average is physicalAverage.
    std::map<int, Expression *> classAverage;
    std::map<int, Label *> count;   // 0: the general column
    std::map<int, Label *> percent; // 0: the general column
    // The comparison page's count and percentage cells: annual, then certificate.
    std::map<int, std::pair<Label *, Label *>> annualCertificateCount;
    std::map<int, std::pair<Label *, Label *>> annualCertificatePercent;
};

const QList<int> &TSC_Etat501::subjects()
{
    // Built once, on the first call, in the order of the table, so the returned reference stays
    // good for later calls.
    static const QList<int> codes = [] {
        QList<int> list;
        for (const Subject &s : statementSubjects)
            list.append(s.code);
        return list;
    }();
    return codes;
}

const QList<int> &TSC_Etat501::comparedSubjects()
{
    static const QList<int> codes = [] {
        QList<int> list;
        for (const auto &[c, heading] : comparisonHeadings)
            list.append(c);
        return list;
    }();
    return codes;
}

// The order matters: the subject queries come first because Table1's lookup fields refer to them
// through Q() and B(), and the reports last because their cells name those fields. The paper size
// affects only QuickRep1. Nothing is opened here; that is left to open() and openCertificates().
TSC_Etat501::TSC_Etat501(Size size)
    : AVG100(&Data1->Data)
    , AVB100(&Data1->Data)
    , Table1(&Data1->Data, u("Notes"))
    , QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
    , m_size(size)
    , m_cells(std::make_unique<Cells>())
{
    TData1 &d = *Data1;
    for (const Subject &s : statementSubjects) {
        auto q = std::make_unique<db::Query>(
            &d.Data, subjectSql("SELECT DISTINCT Mat, Niv, \"Order\", Matiere, Profs, M1, M2, M3, MA",
                                "Note_Lig", s.code));
        q->setName(u("Q") + code(s.code));
        q->setParamSource(&d.S_classes);
        q->setFiltered(true);
        // Resolves the line's Profs to a name in Pers. The teacher cells under the subject
        // headings read it from the query's current line, not pupil by pupil.
        q->addLookupField(u("NomProf"), db::FieldType::Alpha, 40, &d.Pers, u("Profs"), u("Mat"),
                          u("NomPrenom"));
        for (const char *f : {"M1", "M2", "M3", "MA"})
            q->field(u(f)).displayFormat = u("0.00");
        m_q[s.code] = std::move(q);

        auto b = std::make_unique<db::Query>(
            &d.Data, subjectSql("SELECT DISTINCT Mat, Niv, Note as MF", "BEF", s.code));
        b->setName(u("B") + code(s.code));
        b->setParamSource(&d.S_classes);
        b->setFiltered(true);
        b->field(u("MF")).displayFormat = u("0.00");
        m_b[s.code] = std::move(b);
    }
    // Weighted by the coefficients, an exempt pupil's line left out whatever coefficient it
    // holds; the year divides by the third term's coefficients. The sums are made real so that
    // whole marks do not divide as integers.
    AVG100.setName(u("AVG100"));
    // Example for a term: marks 14 and 13 with coefficient 1 each, and a third line with N_Obs1 =
    // 101, give 27 * 1.0 / 2 = 13.50. The CASE has to stand in both sums, or the exempt line's
    // coefficient would still enlarge the divisor. If every line is exempt, both sums are NULL and
    // so is the average.
    AVG100.setSql(u("SELECT DISTINCT Niv, NumClass,\n"
                    "(Sum(CASE WHEN N_Obs1 = 101 THEN NULL ELSE M1 END)*1.0"
                    "/Sum(CASE WHEN N_Obs1 = 101 THEN NULL ELSE Coof1 END)) as AV1,\n"
                    "(Sum(CASE WHEN N_Obs2 = 101 THEN NULL ELSE M2 END)*1.0"
                    "/Sum(CASE WHEN N_Obs2 = 101 THEN NULL ELSE Coof2 END)) as AV2,\n"
                    "(Sum(CASE WHEN N_Obs3 = 101 THEN NULL ELSE M3 END)*1.0"
                    "/Sum(CASE WHEN N_Obs3 = 101 THEN NULL ELSE Coof3 END)) as AV3,\n"
                    "(Sum(CASE WHEN N_Obs3 = 101 THEN NULL ELSE MA END)*1.0"
                    "/Sum(CASE WHEN N_Obs3 = 101 THEN NULL ELSE Coof3 END)) as AVA\n"
                    "FROM  Note_Lig\n"
                    "WHERE (Niv=:Niv) AND (NumClass=:NumClass)\n"
                    "AND (Matiere = 100.0)\n"
                    "group by Niv, NumClass"));
    AVG100.setParamSource(&d.S_classes);
    AVB100.setName(u("AVB100"));
    // The certificate has a single mark, so there is a single average, named AVA like the annual
    // one in AVG100; the comparison page prints the two side by side.
    AVB100.setSql(u("SELECT DISTINCT Niv, NumClass,\n"
                    "(Sum(Note)*1.0/Sum(CoofBef)) as AVA\n"
                    "FROM  BEF\n"
                    "WHERE (Niv=:Niv) AND (NumClass=:NumClass)\n"
                    "AND (Matiere = 100.0)\n"
                    "group by Niv, NumClass"));
    AVB100.setParamSource(&d.S_classes);
    for (db::Query *q : {&AVG100, &AVB100}) {
        for (const char *f : {"AV1", "AV2", "AV3", "AVA"})
            q->field(u(f)).displayFormat = u("0.00");
    }

    Table1.setName(u("Table1"));
    Table1.setIndexFieldNames(u("Niv;NumClass;Nom"));
    // Keeps Table1 on the pupils of the current class, the same class that binds the subject
    // queries, so a lookup by Mat alone is enough.
    Table1.setMasterSource(&d.S_classes, u("Niv;NumClass"));
    Table1.setFiltered(true);
    const QString mat = u("Mat");
    for (const Subject &s : statementSubjects) {
        for (const char *suffix : suffixes) {
            // For subject 10 this makes Q10M1, Q10M2, Q10M3 and Q10MA, each found by the pupil's
            // Mat in that subject's query. setPeriod and buildComparison compose the same names,
            // so the pattern cannot change here alone.
            const QString name = u("Q") + code(s.code) + u("M") + u(suffix);
            Table1.addLookupField(name, db::FieldType::Number, 0, &Q(s.code), mat, mat,
                                  u("M") + u(suffix))
                .displayFormat = u("00.00");
        }
        Table1.addCalculatedField(u(s.rank), db::FieldType::Number).displayFormat = u("0");
        Table1.addLookupField(u("B") + code(s.code) + u("MF"), db::FieldType::Number, 0,
                              &B(s.code), mat, mat, u("MF"))
            .displayFormat = u("00.00");
    }
    for (int t = 1; t <= 3; ++t) {
        const QString n = QString::number(t);
        Table1.addLookupField(u("Ijaza") + n, db::FieldType::Alpha, 40, &d.Titres,
                              u("N_Ijaza") + n, u("Num"), u("Label"));
    }
    Table1.addLookupField(u("DesConsProf"), db::FieldType::Alpha, 80, &d.Decision,
                          u("N_DesConsProf"), u("Num"), u("Label"));
    for (const char *f : {"Nom", "Prenom", "Disponse"})
        Table1.addLookupField(u(f), db::FieldType::Alpha, 30, &d.ElevesTous, mat, mat, u(f));
    for (const char *f : {"M1", "M2", "M3", "MA"})
        Table1.field(u(f)).displayFormat = u("00.00");
    Table1.field(u("M_BEF")).displayFormat = u("0.00");
    Table1.onCalcFields = [this](db::Dataset &rows) {
        // Uses the ranks of the last rankSubjects call. A pupil without one gets an empty cell,
        // not 0; before the first call that goes for every pupil, as the maps are still empty.
        const QString pupil = rows.field(u("Mat")).asString();
        for (const Subject &s : statementSubjects) {
            db::Field &rank = rows.field(u(s.rank));
            const auto found = m_ranks[s.code].constFind(pupil);
            if (found == m_ranks[s.code].constEnd())
                rank.clear();
            else
                rank.setAsInteger(*found);
        }
    };

    buildStatement();
    buildComparison();
}

TSC_Etat501::~TSC_Etat501()
{
    // The certificates are closed separately because close() does not touch them.
    db::runQuietly([&] {
        close();
        closeCertificates();
    });
}

db::Query &TSC_Etat501::Q(int subject)
{
    // at() throws for a code outside statementSubjects instead of adding an empty entry that would
    // then be dereferenced.
    return *m_q.at(subject);
}

db::Query &TSC_Etat501::B(int subject)
{
    return *m_b.at(subject);
}

// The queries open before Table1, whose lookup fields read them. The certificate queries are left
// alone, so the comparison page needs openCertificates() as well; the statement does not.
void TSC_Etat501::open()
{
    for (auto &[c, q] : m_q)
        q->open();
    AVG100.open();
    Table1.open();
}

void TSC_Etat501::close()
{
    Table1.close();
    AVG100.close();
    for (auto &[c, q] : m_q)
        q->close();
}

void TSC_Etat501::openCertificates()
{
    for (auto &[c, b] : m_b)
        b->open();
    AVB100.open();
}

void TSC_Etat501::closeCertificates()
{
    AVB100.close();
    for (auto &[c, b] : m_b)
        b->close();
}

// Lays out the statement column by column: x moves on, and each subject puts its heading in the
// class band, its cell in the pupil line and its average, count and percentage in the foot, all at
// the same x. The cells start on the first term's fields until setPeriod points them elsewhere.
// Counts and percentages are created empty for setCount and setPercent to fill.
void TSC_Etat501::buildStatement()
{
    TData1 &d = *Data1;
    Report &page = QuickRep1;
    const bool a3 = m_size == Size::A3;
    page.setTitle(u("كشف المعدلات حسب المادة"));
    page.setPaper(a3 ? Paper::A3 : Paper::A4, QPageLayout::Landscape);
    // A4 takes 2 mm of each side margin for its columns.
    page.setMargins(a3 ? 10 : 8, 8, a3 ? 10 : 8, 8);
    page.setFont(parts::font(), 10);
    // These names are what expressions such as AVERAGE(Table1.M1) or eleves.Nom refer to.
    page.setDataset(u("Table1"), &Table1);
    page.setDataset(u("eleves"), &d.eleves);
    page.setDataset(u("AVG100"), &AVG100);

    // Wide enough for the row number, the decision and, on A4, the physical education column
    // (its exemption and share) at the designed type: A3 takes the room from the names, A4
    // from the side margins.
    const qreal width = a3 ? 400 : 281;
    // The columns below fill the width exactly. A3: 10 + 40 + 14 × 21 + 23 + 33 = 400. A4: 8.5 +
    // 32.5 + 13 × 15 + 13.5 + 12 + 19.5 = 281. Changing one width or the number of subjects means
    // finding the difference elsewhere.
    const qreal size = a3 ? 8 : 6.5;
    const qreal numberW = a3 ? 10 : 8.5;
    const qreal nameW = a3 ? 40 : 32.5;
    const qreal averageW = a3 ? 13 : 10;
    const qreal rankW = a3 ? 8 : 5;
    const qreal physicalW = a3 ? averageW : 13.5;
    // The general column holds "100.00%" of a class where all pass; the decision takes two
    // lines of the last.
    const qreal generalW = a3 ? 15 : 12;
    const qreal classRankW = a3 ? 8 : 0;
    const qreal lastW = a3 ? 33 : 19.5;
    // A4 has no rank cell for physical education.
    const auto ranked = [a3](int c) { return a3 || c != physical; };

    Band *cls = page.addDetail(u("QRBand1"), 50, &d.classes);
    // The column headings sit in the class band, so each class opens a page with its own title,
    // teachers and headings.
    cls->setForceNewPage(true);
    heading(cls);
    m_cells->title = parts::caption(cls, u("QRLabelTitre"), {width / 2 - 80, 14, 160, 8},
                                    u(titles[0]), 14);
    m_cells->title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    classLine(cls, 29);

    // The rows step through the data module's eleves, while marks and ranks are read from Table1;
    // name and figures belong together only as long as both stand on the same pupil.
    Band *line = page.addSubDetail(u("QRSubDetail1"), 6, cls, &d.eleves);
    Band *summary = line->footer(20);
    summary->setPrintIfEmpty(true);

    qreal x = 0;
    framed(cls, u("QRLabelNum"), {x, 37, numberW, 12}, u("الرقم"), size);
    Expression *number = framedExpression(line, u("QRExprNum"), {x, 0, numberW, 6}, u("COUNT"),
                                          size);
    number->setMask(u("00"));
    x += numberW;
    framed(cls, u("QRLabelNom"), {x, 37, nameW, 12}, u("اللقب و الإسم"), size);
    Expression *name = framedExpression(line, u("QRExprNom"), {x, 0, nameW, 6},
                                        u("eleves.Nom + '  ' + eleves.Prenom"), size);
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const qreal captionW = numberW + nameW;
    framed(summary, u("QRLabelMoy"), {0, 1, captionW, 6}, u("معــدل القســم :"), size);
    framed(summary, u("QRLabelNbr"), {0, 7, captionW, 6},
           u("عـدد التلاميـذ الحاصلين فـوق 10 :"), size);
    framed(summary, u("QRLabelTaux"), {0, 13, captionW, 6}, u("النسبـــــــــة :"), size);
    x += nameW;

    Label *exempt = nullptr;
    FieldText *physicalRank = nullptr;
    for (const Subject &s : statementSubjects) {
        const QString c = code(s.code);
        const qreal cellW = s.code == physical ? physicalW : averageW;
        const qreal w = cellW + (ranked(s.code) ? rankW : 0);
        framed(cls, u("QRLabelM") + c, {x, 37, w, 6}, u(a3 ? s.a3 : s.a4), size);
        // A little smaller than the headings, but no smaller than can be read.
        FieldText *teacher = framedField(cls, u("QRDBTextProf") + c, {x, 43, w, 6},
                                         u("NomProf"), &Q(s.code),
                                         std::max(size - 1.5, report::kSmallestPoints));
        teacher->setWordWrap(true);
        m_cells->average[s.code] = framedField(line, u("QRDBTextQ") + c, {x, 0, cellW, 6},
                                               u("Q") + c + u("M1"), &Table1, size);
        if (ranked(s.code)) {
            FieldText *rank = framedField(line, u("QRDBTextP") + c, {x + cellW, 0, rankW, 6},
                                          u(s.rank), &Table1, size);
            if (s.code == physical)
                physicalRank = rank;
        }
        if (s.code == physical) {
            // Lies over the average and rank cells with their joint width, hidden until
            // beforePrint swaps it in for an exempt pupil.
            exempt = framed(line, u("QRLabelDispense"), {x, 0, w, 6}, u("معفي(ة)"), size);
            exempt->setVisible(false);
            // Taken from AVG100 rather than averaged over the printed cells: that query leaves
            // exempt lines out, a condition the AVERAGE expressions do not carry.
            m_cells->physicalAverage = framedField(summary, u("QRDBTextAV100"), {x, 1, w, 6},
                                                   u("AV1"), &AVG100, size);
            m_cells->physicalAverage->setMask(u("0.00"));
        } else {
            Expression *average = framedExpression(summary, u("QRExprMoy") + c, {x, 1, w, 6},
                                                   u("AVERAGE(Table1.Q") + c + u("M1)"), size);
            average->setMask(u("0.00"));
            // The expression stands in the foot but gathers its values from the pupil line; the
            // group reset starts it afresh for each class.
            average->setMaster(line);
            average->setReset(Expression::Reset::Group);
            m_cells->classAverage[s.code] = average;
        }
        m_cells->count[s.code] = framed(summary, u("QRLabelNbr") + c, {x, 7, w, 6}, {}, size);
        m_cells->percent[s.code] = framed(summary, u("QRLabelTaux") + c, {x, 13, w, 6}, {},
                                          size);
        x += w;
    }

    const qreal generalSpan = generalW + classRankW;
    framed(cls, u("QRLabelMoyG"), {x, 37, generalSpan, 6}, u("المعدل"), size);
    framed(cls, u("QRLabelAnnee"), {x, 43, generalSpan, 6}, u("العام"), size);
    m_cells->general = framedField(line, u("QRDBTextMoy"), {x, 0, generalW, 6}, u("M1"), &Table1,
                                   size);
    if (a3) {
        m_cells->classRank = framedField(line, u("QRDBTextPos"), {x + generalW, 0, classRankW, 6},
                                         u("PosT1"), &Table1, size);
    }
    m_cells->generalAverage = framedExpression(summary, u("QRExprMoyG"), {x, 1, generalSpan, 6},
                                               u("AVERAGE(Table1.M1)"), size);
    m_cells->generalAverage->setMask(u("0.00"));
    m_cells->generalAverage->setMaster(line);
    m_cells->generalAverage->setReset(Expression::Reset::Group);
    m_cells->count[0] = framed(summary, u("QRLabelNbrG"), {x, 7, generalSpan, 6}, {}, size);
    m_cells->percent[0] = framed(summary, u("QRLabelTauxG"), {x, 13, generalSpan, 6}, {}, size);
    x += generalSpan;
    m_cells->lastHeading = framed(cls, u("QRLabelLast"), {x, 37, lastW, 12}, u("الإجازة"), size);
    m_cells->last = framedField(line, u("QRDBTextLast"), {x, 0, lastW, 6}, u("Ijaza1"), &Table1,
                                size);
    // A decision ("ينتقل إلى المستوى الأعلى") is wider than the A4 cell: a second line.
    m_cells->last->setWordWrap(true);

    // An exempt pupil's physical education reads "معفي(ة)" in place of its average and rank.
    FieldText *physicalAverage = m_cells->average[physical];
    // The same elements serve each pupil in turn, so visibility is set both ways; setting it only
    // for exempt pupils would leave the label on those after them. The rank pointer is null on A4,
    // hence the test.
    line->beforePrint = [exempt, physicalAverage, physicalRank](bool &) {
        const bool dispensed = Data1->eleves.field(u("Disponse")).asString() == u("نعم");
        exempt->setVisible(dispensed);
        physicalAverage->setVisible(!dispensed);
        if (physicalRank)
            physicalRank->setVisible(!dispensed);
    };
    pageFooter(page, width);
}

// Lays out annual averages against certificate marks by the same column-by-column method as the
// statement, but with the rows taken straight from Table1. Its fields are fixed on the year, so
// setPeriod does not alter its cells.
void TSC_Etat501::buildComparison()
{
    TData1 &d = *Data1;
    Report &page = QuickRep2;
    page.setTitle(u("جدول مقارنة النتائج السنوية مع نتائج ش.ت.أ حسب المادة"));
    page.setPaper(Paper::A3, QPageLayout::Landscape);
    // The row number and the pupil's code take 1.5 mm of each side margin, to print at the
    // designed type.
    page.setMargins(8.5, 8, 8.5, 8);
    page.setFont(parts::font(), 10);
    page.setDataset(u("Table1"), &Table1);
    page.setDataset(u("AVG100"), &AVG100);
    page.setDataset(u("AVB100"), &AVB100);

    const qreal width = 403;
    const qreal size = 8;
    const qreal half = 12;
    const qreal numberW = 10;
    const qreal codeW = 17;
    // What the 14 pairs leave over: 403 - 10 - 17 - 28 × 12 = 40 mm. The surname then gets 24 and
    // the first name 16.
    const qreal nameW = width - numberW - codeW - 28 * half;

    Band *cls = page.addDetail(u("QRBand1"), 54, &d.classes);
    cls->setForceNewPage(true);
    heading(cls);
    Label *title = parts::caption(cls, u("QRLabelTitre"), {width / 2 - 100, 14, 200, 8},
                                  u("جدول مقارنة النتائج السنوية مع نتائج ش.ت.أ حسب المادة"), 14);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    classLine(cls, 29);

    Band *line = page.addSubDetail(u("QRSubDetail1"), 6, cls, &Table1);
    Band *summary = line->footer(20);
    summary->setPrintIfEmpty(true);

    qreal x = 0;
    framed(cls, u("QRLabelNum"), {x, 37, numberW, 16}, u("الرقم"), size);
    framedExpression(line, u("QRExprNum"), {x, 0, numberW, 6}, u("COUNT"), size)
        ->setMask(u("00"));
    x += numberW;
    framed(cls, u("QRLabelMat"), {x, 37, codeW, 16}, u("رمز التلميذ"), size);
    framedField(line, u("QRDBTextMat"), {x, 0, codeW, 6}, u("Mat"), &Table1, size);
    x += codeW;
    framed(cls, u("QRLabelNom"), {x, 37, nameW, 16}, u("اللقب و الإسم"), size);
    // Surnames run longer than first names ("بن ..."): the surname takes three fifths of the
    // column, and a long name a second line rather than run over the next cell.
    const qreal surnameW = nameW * 3 / 5;
    framedField(line, u("QRDBTextNom"), {x, 0, surnameW, 6}, u("Nom"), &Table1, size)
        ->setWordWrap(true);
    framedField(line, u("QRDBTextPrenom"), {x + surnameW, 0, nameW - surnameW, 6}, u("Prenom"),
                &Table1, size)
        ->setWordWrap(true);
    framed(summary, u("QRLabelMoy"), {0, 1, x + nameW, 6}, u("معــدل القســم :"), size);
    framed(summary, u("QRLabelNbr"), {0, 7, x + nameW, 6},
           u("عـدد التلاميـذ الحاصلين فـوق 10 :"), size);
    framed(summary, u("QRLabelTaux"), {0, 13, x + nameW, 6}, u("النسبـــــــــة :"), size);
    x += nameW;

    // Two sub-columns per column: the year's average and the certificate mark.
    const auto pair = [&](const QString &key, const QString &annualField,
                          const QString &certificateField, const QString &annualAverage,
                          const QString &certificateAverage, int subject) {
        // x is captured by reference, so the pair lands where the loop has got to, and the caller
        // moves x on afterwards. key, the subject code or G, keeps the element names unique.
        framed(cls, u("QRLabelMS") + key, {x, 48, half, 5}, u("م.س"), size);
        framed(cls, u("QRLabelBF") + key, {x + half, 48, half, 5}, u("ش.ت.أ"), size);
        FieldText *annual = framedField(line, u("QRDBTextMS") + key, {x, 0, half, 6},
                                        annualField, &Table1, size);
        FieldText *certificate = framedField(line, u("QRDBTextBF") + key, {x + half, 0, half, 6},
                                             certificateField, &Table1, size);
        // Here both averages are read ready-made, the annual one from AVG100 and the certificate
        // one from AVB100; the other columns average Table1's fields over the lines.
        if (subject == physical) {
            framedField(summary, u("QRDBTextAVG") + key, {x, 1, half, 6}, u("AVA"), &AVG100,
                        size)
                ->setMask(u("0.00"));
            framedField(summary, u("QRDBTextAVB") + key, {x + half, 1, half, 6}, u("AVA"),
                        &AVB100, size)
                ->setMask(u("0.00"));
            Label *e1 = framed(line, u("QRLabelDispMS"), {x, 0, half, 6}, u("معفي(ة)"), size);
            Label *e2 = framed(line, u("QRLabelDispBF"), {x + half, 0, half, 6}, u("معفي(ة)"),
                               size);
            e1->setVisible(false);
            e2->setVisible(false);
            // Set once, when the pair for code 100 is built. The element pointers are copied into
            // the handler because these locals are gone by the time the page prints. Table1 is
            // also the row source here, so the exemption is read from its lookup field, not from
            // eleves.
            line->beforePrint = [this, annual, certificate, e1, e2](bool &) {
                const bool dispensed = Table1.field(u("Disponse")).asString() == u("نعم");
                annual->setVisible(!dispensed);
                certificate->setVisible(!dispensed);
                e1->setVisible(dispensed);
                e2->setVisible(dispensed);
            };
        } else {
            for (auto [dx, expression, n] :
                 {std::tuple{0.0, annualAverage, u("QRExprMS")},
                  std::tuple{half, certificateAverage, u("QRExprBF")}}) {
                Expression *e = framedExpression(summary, n + key, {x + dx, 1, half, 6},
                                                 expression, size);
                e->setMask(u("0.00"));
                e->setMaster(line);
                e->setReset(Expression::Reset::Group);
            }
        }
        Label *annualCount = framed(summary, u("QRLabelNbrMS") + key, {x, 7, half, 6}, {}, size);
        Label *certificateCount = framed(summary, u("QRLabelNbrBF") + key,
                                         {x + half, 7, half, 6}, {}, size);
        Label *annualPercent = framed(summary, u("QRLabelTauxMS") + key, {x, 13, half, 6}, {},
                                      size - 1);
        Label *certificatePercent = framed(summary, u("QRLabelTauxBF") + key,
                                           {x + half, 13, half, 6}, {}, size - 1);
        m_cells->annualCertificateCount[subject] = {annualCount, certificateCount};
        m_cells->annualCertificatePercent[subject] = {annualPercent, certificatePercent};
    };

    for (const auto &[subject, caption] : comparisonHeadings) {
        const QString c = code(subject);
        framed(cls, u("QRLabelM") + c, {x, 37, 2 * half, 6}, u(caption), size);
        FieldText *teacher = framedField(cls, u("QRDBTextProf") + c, {x, 43, 2 * half, 5},
                                         u("NomProf"), &Q(subject), size - 2);
        teacher->setWordWrap(true);
        pair(c, u("Q") + c + u("MA"), u("B") + c + u("MF"), u("AVERAGE(Table1.Q") + c + u("MA)"),
             u("AVERAGE(Table1.B") + c + u("MF)"), subject);
        x += 2 * half;
    }
    framed(cls, u("QRLabelMoyG"), {x, 37, 2 * half, 6}, u("المعدل"), size);
    framed(cls, u("QRLabelAnnee"), {x, 43, 2 * half, 5}, u("العام"), size);
    // Passing 0 as the subject takes the ordinary branch and files the cells under key 0.
    pair(u("G"), u("MA"), u("M_BEF"), u("AVERAGE(Table1.MA)"), u("AVERAGE(Table1.M_BEF)"), 0);
    pageFooter(page, width);
}

// Fills m_ranks, pupil to rank for each subject, for the class on which classes stands. It needs
// open() beforehand, since closed queries are skipped, and has to run again when the class
// changes; setPeriod calls it.
void TSC_Etat501::rankSubjects(int period)
{
    TData1 &d = *Data1;
    // Cleared before the test, so that without a current class the ranks print blank rather than
    // keep another class's.
    m_ranks.clear();
    if (!d.classes.isActive() || d.classes.isEmpty())
        return;
    const int level = int(d.classes.field(u("Niv")).asInteger());
    const int classNumber = int(d.classes.field(u("NumClass")).asInteger());
    // Periods count from 0 and terms from 1: period 0 asks for term 1, period 2 for term 3, and
    // period 3 takes the year's ranks.
    const QHash<QString, int> ranks =
        period == 3 ? grades::yearSubjectRanks(d.Data, level, classNumber)
                    : grades::termSubjectRanks(d.Data, level, classNumber, period + 1);
    const QString average = u("M") + u(suffixes[period]);
    for (auto &[subject, q] : m_q) {
        if (!q->isActive())
            continue;
        QHash<QString, int> &pupils = m_ranks[subject];
        QSet<QString> seen;
        db::Field &mat = q->field(u("Mat"));
        db::Field &mark = q->field(average);
        // The pupil's cells read his first line in the subject: so does his rank. An empty
        // average has none.
        for (q->first(); !q->eof(); q->next()) {
            const QString pupil = mat.asString();
            if (seen.contains(pupil))
                continue;
            // Recorded before the mark is tested, so that an empty first line settles the matter:
            // with a null M1 on the first line and 12 on a second, the pupil gets no rank, in
            // keeping with his empty cell.
            seen.insert(pupil);
            const auto found = ranks.constFind(grades::subjectRankKey(*q));
            if (!mark.isNull() && found != ranks.constEnd())
                pupils.insert(pupil, *found);
        }
        // Back to the first line, because the loop ends past the last one and the teacher cell
        // reads the current line.
        q->first();
    }
}

// Points the statement at a period, 0 to 3. Period 1 turns the cells of subject 10 to Q10M2 and
// their average to AVERAGE(Table1.Q10M2), and the general column to M2. The subject rank cells
// keep their fields, since rankSubjects changes the values behind them. Call it after open(), and
// again for another class. Counts and percentages are not touched and must be set separately.
void TSC_Etat501::setPeriod(int period)
{
    rankSubjects(period);
    const QString suffix = u(suffixes[period]);
    for (auto &[subject, cell] : m_cells->average)
        cell->setField(u("Q") + code(subject) + u("M") + suffix, &Table1);
    for (auto &[subject, average] : m_cells->classAverage)
        average->setExpression(u("AVERAGE(Table1.Q") + code(subject) + u("M") + suffix + u(")"));
    m_cells->physicalAverage->setField(u("AV") + suffix, &AVG100);
    m_cells->general->setField(u("M") + suffix, &Table1);
    m_cells->generalAverage->setExpression(u("AVERAGE(Table1.M") + suffix + u(")"));
    // Only A3 has this cell. The year's rank field is plain PosT, without the A that the other
    // annual fields carry.
    if (m_cells->classRank)
        m_cells->classRank->setField(period == 3 ? u("PosT") : u("PosT") + suffix, &Table1);
    const bool year = period == 3;
    m_cells->lastHeading->setText(year ? u("القرار النهائي") : u("الإجازة"));
    m_cells->last->setField(year ? u("DesConsProf") : u("Ijaza") + suffix, &Table1);
    m_cells->title->setText(u(titles[period]));
}

// Subject 0 is the general column. For a code without a column at() throws.
void TSC_Etat501::setCount(int subject, int count)
{
    m_cells->count.at(subject)->setText(QString::number(count));
}

// The text is printed as given, so the caller formats it, percent sign included.
void TSC_Etat501::setPercent(int subject, const QString &percent)
{
    m_cells->percent.at(subject)->setText(percent);
}

// Takes the codes of comparedSubjects(), or 0 for the general column. Code 120 is not among them,
// so at() throws for it.
void TSC_Etat501::setComparisonCounts(int subject, int annual, int certificate)
{
    const auto &[a, c] = m_cells->annualCertificateCount.at(subject);
    a->setText(QString::number(annual));
    c->setText(QString::number(certificate));
}

void TSC_Etat501::setComparisonPercents(int subject, const QString &annual,
                                        const QString &certificate)
{
    const auto &[a, c] = m_cells->annualCertificatePercent.at(subject);
    a->setText(annual);
    c->setText(certificate);
}
