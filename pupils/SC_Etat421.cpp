/*
 * Lays out three printable pages in the constructor and previews one of them per print function.
 * Elements bound to a dataset field or an expression get their text while the page prints; the
 * year, number, time, reason and child labels start empty and are filled by name through setText,
 * so that has to happen before preview. The print functions ask the user first and build the form
 * only once they have an answer. The form owns the queries its first page walks, so it must live
 * until the preview returns.
 */
#include "pupils/SC_Etat421.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/db/FilterLiteral.h"
#include "platform/db/Quiet.h"
#include "platform/ui/Guard.h"
#include "pupils/DocumentParts.h"
#include "pupils/SC_Diag441.h"
#include "pupils/SC_Diag801.h"

#include <QDateTime>

using namespace report;
using pupils::documents::caption;
using pupils::documents::value;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Levels above 6 are of the older numbering.
const char *const classLabel =
    "cast(D2.Niv as text) || case when D2.Niv > 6 then '.أ.' else '.م.' end"
    " || cast(D2.NumClass as text)";

void setUpPage(Report &page, const char *title, QPageLayout::Orientation orientation)
{
    page.setTitle(u(title));
    page.setPaper(Paper::A4, orientation);
    page.setMargins(10, 10, 10, 10);
    page.setFont(u("Traditional Arabic"), 12);
}

// The letter up to its list of pupils, addressed to the school named by schoolField of
// schools; returns where the list starts.
qreal letter(Band *band, qreal width, const QString &schoolField, db::Dataset *schools)
{
    // Later positions are offsets from the height the heading returns, so a taller heading pushes
    // the whole letter down, and the list with it.
    qreal y = pupils::documents::officialHeading(band, u("H"), 0, 0, width) + 4;
    caption(band, u("QRLabelTo"), {0, y, 40, 7}, u("إلى السيد مدير :"));
    value(band, u("QRDBTextTo"), {40, y, 120, 7}, schoolField, schools);
    y += 10;
    caption(band, u("QRLabelNum"), {0, y, 20, 7}, u("الرقم :"));
    y += 8;
    caption(band, u("QRLabelObj"), {0, y, 24, 7}, u("الموضوع :"));
    caption(band, u("QRLabelObj2"), {24, y, 60, 7}, u("طلب ملف مدرسي"), 12, false);
    y += 12;
    caption(band, u("QRLabelText1"), {0, y, width, 7},
            u("يشرفني أن أطلب منكم موافاتنا بالملف و الدفتر المدرسي و الصحي"), 12, false);
    y += 8;
    caption(band, u("QRLabelText2"), {0, y, 140, 7},
            u("للتلاميذ الآتية أسمائهم الدارسيين بمؤسستكم أثناء الموسم الدراسي :"), 12, false);
    // Both year labels stay empty here. setText finds them by these names and puts the first year
    // before the dash and the second after it.
    caption(band, u("An1"), {140, y, 14, 7}, QString(), 12, false);
    caption(band, u("QRLabelDash"), {154, y, 4, 7}, u("-"), 12, false);
    caption(band, u("An2"), {158, y, 14, 7}, QString(), 12, false);
    y += 10;
    Label *director = caption(band, u("QRLabelDirector"), {width - 60, y, 60, 7}, u("المدير"));
    director->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    y += 12;
    Label *name = caption(band, u("QRLabelH1"), {20, y, 100, 8}, u("اللقب و الإسم"));
    Label *cls = caption(band, u("QRLabelH2"), {120, y, 30, 8}, u("القسم"));
    for (Label *heading : {name, cls}) {
        heading->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        heading->frame().setAll(true);
    }
    return y + 8;
}

// One pupil's line of a letter: name and class, framed.
void pupilLine(Band *band, qreal y, const QString &name, const QString &classField,
               db::Dataset *rows)
{
    Expression *who = band->addExpression(u("QRExprName"), {20, y, 100, 7}, name);
    FieldText *cls = value(band, u("QRDBTextClass"), {120, y, 30, 7}, classField, rows);
    who->setFont(u("Traditional Arabic"), 12);
    // The two cells have different types, so the list names their common base explicitly; a bare
    // braced list of both would not compile.
    for (TextElement *cell : std::initializer_list<TextElement *>{who, cls}) {
        cell->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        cell->frame().setAll(true);
    }
}

void footer(Report &page, qreal width)
{
    Band *foot = page.addBand(BandType::PageFooter, u("PageFooterBand1"), 26);
    pupils::documents::closing(foot, u("F"), width - 60, 0, u("المــــــديــــر"));
}

} // namespace

