/*
 * Prints class averages level by level: for the first level the intake of non-repeaters with its
 * admission average, then for each level its classes with seven subject averages. Divs drives it
 * all: through S_Divs its current level feeds the two class tables and the level parameter of the
 * queries. The printed figures are lookup fields of the tables, which find a class's row in a
 * grouped query by level and class number. The constructor picks the schema of the grade lines,
 * wires this up and builds the report; open() has to run before printing.
 */
#include "grades/SC_Etat481.h"

#include "data/Data1.h"
#include "grades/EvolutionRules.h"
#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/db/Quiet.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/sys/Paths.h"
#include "pupils/ReportParts.h"

#include <QDir>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;

constexpr qreal width = 190;

struct Subject
{
    int code;
    const char *caption;
};
// Array order is column order. Index k gives query and field number k + 2: code 10 becomes Query2
// and AVG2, and code 50, the last, Query8 and AVG8. The size 7 also bounds the loops and divides
// the page width.
const Subject subjects[7] = {{10, "رياضيات"},   {20, "علوم"},       {30, "تكنولوجيا"},
                             {40, "ل.عربية"},   {60, "ل.فرنسية"},   {70, "ل.إنجليزية"},
                             {50, "إجتماعيات"}};

// The schema of last year's grade lines, or empty when that folder or its table is missing.
QString lastYearSchema(db::Database &school, const QString &folder)
{
    if (folder.isEmpty() || !QDir(sys::resolvePath(folder)).exists())
        return {};
    try {
        const QString schema = school.folderSchema(folder);
        // The folder may exist without grade lines, so the schema's own catalogue is asked for the
        // table, whatever the case of its name. A count of 0 gives the same empty result as a
        // missing folder.
        const QVariant found = school.scalar(
            u("select count(*) from %1.sqlite_master where type = 'table'"
              " and name = 'Note_Lig' collate nocase")
                .arg(schema));
        return found.toInt() > 0 ? schema : QString();
    } catch (const db::Error &) {
        // A database error counts as having no last year: the constructor then reads this year's
        // lines instead of failing.
        return {};
    }
}

void classLabel(db::Dataset &c)
{
    c.field(u("class")).setAsString(grades::evolution::classLabel(
        int(c.field(u("Niv")).asInteger()), int(c.field(u("NumClass")).asInteger())));
}

} // namespace

