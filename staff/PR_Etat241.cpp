/*
 * Lays out four monthly pages in the constructor: absences, lateness, and two with the same
 * absence table that differ in where the signatures go. Lateness reads d.Rdt, the other three the
 * dataset passed in as `absences`. Each build method sets up the page first, then adds heading,
 * table and signatures, since the later steps measure the page body. The table columns hold
 * functions that read the dataset when called, so both datasets must outlive the reports. Month
 * and group are filled in afterwards by element name.
 */
#include "staff/PR_Etat241.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "staff/ReportParts.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using staff::parts::caption;
using staff::parts::cell;
using staff::parts::heading;
using staff::parts::table;

QString text(db::Dataset *rows, const char *field)
{
    return rows->field(u(field)).asString();
}

// An invalid date gives an empty string, so the cell stays blank. The third of May is written
// 03/05 and then the four-digit year.
QString day(db::Dataset *rows, const char *field)
{
    const QDate date = rows->field(u(field)).asDate();
    return date.isValid() ? date.toString(u("dd/MM/yyyy")) : QString();
}

// Returns a reader, not a value: the field is fetched on each call, from the row the dataset then
// stands on. Just the pointers are captured, so `field` has to be a string literal or live as long
// as the report.
std::function<QString()> plain(db::Dataset *rows, const char *field)
{
    return [rows, field] { return text(rows, field); };
}

std::function<QString()> date(db::Dataset *rows, const char *field)
{
    return [rows, field] { return day(rows, field); };
}

// The space is added whatever the fields hold, so an empty second field leaves it at the end.
std::function<QString()> joined(db::Dataset *rows, const char *first, const char *second)
{
    return [rows, first, second] { return text(rows, first) + u(" ") + text(rows, second); };
}

} // namespace

// All four pages are built before setGroup, which looks up labels that the build methods create.
// The group starts as the teachers' one, so the line is filled even if no caller chooses; the
// month stays empty until setMonth.
TPR_Etat241::TPR_Etat241(TData1 &data, db::Dataset *absences)
    : QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
    , QuickRep3(u("QuickRep3"))
    , QuickRep4(u("QuickRep4"))
    , d(data)
    , m_absences(absences)
{
    buildAbsences();
    buildLateness();
    buildKinds(QuickRep3);
    buildKinds(QuickRep4);
    setGroup(1);
}

void TPR_Etat241::setMonth(const QString &month)
{
    for (report::Report *page : {&QuickRep1, &QuickRep2, &QuickRep3, &QuickRep4})
        page->setText(u("QRLabelMonth"), month);
}

// Any nature other than 2 gives the teachers' line. Only the first two pages are touched, as they
// alone get a QRLabelGroup, from monthHeading.
void TPR_Etat241::setGroup(int nature)
{
    const QString group = nature == 2 ? u("الإطـــار : الموظفين الإداريين")
                                      : u("الإطـــار : أساتذة التعليم الأساسي");
    QuickRep1.setText(u("QRLabelGroup"), group);
    QuickRep2.setText(u("QRLabelGroup"), group);
}

// Adds the place, the date and the signers in a band of the given type. `filled` collects the
// texts that come from data, without the signers' captions, so that they can be given one font
// and, in a page footer, be shown or hidden together.
void TPR_Etat241::signature(report::Report &page, report::BandType type,
                            const QList<std::pair<QString, const char *>> &signers)
{
    report::Band *sign = page.addBand(type, u("QRBandSign"), 30);
    const qreal width = page.bodyRect().width();
    QList<report::TextElement *> filled;
    filled << sign->addField(u("QRDBTextCommune"), {width - 90, 4, 40, 6}, u("Commune"),
                             &d.Societe);
    filled << staff::parts::dateLine(sign, d, width - 50, 4);
    for (int n = 0; n < signers.size(); ++n) {
        // The last signer stands at the far side and any earlier one at 0, so a single signer gets
        // the far place. There are two places in all: with three signers the first two would
        // overlap.
        const qreal x = n + 1 == signers.size() ? width - 80 : 0;
        caption(sign, u("QRLabelSigner%1").arg(n + 1), {x, 12, 70, 6}, signers[n].first)
            ->setAlignment(Qt::AlignHCenter);
        // The director of education signs by hand: the school keeps no name of his.
        if (!signers[n].second)
            continue;
        const QString field = QString::fromLatin1(signers[n].second);
        filled << sign->addField(u("QRDBText") + field, {x, 19, 70, 6}, field, &d.Societe);
    }
    for (report::TextElement *e : filled)
        e->setFont(staff::parts::font(), 11, false);
    if (type != report::BandType::PageFooter)
        return;
    // A page footer is printed on each page, but place, date and name belong on the last one
    // alone. Which page is last is known only while printing, hence the callback. The captions are
    // not in `filled` and stay on every page. `page` is held by reference and must outlive the
    // band.
    sign->beforePrint = [&page, filled](bool &) {
        for (report::TextElement *e : filled)
            e->setVisible(page.isLastPage());
    };
}

