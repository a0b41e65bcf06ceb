// QuickRep2: the fourth-year pupils taking one optional subject, boys or girls.
#include "orientation/SC_Etat121.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ListColumns.h"
#include "pupils/ReportParts.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

void TSC_Etat121::buildOptional()
{
    using namespace report;
    namespace parts = pupils::parts;
    namespace lists = pupils::lists;
    TData1 &d = *Data1;
    constexpr qreal width = lists::portraitWidth;

    eleves.setSql(s("select d1.mat, d1.nom, d1.prenom, d1.niv, d1.numclass, d1.dtness, d1.sex, "
                    "\n"
                    "d1.AnnNess,d1.ness, d1.ordre, d2.N_DesisFinal\n"
                    "from eleves d1, notes d2\n"
                    "where d1.mat=d2.mat\n"
                    "and d1.niv=4\n"
                    "Order by d1.nom, d1.prenom"));
    eleves.addCalculatedField(s("Class"), db::FieldType::Alpha, 10);
    eleves.addCalculatedField(s("DateNess"), db::FieldType::Alpha, 10);
    eleves.onCalcFields = [](db::Dataset &row) {
        row.field(s("Class")).setAsString(row.field(s("niv")).asString() + s(".م.")
                                          + row.field(s("numclass")).asString());
        // The full date when it is known, else the year alone.
        const bool full = row.field(s("ness")).asString() == s("D");
        row.field(s("DateNess"))
            .setAsString(full ? row.field(s("dtness")).asDate().toString(s("yyyy/MM/dd"))
                              : row.field(s("AnnNess")).asString());
    };

    Report &page = QuickRep2;
    const QString caption = s("قائمة التلاميذ حسب المادة الإختيارية");
    lists::setUpPortrait(page, caption);
    Band *top = page.addBand(BandType::PageHeader, s("QRBand1"), 65);
    parts::caption(top, s("QRLabel1"), {0, 0, 90, 7}, s("وزارة التربية الوطنية"));
    parts::caption(top, s("QRLabel2"), {0, 7, 36, 7}, s("مديريــة التربيــة"));
    parts::value(top, s("QRDBText1"), {36, 7, 60, 7}, s("Wilaya"), &d.Societe);
    parts::value(top, s("QRDBText2"), {0, 14, 120, 7}, s("Nom"), &d.Societe);
    parts::value(top, s("QRDBText3"), {0, 21, 120, 7}, s("Commune"), &d.Societe);
    Label *title = parts::caption(top, s("QRLabelTitre"), {0, 30, width, 9}, caption, 15);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    FieldText *subject = parts::value(top, s("QRDBTextMat"), {0, 39, width, 8}, s("NomAr"),
                                      &d.matieres, 14);
    subject->setFont(parts::font(), 14, true);
    subject->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Label *sex = parts::caption(top, s("SX"), {0, 47, width, 8}, QString(), 13);
    sex->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    Band *master = page.addDetail(s("QRBand2"), 0, &d.matieres);
    Band *row = page.addSubDetail(s("QRSubDetail1"), 7, master, &eleves);
    lists::columns(top, 56, row, &eleves,
                   {{s("الرقم"), 10, s("#")},
                    {s("رمز التلميذ"), 22, s("mat")},
                    {s("رقم التسجيل"), 20, s("ordre")},
                    {s("اللقب"), 38, s("nom")},
                    {s("الإسم"), 38, s("prenom")},
                    {s("تاريخ الإزدياد"), 32, s("DateNess")},
                    {s("القسم"), 30, s("Class")}},
                   9);
    Band *foot = page.addBand(BandType::PageFooter, s("QRBand4"), 32);
    parts::closingBlock(foot, 0, 2);
}