TSC_Etat481::TSC_Etat481(const QString &lastYearFolder)
    : Divs(&Data1->Data, u("Divs"))
    , S_Divs(&Divs)
    , Table0(&Data1->Data, u("Classes"))
    , Table1(&Data1->Data, u("Classes"))
    , Query1(&Data1->Data)
    , QuickRep1(QStringLiteral("QuickRep1"))
{
    db::Database &school = Data1->Data;
    const QString schema = lastYearSchema(school, lastYearFolder);
    m_lastYear = !schema.isEmpty();
    // The prefix decides which grade lines the subject queries join; the pupils come from the
    // unprefixed eleves in either case.
    const QString lines = (m_lastYear ? schema : u("main")) + u(".\"Note_Lig\"");

    Divs.setName(u("Divs"));
    Divs.setIndexFieldNames(u("Niv"));
    Query1.setName(u("Query1"));
    // coalesce makes a null redoublant count as not repeating; a bare comparison with NULL would
    // drop that pupil. avg skips pupils whose admission average is null, while count(mat) still
    // counts them.
    Query1.setSql(u("select niv, numclass, count(mat) as total2, avg(Madm7) as Madm7 "
                    "from eleves where niv=:niv and coalesce(redoublant, '') <> :yes "
                    "group by niv, numclass"));
    Query1.setParam(u("yes"), u("نعم"));
    // Supplies :niv from the current level, so the query holds the classes of one level at a time.
    Query1.setParamSource(&S_Divs);

    const QString key = u("Niv;NumClass");
    for (db::Table *t : {&Table0, &Table1}) {
        t->setIndexFieldNames(key);
        t->setMasterSource(&S_Divs, u("Niv"));
        t->addCalculatedField(u("class"), db::FieldType::Alpha, 10);
        t->onCalcFields = classLabel;
    }
    Table0.setName(u("Table0"));
    Table1.setName(u("Table1"));
    // Printed under the first level only.
    Table0.setFilter(u("Niv=1"));
    Table0.setFiltered(true);
    Table0.addLookupField(u("Total2"), db::FieldType::Long, 0, &Query1, key, u("niv;numclass"),
                          u("total2"));
    Table0.addLookupField(u("Madm7"), db::FieldType::Number, 0, &Query1, key,
                          u("niv;numclass"), u("Madm7"));

    for (int k = 0; k < 7; ++k) {
        // Pupils are grouped by their class in eleves, not by the one in the grade lines: a pupil
        // now in class 2 of level 3 counts there, with the average that the chosen grade lines
        // hold under his mat. A pupil without such a line is left out of both count and average.
        auto query = std::make_unique<db::Query>(
            &school, u("select d1.Niv, d1.NumClass, count(d1.Mat) as Total, AVG(d2.ma) as Avg1 "
                       "from eleves D1, ")
                         + lines
                         + u(" D2 where d1.mat=d2.mat and d2.matiere=:matiere and d1.niv=:niv "
                             "group by d1.Niv, d1.NumClass"));
        query->setName(QStringLiteral("Query%1").arg(k + 2));
        query->setParam(u("matiere"), subjects[k].code);
        query->setParamSource(&S_Divs);
        // Total comes from the first subject alone, so the printed count is that of the lines
        // joined for code 10, not the size of the class.
        if (k == 0) {
            Table1.addLookupField(u("Total"), db::FieldType::Long, 0, query.get(), key,
                                  u("Niv;NumClass"), u("Total"));
        }
        Table1.addLookupField(QStringLiteral("AVG%1").arg(k + 2), db::FieldType::Number, 0,
                              query.get(), key, u("Niv;NumClass"), u("Avg1"));
        // Moving the unique_ptr leaves the query where it is in memory, so the address given to
        // the lookup fields above stays valid.
        subjectQueries[k] = std::move(query);
    }
    build();
}

TSC_Etat481::~TSC_Etat481()
{
    db::runQuietly([&] {
        close();
    });
}

void TSC_Etat481::open()
{
    // Divs must stand on a level before the queries take :niv from it, and the queries are opened
    // before the tables that look their figures up.
    Divs.open();
    Divs.first();
    Query1.open();
    for (auto &q : subjectQueries)
        q->open();
    Table0.open();
    Table1.open();
}

void TSC_Etat481::close()
{
    Table0.close();
    Table1.close();
    for (auto &q : subjectQueries)
        q->close();
    Query1.close();
    Divs.close();
}