// The directorate and school lines, the title, the month and the staff group; the absences'
// page adds the wilaya under the school and the school's code.
void TPR_Etat241::monthHeading(report::Report &r, const QString &title, bool absences)
{
    // Positions are measured from the body width, so the page's size and orientation must be set
    // before this call.
    const qreal width = r.bodyRect().width();
    report::Band *top = r.addBand(report::BandType::Title, u("QRBand1"), 42);
    QList<report::TextElement *> fields;
    caption(top, u("QRLabel1"), {0, 0, 50, 7}, u("مديريــــــــة التربيــــــــة"));
    caption(top, u("QRLabel2"), {0, 7, 16, 7}, u("ولايــة"));
    fields << top->addField(u("QRDBText1"), {16, 7, 50, 7}, u("Wilaya"), &d.Societe);
    fields << top->addField(u("QRDBText2"), {width - 100, 0, 100, 7}, u("Nom"), &d.Societe);
    if (absences)
        fields << top->addField(u("QRDBText3"), {width - 100, 7, 100, 7}, u("Wilaya"), &d.Societe);
    caption(top, u("QRLabel3"), {0, 15, width, 9}, title, 16)->setAlignment(Qt::AlignHCenter);
    // The caption and the month meet without a gap: 28 wide from 40 before the centre, it ends 12
    // before it, where QRLabelMonth begins. That label is empty until setMonth finds it by name.
    caption(top, u("QRLabel4"), {width / 2 - 40, 25, 28, 7}, u("لشهـــــــر :"));
    caption(top, u("QRLabelMonth"), {width / 2 - 12, 25, 60, 7}, QString());
    if (absences) {
        caption(top, u("QRLabel5"), {0, 25, 16, 7}, u("الرمز :"));
        fields << top->addField(u("QRDBText4"), {16, 25, 40, 7}, u("Code_Ets"), &d.Societe);
    }
    caption(top, u("QRLabelGroup"), {0, 33, 120, 7}, QString());
    for (report::TextElement *e : fields)
        e->setFont(staff::parts::font(), 11, false);
}

void TPR_Etat241::buildAbsences()
{
    report::Report &r = QuickRep1;
    const QString title = u("جـــدول الغيــابــــات");
    staff::parts::setUpTablePage(r, title, QPageLayout::Landscape);
    monthHeading(r, title, true);
    db::Dataset *rows = m_absences;
    // The widths add up to 277, as do those of the lateness table, which is also landscape. A
    // wider column should take its extra from another one. The field names follow this dataset's
    // spelling, NOM here but Nom in d.Rdt.
    table(r, rows, 14,
          {{"اللقب و الإسم", 70, "QRName", joined(rows, "NOM", "PRENOM")},
           {"الإطار", 45, "QRCadre", plain(rows, "Cadre")},
           {"الصفة", 35, "QRPosition", plain(rows, "Position")},
           {"من", 28, "QRFrom", date(rows, "Debut"), "إلى"},
           {"إلى", 28, "QRTo", date(rows, "Fin")},
           {"    المدة      يوم  ", 22, "QRDays", plain(rows, "Dure")},
           {"نوع العطلة", 25, "QRType", plain(rows, "Type")},
           {"القرار", 24, "QRDecision", plain(rows, "Dicision")}});
    signature(r, report::BandType::Summary, {{u("مدير المؤسسة"), "Direct"}});
}