TSC_Etat421::TSC_Etat421()
    : Query1(&Data1->Data)
    , Query2(&Data1->Data)
    , S_Query1(&Query1)
    , QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
    , QuickRep3(u("QuickRep3"))
{
    // The join keeps only schools that at least one admission names as its previous school, so a
    // school without pupils here gets no letter. Numbers of 0 or below are left out too.
    Query1.setSql(u("SELECT D1.Num, D1.Label, Count(D2.Mat) FROM Cem D1, Entrees D2 "
                    "where D1.Num = D2.DernierEts and D1.Num > 0 "
                    "Group By D1.Num, D1.Label"));
    // The class is composed by the database: level 2, class 3 gives "2.م.3", while level 7, class
    // 1 gives "7.أ.1".
    Query2.setSql(u("SELECT D2.Niv, D2.NumClass, D2.Nom, D2.PreNom, ") + u(classLabel)
                  + u(" as Class FROM Entrees D2 where D2.DernierEts=:Num "
                      "Order by D2.Nom, D2.PreNom"));
    // The :Num parameter takes its value from the column of the same name in Query1, so the pupils
    // listed are those of the school row the page stands on.
    Query2.setParamSource(&S_Query1);
    buildRequests();
    buildRequest();
    buildSummons();
}

// The text is offered to all three pages, so callers need not know which one holds a label: "An1"
// is on both letters, "Num1" only on the summons.
void TSC_Etat421::setText(const QString &label, const QString &text)
{
    for (Report *page : {&QuickRep1, &QuickRep2, &QuickRep3})
        page->setText(label, text);
}

void TSC_Etat421::buildRequests()
{
    Report &page = QuickRep1;
    setUpPage(page, "طلب ملف مدرسي", QPageLayout::Portrait);
    // The pupil line's expression refers to Query2.Nom, so the form's own queries are registered
    // under the names that expressions use.
    page.setDataset(u("Query1"), &Query1);
    page.setDataset(u("Query2"), &Query2);
    const qreal width = page.bodyRect().width();
    Band *school = page.addDetail(u("QRBand1"), 150, &Query1);
    school->setForceNewPage(true);
    const qreal list = letter(school, width, u("Label"), &Query1);
    // The 150 given at creation is provisional. The band is cut to 1 below the column headings, so
    // the pupil rows, which are a separate band, follow them directly.
    school->setHeight(list + 1);
    Band *pupils = page.addSubDetail(u("QRSubDetail1"), 7, school, &Query2);
    pupilLine(pupils, 0, u("Query2.Nom + '  ' + Query2.PreNom"), u("Class"), &Query2);
    footer(page, width);
}

void TSC_Etat421::buildRequest()
{
    TData1 &d = *Data1;
    Report &page = QuickRep2;
    setUpPage(page, "طلب ملف مدرسي", QPageLayout::Portrait);
    const qreal width = page.bodyRect().width();
    Band *band = page.addDetail(u("QRBand1"), 150, &d.Entrees);
    band->setForceNewPage(true);
    const qreal list = letter(band, width, u("NomDernierEts"), &d.Entrees);
    // Here the pupil is part of the letter itself, not a sub-detail: each row of Entrees produces
    // a full letter with a single line, placed where the list would start. The band then needs
    // that line's 7 plus 1.
    pupilLine(band, list, u("Entrees.Nom + '  ' + Entrees.Prenom"), u("Class"), &d.Entrees);
    band->setHeight(list + 8);
    footer(page, width);
}

void TSC_Etat421::buildSummons()
{
    TData1 &d = *Data1;
    Report &page = QuickRep3;
    setUpPage(page, "إستدعاء", QPageLayout::Landscape);
    const qreal width = page.bodyRect().width();
    // Leaves a gutter of 10 between the copies. On a body 277 wide each copy gets 133.5, and the
    // second starts at 143.5.
    const qreal half = (width - 10) / 2;
    Band *band = page.addDetail(u("QRBand1"), 180, &d.eleves);
    band->setForceNewPage(true);
    // Draws one copy at offset x. Fixed elements take the prefix p to keep names distinct on the
    // shared band ("ATo", "BTo"), while the four labels filled later arrive with their full names,
    // because printSummons addresses them by those.
    const auto copy = [&](const QString &p, qreal x, const char *number, const char *time,
                          const char *reason, const char *child) {
        const auto n = [&p](const char *name) { return p + u(name); };
        qreal y = pupils::documents::officialHeading(band, p, x, 0, half) + 4;
        caption(band, n("To"), {x, y, 32, 7}, u("إلى السيد(ة) :"));
        value(band, n("Resp"), {x + 32, y, half - 32, 7}, u("Resp"), &d.eleves);
        y += 7;
        value(band, n("Adresse"), {x + 32, y, half - 32, 7}, u("Adresse"), &d.eleves);
        y += 10;
        Label *title = caption(band, n("Title"), {x, y, half, 10}, u("إستدعاء"), 20);
        title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        y += 12;
        caption(band, n("NumCap"), {x, y, 16, 7}, u("الرقم :"));
        caption(band, u(number), {x + 16, y, 30, 7}, QString(), 12, false);
        y += 9;
        caption(band, n("Day"), {x, y, 78, 7}, u("يرجى منكم الحضور إلى المتوسطة يوم :"), 12,
                false);
        // The day of the appointment is read from the IMP record, not from a label, so it must be
        // posted there before the preview.
        value(band, n("Date"), {x + 78, y, 30, 7}, u("Datecoop2"), &d.IMP);
        y += 8;
        caption(band, n("Hour"), {x, y, 26, 7}, u("على الساعة :"), 12, false);
        caption(band, u(time), {x + 26, y, 30, 7}, QString(), 12, false);
        y += 8;
        caption(band, n("For"), {x, y, 30, 7}, u("و ذلك لأمر يخص"), 12, false);
        caption(band, u(child), {x + 30, y, 16, 7}, QString(), 12, false);
        caption(band, n("Colon"), {x + 46, y, 3, 7}, u(":"), 12, false);
        Expression *who = band->addExpression(n("Name"), {x + 50, y, half - 50, 7},
                                              u("eleves.Nom + ' ' + eleves.Prenom"));
        who->setFont(u("Traditional Arabic"), 12, true);
        y += 8;
        caption(band, n("ClassCap"), {x, y, 20, 7}, u("من قسم :"), 12, false);
        value(band, n("Class"), {x + 20, y, 30, 7}, u("Class"), &d.eleves);
        y += 8;
        caption(band, n("Why"), {x, y, 32, 7}, u("سبب الإستدعاء :"), 12, false);
        Label *why = caption(band, u(reason), {x + 32, y, half - 32, 14}, QString(), 12, false);
        why->setWordWrap(true);
        // Clears the reason box, which is 14 high so that a long reason can wrap, and leaves 4
        // below it.
        y += 18;
        pupils::documents::closing(band, p, x + half - 60, y, u("المــــــديــــر"));
        Label *sign = caption(band, n("Sign"), {x + half - 60, y + 30, 60, 7}, u("المدير"));
        sign->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    };
    copy(u("A"), 0, "Num1", "Edit2", "Edit3", "Fils1");
    copy(u("B"), half + 10, "Num2", "Edit20", "Edit30", "Fils2");
}

