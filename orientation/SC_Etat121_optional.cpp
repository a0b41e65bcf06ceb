// QuickRep2: the fourth-year pupils taking one optional subject, boys or girls.
#include "orientation/SC_Etat121.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ListColumns.h"
#include "pupils/ReportParts.h"
#include "pupils/SC_Etat141.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// The title, subject, sex line and column headings share one page header, so they come back on
// each page. The sex line starts empty, and the caller must fill SX before printing.
void TSC_Etat121::buildOptional()
{
    using namespace report;
    namespace parts = pupils::parts;
    namespace lists = pupils::lists;
    TData1 &d = *Data1;
    constexpr qreal width = lists::portraitWidth;

    // Prepares the query before any band or cell is bound to it.
    TSC_Etat141::setUpFourthYears(eleves, false);

    Report &page = QuickRep2;
    const QString caption = s("قائمة التلاميذ حسب المادة الإختيارية");
    lists::setUpPortrait(page, caption);
    Band *top = page.addBand(BandType::PageHeader, s("QRBand1"), 65);
    ministry(top, s("مديريــة التربيــة"), 36);
    Label *title = parts::caption(top, s("QRLabelTitre"), {0, 30, width, 9}, caption, 15);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    FieldText *subject = parts::value(top, s("QRDBTextMat"), {0, 39, width, 8}, s("NomAr"),
                                      &d.matieres, 14);
    subject->setFont(parts::font(), 14, true);
    subject->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Label *sex = parts::caption(top, s("SX"), {0, 47, width, 8}, QString(), 13);
    sex->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    // The master band has no height: it prints nothing itself and only carries the pupils' rows
    // under the subject. No link between the two datasets is made in this function, so the caller
    // must filter both to the same subject.
    Band *master = page.addDetail(s("QRBand2"), 0, &d.matieres);
    Band *row = page.addSubDetail(s("QRSubDetail1"), 7, master, &eleves);
    // The headings start at 56 mm and are 9 high, reaching the 65 mm of the band. The widths add
    // up to 190 mm.
    lists::columns(top, 56, row, &eleves,
                   {{s("الرقم"), 12, s("#")},
                    {s("رمز التلميذ"), 22, s("mat")},
                    {s("رقم التسجيل"), 20, s("ordre")},
                    {s("اللقب"), 38, s("nom")},
                    {s("الإسم"), 38, s("prenom")},
                    {s("تاريخ الإزدياد"), 32, s("DateNess")},
                    {s("القسم"), 28, s("Class")}},
                   9);
    Band *foot = page.addBand(BandType::PageFooter, s("QRBand4"), 32);
    parts::closingBlock(foot, 0, 2);
}
