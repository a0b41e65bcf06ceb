/*
 * Builds two A4 lists that set the first-years' term and annual averages beside their admission
 * average. Both reports share one column table, page set-up and title block, and differ in the
 * dataset behind the rows. The first prints Query1, which selects by the school in its num
 * parameter, so num has to be set and the query opened before printing. The second prints the data
 * module's Table1; its heading texts are built blank, so one of the two mode methods has to be
 * called first. The destructor closes the query quietly.
 */
#include "grades/SC_Etat391.h"

#include "data/Data1.h"
#include "data/PupilRules.h"
#include "grades/EvolutionRules.h"
#include "platform/db/Quiet.h"
#include "platform/db/Field.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ReportParts.h"

#include <optional>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;

// 2 mm of each side margin go to the row number and the pupil's code.
constexpr qreal width = 194;

// One printed column. Its position in the array, counted from 1, goes into the element names, so
// the class column, the fifth, becomes QRLabelH5 and QRDBTextL5, which the mode methods look up by
// name. Inserting a column before it would make them change the wrong one.
struct Column
{
    const char *caption;
    const char *field; // nullptr: the running number
    qreal width;
    bool average;
};
// The widths add up to the 194 mm between the margins: 12 + 20 + 24.5 + 24.5 + 16 + 23 + 14 + 4 ×
// 15. Widening one column means narrowing another.
const Column columns[] = {{"الرقم", nullptr, 12, false},
                          {"رمز التلميذ", "Mat", 20, false},
                          {"اللقب", "Nom", 24.5, false},
                          {"الإسم", "Prenom", 24.5, false},
                          {"القسم المعاد", "Class", 16, false},
                          {"تاريخ الإزدياد", "DateNess", 23, false},
                          {"معدل\nالقبول", "Madm7", 14, true},
                          {"م الفصل\nالأول", "M1", 15, true},
                          {"م الفصل\nالثاني", "M2", 15, true},
                          {"م الفصل\nالثالث", "M3", 15, true},
                          {"المعدل\nالعام", "MA", 15, true}};

void setUp(Report &page)
{
    page.setTitle(u("مقارنة نتائج السنة 1م مع معدل القبول"));
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(8, 10, 8, 10);
    page.setFont(parts::font(), 12);
}

// School and commune, the year, the title; returns the height used.
qreal titleLines(Band *title)
{
    TData1 &d = *Data1;
    parts::value(title, u("QRDBText1"), {0, 0, 110, 7}, u("Nom"), &d.Societe);
    parts::value(title, u("QRDBText2"), {110, 0, 80, 7}, u("Commune"), &d.Societe);
    parts::caption(title, u("QRLabel1"), {0, 8, 36, 7}, u("السنة الدراسية :"));
    parts::value(title, u("QRDBText3"), {36, 8, 14, 7}, u("Ann1"), &d.Societe);
    parts::caption(title, u("QRLabel2"), {50, 8, 4, 7}, u("-"), 12, false);
    parts::value(title, u("QRDBText4"), {54, 8, 14, 7}, u("Ann2"), &d.Societe);
    parts::caption(title, u("QRLabel3"), {0, 17, width, 9},
                   u("مقارنة نتائج السنة 1م مع معدل القبول"), 16)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The last title line ends at 17 + 9 = 26 mm. Returning 28 leaves a 2 mm gap, and an 8 mm line
    // placed there ends at 36, inside the 40 mm title band.
    return 28;
}

// The column heads and the line of a pupil over dataset.
void table(Band *head, Band *line, db::Dataset *dataset)
{
    qreal x = 0;
    int n = 1;
    for (const Column &c : columns) {
        parts::heading(head, QStringLiteral("QRLabelH%1").arg(n), {x, 0, c.width, 12},
                       u(c.caption), 10);
        if (c.field) {
            FieldText *f = parts::cell(line, QStringLiteral("QRDBTextL%1").arg(n),
                                       {x, 0, c.width, 7}, u(c.field), dataset, 10);
            if (c.average)
                f->setMask(u("0.00"));
        } else {
            Expression *number = line->addExpression(u("QRExprN"), {x, 0, c.width, 7}, u("COUNT"));
            // Restarts the count with each group, so that rows hanging under a master are numbered
            // from 1 for each class.
            number->setReset(Expression::Reset::Group);
            number->setFont(parts::font(), 10, false);
            number->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            number->frame().setAll(true);
        }
        x += c.width;
        ++n;
    }
}

} // namespace

