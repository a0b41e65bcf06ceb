/*
 * Builds three printed lists that walk the same nesting of levels, classes and pupils from the
 * shared data module. The constructor first tries to open last year's results, then lays out the
 * two repeaters' lists and the list by regime. Both repeaters' lists come from one method, whose
 * flag adds the averages and adjusts the widths to make room. The pupils come from the data
 * module's cursors as they stand at printing, so filtering them is left to the caller.
 */
#include "pupils/SC_Etat201.h"

#include "data/Data1.h"
#include "platform/db/Error.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/sys/Paths.h"
#include "pupils/ListColumns.h"
#include "pupils/ReportParts.h"
#include "shell/Main1.h"

#include <QDir>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;
namespace lists = pupils::lists;
constexpr qreal width = lists::portraitWidth;

// Spans the full print width so that centring the text centres it on the page.
Label *title(Band *band, const QString &name, qreal y, const QString &text)
{
    Label *label = parts::caption(band, name, {0, y, width, 9}, text, 15);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

} // namespace

TSC_Etat201::TSC_Etat201()
    : Query2(&Data1->Data)
    , QuickRep2(QStringLiteral("QuickRep2"))
    , QuickRep3(QStringLiteral("QuickRep3"))
    , QuickRep4(QStringLiteral("QuickRep4"))
{
    TData1 &d = *Data1;
    // Last year's folder beside the data folder: its results records, read by the pupil's
    // code; without the folder the column stays empty.
    const qint64 ann1 = d.Societe.field(s("Ann1")).asInteger();
    // With Ann1 = 2023 and Ann2 = 2024 the folder looked for is "2022-2023" under the path in
    // Memo1.
    const qint64 ann2 = d.Societe.field(s("Ann2")).asInteger();
    const QString folder = sys::resolvePath(Main1->Memo1 + s("\\")
                                            + QStringLiteral("%1-%2").arg(ann1 - 1).arg(ann2 - 1));
    if (QDir(folder).exists()) {
        try {
            // Qualifying the table with the folder's schema makes the query read last year's
            // Notes, while d.Notes holds this year's.
            Query2.setSql(s("select Mat, MA\nfrom ") + d.Data.folderSchema(folder)
                          + s(".\"Notes\"\nwhere mat=:mat"));
            // The source of :mat is set before opening, so the query has a pupil to look up. It is
            // the pupil's code that links the two years.
            Query2.setParamSource(&d.S_Eleves);
            Query2.open();
        } catch (const db::Error &) {
            // A year folder without results records: the column stays empty.
            Query2.close();
        }
    }
    // Query2 must be open or given up by now: buildRepeaters looks at its state once, during
    // layout, to decide whether last year's column gets a field.
    buildRepeaters(QuickRep2, false);
    buildRepeaters(QuickRep4, true);
    buildRegime();
}