namespace pupils {

void printFileRequests(QWidget *parent)
{
    const auto years = askRequestYears(parent);
    if (!years)
        return;
    TSC_Etat421 form;
    // Query1 opens first because Query2 takes its parameter from it; they close in the reverse
    // order, after the preview has finished walking them.
    form.Query1.open();
    form.Query2.open();
    form.setText(u("An1"), years->first);
    form.setText(u("An2"), years->second);
    form.QuickRep1.preview();
    form.Query2.close();
    form.Query1.close();
}

void printFileRequest(QWidget *parent)
{
    const auto years = askRequestYears(parent);
    if (!years)
        return;
    // Neither query is opened: QuickRep2 reads the data module's Entrees directly, under whatever
    // filter is in force.
    TSC_Etat421 form;
    form.setText(u("An1"), years->first);
    form.setText(u("An2"), years->second);
    form.QuickRep2.preview();
}

void printSummons(QWidget *parent)
{
    TData1 &d = *Data1;
    db::Table &pupils = d.eleves;
    if (!pupils.isActive() || pupils.isEmpty())
        return;
    TSC_Diag441 dialog(parent);
    if (dialog.showModal() != ui::ModalResult::Ok)
        return;
    db::Table &dates = d.IMP;
    // The summons prints Datecoop2 from this record, so the dates are posted before the form is
    // built. If a step fails, the edit is cancelled so the table is not left in edit state, and
    // the rethrow stops the printing.
    try {
        dates.edit();
        dates.field(u("DateImp")).setValue(QDate::currentDate());
        dates.field(u("Datecoop2")).setValue(dialog.date());
        dates.post();
    } catch (...) {
        dates.cancel();
        throw;
    }
    TSC_Etat421 form;
    // Only this exact value selects "your son"; every other content of Sex gives "your daughter".
    const bool boy = pupils.field(u("Sex")).asString() == u("ذكر");
    const QString child = boy ? u("إبنكم") : u("إبنتكم");
    form.setText(u("Fils1"), child);
    form.setText(u("Fils2"), child);
    for (const char *label : {"Num1", "Num2"})
        form.setText(u(label), dialog.number());
    for (const char *label : {"Edit2", "Edit20"})
        form.setText(u(label), dialog.time());
    for (const char *label : {"Edit3", "Edit30"})
        form.setText(u(label), dialog.reason());
    // The pupil's key is copied before the filter changes, since the current row may move with it.
    // The guard is created before the filter is set, so the standing filter and the pupil are put
    // back even if filtering or the preview throws. Being declared after the form, it also runs
    // before the form is destroyed.
    const QString mat = pupils.field(u("Mat")).asString();
    const auto back = db::quietGuard([mat] {
        ui::runGuarded([&] {
            TData1 &data = *Data1;
            data.eleves.setFilter(data.FiltreEleves);
            data.eleves.locate(u("Mat"), mat, db::LocateOption::PartialKey);
        });
    });
    // QuickRep3 prints a sheet per row of eleves, so narrowing the table to this Mat is what
    // limits the output to the current pupil.
    pupils.setFilter(u("Mat=") + db::filterLiteral(mat));
    form.QuickRep3.preview();
}

} // namespace pupils