TSC_Etat391::TSC_Etat391()
    : Query1(&Data1->Data)
    , QuickRep1(QStringLiteral("QuickRep1"))
    , QuickRep3(QStringLiteral("QuickRep3"))
{
    Query1.setName(u("Query1"));
    // The join is inner, so a pupil without a record in notes is left out. The highest admission
    // average comes first; equal averages follow surname, then first name.
    Query1.setSql(u("select d.mat, d.nom, d.prenom, d.niv, d.numclass, d.dtness, d.ness, "
                    "d.annness, d1.m1, d1.m2, d1.m3, d1.MA, d.Madm7, d.DernierEts "
                    "from eleves d, notes d1 "
                    "where d.niv=1 and d.mat=d1.mat and d.DernierEts=:num "
                    "order by d.Madm7 desc, d.nom, d.prenom"));
    Query1.addCalculatedField(u("Class"), db::FieldType::Alpha, 10);
    Query1.addCalculatedField(u("DateNess"), db::FieldType::Alpha, 10);
    Query1.onCalcFields = [](db::Dataset &q) {
        q.field(u("Class")).setAsString(grades::evolution::classLabel(
            int(q.field(u("niv")).asInteger()), int(q.field(u("numclass")).asInteger())));
        // A null year of birth is passed on as nullopt, so that birthDateText can tell it from a
        // real number.
        db::Field &year = q.field(u("annness"));
        q.field(u("DateNess")).setAsString(data::birthDateText(
            q.field(u("ness")).asString(), q.field(u("dtness")).asDate(),
            year.isNull() ? std::nullopt : std::optional<int>(int(year.asInteger()))));
    };
    buildBySchool();
    buildByClass();
}

TSC_Etat391::~TSC_Etat391()
{
    db::runQuietly([&] {
        Query1.close();
    });
}

void TSC_Etat391::buildBySchool()
{
    TData1 &d = *Data1;
    Report &page = QuickRep1;
    setUp(page);
    Band *title = page.addBand(BandType::Title, u("QRBand1"), 40);
    const qreal y = titleLines(title);
    parts::caption(title, u("QRLabel4"), {0, y, 26, 8}, u("المدرسة : "), 13);
    parts::value(title, u("QRDBText5"), {26, y, 150, 8}, u("Label"), &d.Ecoles, 13);
    Band *head = page.addBand(BandType::ColumnHeader, u("QRBand2"), 12);
    table(head, page.addDetail(u("QRBand3"), 7, &Query1), &Query1);
    Band *sign = page.addBand(BandType::Summary, u("QRBand4"), 32);
    parts::closingBlock(sign, 110, 2);
}

void TSC_Etat391::buildByClass()
{
    TData1 &d = *Data1;
    Report &page = QuickRep3;
    setUp(page);
    Band *title = page.addBand(BandType::Title, u("QRBand1"), 40);
    const qreal y = titleLines(title);
    parts::caption(title, u("Caption"), {0, y, 22, 8}, {}, 13);
    parts::caption(title, u("Value"), {22, y, 80, 8}, {}, 13, false);
    // The zero-height master prints nothing itself; it repeats the lines below for each record of
    // Classes2 until setLevelMode detaches it.
    m_master = page.addDetail(u("QRBand2"), 0, &d.Classes2);
    Band *lines = page.addSubDetail(u("QRSubDetail1"), 7, m_master, &d.Table1);
    table(lines->header(12), lines, &d.Table1);
    Band *footer = page.addBand(BandType::PageFooter, u("QRBand4"), 32);
    // In the page footer the closing block comes at the foot of each page, whereas the school list
    // carries it once, in its summary.
    parts::closingBlock(footer, 110, 2);
}

// Sets again everything that setLevelMode changes, the master included, so the two can be called
// in turn on the same report in either order.
void TSC_Etat391::setClassMode(const QString &value)
{
    m_master->setDataset(&Data1->Classes2);
    QuickRep3.setText(u("Caption"), u("القسم"));
    QuickRep3.setText(u("Value"), value);
    QuickRep3.setText(u("QRLabelH5"), u("القسم المعاد"));
    QuickRep3.element<FieldText>(u("QRDBTextL5"))->setField(u("ReClass"));
}

void TSC_Etat391::setLevelMode(const QString &value)
{
    // The level's records are the list itself: printed once.
    m_master->setDataset(nullptr);
    QuickRep3.setText(u("Caption"), u("المستوى"));
    QuickRep3.setText(u("Value"), value);
    QuickRep3.setText(u("QRLabelH5"), u("القسم"));
    QuickRep3.element<FieldText>(u("QRDBTextL5"))->setField(u("Class"));
}