void TPR_Etat241::buildLateness()
{
    report::Report &r = QuickRep2;
    const QString title = u("التــأخــرات");
    staff::parts::setUpTablePage(r, title, QPageLayout::Landscape);
    monthHeading(r, title, false);
    db::Dataset *rows = &d.Rdt;
    table(r, rows, 8,
          {{"اللقب و الإسم", 75, "QRName", joined(rows, "Nom", "PreNom")},
           {"الإطار", 50, "QRCadre", plain(rows, "Cadre")},
           {"الصفة", 35, "QRPosition", plain(rows, "Position")},
           {"التاريخ", 28, "QRDay", date(rows, "Dretard")},
           {"المدة", 24, "QRAmount", joined(rows, "Dure", "Unit")},
           {"سبب التأخر", 35, "QRReason", plain(rows, "Justif")},
           {"القرار", 30, "QRDecision", plain(rows, "Dicision")}});
    signature(r, report::BandType::Summary, {{u("مدير التربية"), nullptr}});
}

// Called once for each of the last two pages, which get the same heading and columns and read the
// same dataset. QRLabelKind is created empty and is not filled here.
void TPR_Etat241::buildKinds(report::Report &r)
{
    staff::parts::setUpTablePage(r, u("جدول الغيابات الشهرية"), QPageLayout::Portrait);
    const qreal width = r.bodyRect().width();
    report::Band *top = r.addBand(report::BandType::Title, u("QRBand1"), 64);
    caption(top, u("QRLabel1"), {0, 0, width, 7}, u("الجمهورية الجزائرية الديمقراطية الشعبية"), 13)
        ->setAlignment(Qt::AlignHCenter);
    caption(top, u("QRLabel2"), {0, 9, 32, 6}, u("مديريـة التربـة"));
    caption(top, u("QRLabel3"), {32, 9, 16, 6}, u("لولايــة"));
    top->addField(u("QRDBText1"), {48, 9, 50, 6}, u("Wilaya"), &d.Societe)->setFont(staff::parts::font(), 11, false);
    top->addField(u("QRDBText2"), {0, 16, 100, 6}, u("Nom"), &d.Societe)->setFont(staff::parts::font(), 11, false);
    caption(top, u("QRLabel4"), {0, 24, width, 9}, u("جدول الغيابات الشهرية"), 16)
        ->setAlignment(Qt::AlignHCenter);
    caption(top, u("QRLabel5"), {0, 34, 16, 6}, u("الرمز :"));
    top->addField(u("QRDBText3"), {16, 34, 40, 6}, u("Code_Ets"), &d.Societe)
        ->setFont(staff::parts::font(), 11, false);
    caption(top, u("QRLabel6"), {width - 50, 34, 50, 6}, u("إدارة رقم : 03"));
    caption(top, u("QRLabelKind"), {0, 42, width, 8}, QString(), 13)
        ->setAlignment(Qt::AlignHCenter);
    caption(top, u("QRLabel7"), {width / 2 - 40, 52, 28, 7}, u("لشهـــــــر :"));
    caption(top, u("QRLabelMonth"), {width / 2 - 12, 52, 60, 7}, QString());

    db::Dataset *rows = m_absences;
    table(r, rows, 14,
          {{"الرمز", 20, "QRCcp", plain(rows, "N_CCP")},
           {"اللقب و الإسم", 44, "QRName", joined(rows, "NOM", "PRENOM")},
           {"الوظيفة", 30, "QRCadre", plain(rows, "Cadre")},
           {"من", 22, "QRFrom", date(rows, "Debut"), "مدة الغياب"},
           {"إلى", 22, "QRTo", date(rows, "Fin")},
           {"عدد  الأيام", 12, "QRDays", plain(rows, "Dure")},
           {"نوع العطلة", 18, "QRType", plain(rows, "Type")},
           {"القرار", 0, "QRDecision", plain(rows, "Dicision")}});
    // The page is recognised by its address, so `r` must be the member itself and not a copy.
    // QuickRep4 signs in the page footer, QuickRep3 once after the rows. The school's director
    // comes first and so stands at 0; the null field leaves the second signer with a caption and
    // no name.
    signature(r, &r == &QuickRep4 ? report::BandType::PageFooter : report::BandType::Summary,
              {{u("مدير المؤسسة"), "Direct"}, {u("مدير التربية"), nullptr}});
}