// Lays out one list of repeaters; averages selects the wider model with last year's and this
// year's marks. The page shows whatever pupils `eleves` holds, as no test for repeating is made
// here.
void TSC_Etat201::buildRepeaters(Report &page, bool averages)
{
    TData1 &d = *Data1;
    const QString caption = s("قائمة التلاميذ المعيدين للسنة");
    lists::setUpPortrait(page, caption);
    // The averages take 2 mm of each side margin.
    if (averages)
        page.setMargins(8, 10, 8, 10);
    Band *top = page.addBand(BandType::Title, s("QRBand1"), 42);
    parts::ministryHeading(top);
    // The helper centres over the normal width, so the geometry is set again to cover the 4 mm
    // gained from the margins; otherwise the title would sit left of centre.
    title(top, s("QRLabel1"), 31, caption)->setGeometry({0, 31, averages ? width + 4 : width, 9});

    // The level and class bands have no height: they print nothing themselves and serve to step
    // through the cursors that the pupil rows depend on.
    Band *level = page.addDetail(s("QRBand2"), 0, &d.Divs);
    Band *classBand = page.addSubDetail(s("QRSubDetail1"), 0, level, &d.classes);
    Band *row = page.addSubDetail(s("QRSubDetail2"), 7, classBand, &d.eleves);
    // Each class with repeaters opens with its label and the column captions.
    Band *head = row->header(17);
    parts::caption(head, s("QRLabel2"), {0, 1, 19, 7}, s("القسم :"));
    parts::value(head, s("QRDBText1"), {19, 1, 30, 7}, s("Class"), &d.classes);
    // With the averages, room for their five columns is taken from the names and birthplace;
    // without them, the notes column gives the dates and the repeated class theirs.
    QList<lists::Column> columns = {{s("الرقم"), 12, s("#")},
                                    {s("اللقب"), averages ? 27.0 : 30.0, s("Nom"), {}, {}, {},
                                     nullptr, true},
                                    {s("الإسم"), averages ? 27.0 : 30.0, s("Prenom"), {}, {},
                                     {}, nullptr, true},
                                    {s("تاريخ الإزدياد"), averages ? 22.0 : 24.0, s("DateNess")},
                                    {s("مكان الإزدياد"), averages ? 23.0 : 30.0, s("Lieuness")},
                                    {s("القسم المعاد"), averages ? 19.0 : 24.0, s("ReClass")}};
    // The shared columns take 130 mm with averages and 150 without. Adding 16 + 4 × 12 gives 194,
    // the A4 width less two margins of 8; adding the 40 of the notes gives 190, the width left by
    // margins of 10.
    if (averages) {
        // Last year's average, then this year's term and annual averages.
        const QString average = s("0.00");
        // Without last year's folder the column stays empty.
        const QString last = Query2.isActive() ? s("MA") : QString();
        // These columns name their own dataset because the marks are not in `eleves`. "MA" occurs
        // twice: from Query2 it is last year's average, from Notes this year's.
        columns << lists::Column{s("م.السابق"), 16, last, {}, {}, average, &Query2}
                << lists::Column{s("م.ف.1"), 12, s("M1"), {}, {}, average, &d.Notes}
                << lists::Column{s("م.ف.2"), 12, s("M2"), {}, {}, average, &d.Notes}
                << lists::Column{s("م.ف.3"), 12, s("M3"), {}, {}, average, &d.Notes}
                << lists::Column{s("م.ع"), 12, s("MA"), {}, {}, average, &d.Notes};
    } else {
        // Without a field the cells stay blank, leaving room for notes.
        columns << lists::Column{s("ملاحظات"), 40, {}};
    }
    // Captions and cells are made from the same column list, which keeps them aligned. The offset
    // 9 puts the captions below the class label, which ends at 8.
    lists::columns(head, 9, row, &d.eleves, columns);
    Band *sign = page.addBand(BandType::Summary, s("QRBand3"), 32);
    parts::closingBlock(sign, 0, 2);
}

// Lays out the pupils by regime as a continuous list: the class is a column here, so the captions
// sit in a column header band and not at the head of each class.
void TSC_Etat201::buildRegime()
{
    TData1 &d = *Data1;
    Report &page = QuickRep3;
    const QString caption = s("قائمة التلاميذ حسب نظام التمدرس");
    lists::setUpPortrait(page, caption);
    Band *top = page.addBand(BandType::Title, s("QRBand1"), 50);
    parts::ministryHeading(top);
    title(top, s("QRLabel1"), 31, caption);
    // Left empty here; the regime's name has to be set on "QRL100" before printing.
    Label *regime = title(top, s("QRL100"), 40, {});
    regime->setFont(parts::font(), 14, true);
    Band *head = page.addBand(BandType::ColumnHeader, s("QRBand2"), 8);

    Band *level = page.addDetail(s("QRBand2b"), 0, &d.Divs);
    Band *classBand = page.addSubDetail(s("QRSubDetail1"), 0, level, &d.classes);
    Band *row = page.addSubDetail(s("QRSubDetail2"), 7, classBand, &d.eleves);
    // The widths add up to 12 + 32 + 32 + 24 + 38 + 20 + 32 = 190.
    lists::columns(head, 0, row, &d.eleves,
                   {{s("الرقم"), 12, s("#")},
                    {s("اللقب"), 32, s("Nom")},
                    {s("الإسم"), 32, s("Prenom")},
                    {s("تاريخ الإزدياد"), 24, s("DateNess")},
                    {s("مكان الإزدياد"), 38, s("Lieuness")},
                    {s("القسم"), 20, s("Class")},
                    {s("ملاحظات"), 32, {}}});

    // The level's pupils and the running total, after the level's last class.
    Band *levelEnd = classBand->footer(16);
    parts::caption(levelEnd, s("QRLabel2"), {0, 1, 46, 7}, s("مجمــــوع المستوى :"));
    // Both counts take the pupil rows as master, and differ in when they restart. With levels of
    // 60 and 55 pupils, the first footer shows 60 and 60, the second 55 and 115.
    Expression *count = levelEnd->addExpression(s("QRExpr1"), {46, 1, 20, 7}, s("COUNT"));
    count->setMaster(row);
    count->setReset(Expression::Reset::Group);
    parts::caption(levelEnd, s("QRLabel3"), {0, 8, 40, 7}, s("المجمــــوع"));
    Expression *total = levelEnd->addExpression(s("QRExpr2"), {40, 8, 20, 7}, s("COUNT"));
    total->setMaster(row);
    total->setReset(Expression::Reset::Never);

    Band *sign = page.addBand(BandType::Summary, s("QRBand3"), 32);
    parts::closingBlock(sign, 0, 2);
}