void TSC_Etat481::build()
{
    TData1 &d = *Data1;
    Report &page = QuickRep1;
    page.setTitle(u("معدلات الأقسام"));
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(10, 10, 10, 10);
    page.setFont(parts::font(), 12);

    Band *header = page.addBand(BandType::PageHeader, u("QRBand1"), 34);
    parts::value(header, u("QRDBText1"), {0, 0, 110, 7}, u("Nom"), &d.Societe);
    parts::value(header, u("QRDBText2"), {110, 0, 80, 7}, u("Commune"), &d.Societe);
    parts::caption(header, u("QRLabel1"), {0, 8, 36, 7}, u("السنة الدراسية :"));
    parts::value(header, u("QRDBText3"), {36, 8, 14, 7}, u("Ann1"), &d.Societe);
    parts::caption(header, u("QRLabel2"), {50, 8, 4, 7}, u("-"), 12, false);
    parts::value(header, u("QRDBText4"), {54, 8, 14, 7}, u("Ann2"), &d.Societe);
    parts::caption(header, u("QRLabel3"), {0, 17, width, 9}, u("معدلات الأقسام"), 16)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    Band *level = page.addDetail(u("QRBand2"), 0, &Divs);

    // The new first-years.
    const qreal classWidth = 30;
    const qreal figureWidth = 30;
    Band *intake = page.addSubDetail(u("QRSubDetail1"), 7, level, &Table0);
    Band *intakeHead = intake->header(17);
    parts::caption(intakeHead, u("QRLabel4"), {0, 0, width, 8},
                   u("المسجلون الجدد في مستوى السنة الأولى متوسط"), 13)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::heading(intakeHead, u("QRLabel5"), {0, 9, classWidth, 8}, u("القسم"));
    parts::heading(intakeHead, u("QRLabel6"), {classWidth, 9, figureWidth, 8}, u("العدد"));
    parts::heading(intakeHead, u("QRLabel7"), {classWidth + figureWidth, 9, figureWidth, 8},
                   u("معدل القبول"));
    parts::cell(intake, u("QRDBText5"), {0, 0, classWidth, 7}, u("class"), &Table0);
    parts::cell(intake, u("QRDBText6"), {classWidth, 0, figureWidth, 7}, u("Total2"), &Table0);
    parts::cell(intake, u("QRDBText7"), {classWidth + figureWidth, 0, figureWidth, 7},
                u("Madm7"), &Table0)
        ->setMask(u("0.00"));
    Band *intakeFoot = intake->footer(12);
    parts::heading(intakeFoot, u("QRLabel8"), {0, 0, classWidth, 7}, u("المعدل العام :"), 10)
        ->setWordWrap(false);
    const auto total = [](Band *band, const QString &name, const QRectF &at,
                          const QString &expression, const char *mask) {
        // The group reset makes each level's foot total its own classes. A null mask leaves the
        // whole-number counts unformatted.
        Expression *e = band->addExpression(name, at, expression);
        e->setReset(Expression::Reset::Group);
        if (mask)
            e->setMask(u(mask));
        e->setFont(parts::font(), 11, true);
        e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        e->frame().setAll(true);
        return e;
    };
    total(intakeFoot, u("QRExpr1"), {classWidth, 0, figureWidth, 7}, u("SUM(Table0.Total2)"),
          nullptr);
    // Averages the class figures, one vote per class: 12.00 for a class of 20 and 15.00 for one of
    // 40 give 13.50, where a mean over pupils would give 14.00.
    total(intakeFoot, u("QRExpr2"), {classWidth + figureWidth, 0, figureWidth, 7},
          u("AVERAGE(Table0.Madm7)"), "0.00");

    // Every level: last year's subject averages of its classes.
    const qreal cls = 24;
    const qreal count = 18;
    // (190 - 24 - 18) / 7 gives about 21.1 mm a subject.
    const qreal subject = (width - cls - count) / 7;
    Band *classes = page.addSubDetail(u("QRSubDetail2"), 7, level, &Table1);
    // A level without classes still prints its heading. The intake block goes without this
    // setting, as it is empty under the levels above the first.
    classes->setPrintIfEmpty(true);
    Band *head = classes->header(20);
    parts::value(head, u("QRDBText8"), {0, 2, width, 8}, u("Label"), &Divs, 13)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::heading(head, u("QRLabel9"), {0, 11, cls, 9}, u("القسم"));
    parts::heading(head, u("QRLabel10"), {cls, 11, count, 9}, u("العدد"));
    parts::cell(classes, u("QRDBText9"), {0, 0, cls, 7}, u("class"), &Table1);
    parts::cell(classes, u("QRDBText10"), {cls, 0, count, 7}, u("Total"), &Table1);
    Band *foot = classes->footer(12);
    parts::heading(foot, u("QRLabel11"), {0, 0, cls, 7}, u("المعدل العام :"), 9)
        ->setWordWrap(false);
    total(foot, u("QRExpr3"), {cls, 0, count, 7}, u("SUM(Table1.Total)"), nullptr);
    for (int k = 0; k < 7; ++k) {
        const qreal x = cls + count + k * subject;
        const QString field = QStringLiteral("AVG%1").arg(k + 2);
        parts::heading(head, QStringLiteral("QRLabelS%1").arg(k + 2), {x, 11, subject, 9},
                       u(subjects[k].caption), 10);
        parts::cell(classes, QStringLiteral("QRDBTextS%1").arg(k + 2), {x, 0, subject, 7}, field,
                    &Table1)
            ->setMask(u("0.00"));
        total(foot, QStringLiteral("QRExprS%1").arg(k + 2), {x, 0, subject, 7},
              u("AVERAGE(Table1.") + field + u(")"), "0.00");
    }

    Band *summary = page.addBand(BandType::Summary, u("QRBand3"), 32);
    parts::closingBlock(summary, 110, 2);
}
