#include "orientation/SC_Etat121.h"

#include "data/Data1.h"
#include "grades/AverageListParts.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ListColumns.h"
#include "pupils/ReportParts.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;
namespace lists = pupils::lists;

constexpr qreal width = 190;
// The column widths from the start side; the score pairs begin at scoresX.
constexpr qreal numberW = 10, codeW = 18, nomW = 31, prenomW = 29, classW = 16;
constexpr qreal lettersW = 24, placeW = 14, sciencesW = 34;
constexpr qreal scoresX = numberW + codeW + nomW + prenomW + classW;

} // namespace

TSC_Etat121::TSC_Etat121()
    : QuickRep1(s("QuickRep1"))
{
    buildGroups();
}

void TSC_Etat121::buildGroups()
{
    TData1 &d = *Data1;
    Report &page = QuickRep1;
    const QString caption = s("قائمة التلاميذ حسب مجموعات التوجيه");
    lists::setUpPortrait(page, caption);
    page.setCustomSize({210, 279});
    page.setMargins(10, 6, 10, 6);

    Band *top = page.addBand(BandType::Title, s("QRBand1"), 56);
    parts::caption(top, s("QRLabel1"), {0, 0, 90, 7}, s("وزارة التربية الوطنية"));
    parts::caption(top, s("QRLabel2"), {0, 7, 36, 7}, s("مديريــة التربيــة"));
    parts::value(top, s("QRDBText1"), {36, 7, 60, 7}, s("Wilaya"), &d.Societe);
    parts::value(top, s("QRDBText2"), {0, 14, 120, 7}, s("Nom"), &d.Societe);
    parts::value(top, s("QRDBText3"), {0, 21, 120, 7}, s("Commune"), &d.Societe);
    Label *title = parts::caption(top, s("QRLabelTitre"), {0, 30, width, 9}, caption, 15);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Label *orientation = parts::caption(top, s("QRLabelOrio"), {0, 39, width, 8},
                                        s("التوجيه"), 13);
    orientation->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::caption(top, s("QRLabelAnnee"), {58, 47, 38, 7}, s("السنة الدراسية :"));
    parts::value(top, s("QRDBTextAnnee"), {96, 47, 40, 7}, s("annee"), &d.Societe);

    Band *head = page.addBand(BandType::ColumnHeader, s("QRBand2"), 18);
    Band *row = page.addDetail(s("QRBand3"), 7, &d.Table1);
    const QString mask = s("0.00");
    lists::columns(head, 6, row, &d.Table1,
                   {{s("الرقم"), numberW, s("#")},
                    {s("رمز التلميذ"), codeW, s("Mat")},
                    {s("اللقب"), nomW, s("Nom")},
                    {s("الإسم"), prenomW, s("Prenom")},
                    {s("القسم"), classW, s("Class")},
                    {s("ج.م آداب"), lettersW, s("ML"), {}, s("QRDBTextL"), mask},
                    {s("الرتبة"), placeW, s("NumL"), {}, s("QRDBTextNumL")},
                    {s("ج.م علوم و تكنولوجيا"), sciencesW, s("MS"), {}, s("QRDBTextS"), mask},
                    {s("الرتبة"), placeW, s("NumS"), {}, s("QRDBTextNumS")}},
                   12);
    // The arrows over the pair the list is sorted by.
    Label *letters = parts::caption(head, s("Fleche1"), {scoresX, 0, lettersW + placeW, 6},
                                    s("▼"), 11);
    Label *sciences = parts::caption(
        head, s("Fleche2"), {scoresX + lettersW + placeW, 0, sciencesW + placeW, 6}, s("▼"), 11);
    for (Label *arrow : {letters, sciences})
        arrow->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    grades::averagelists::signatureAfterLastLine(page, row, &d.Table1, 0);
    setGroups(true, true);
}

void TSC_Etat121::setGroups(bool final, bool letters)
{
    TData1 &d = *Data1;
    const char *const suffix = final ? "" : "2";
    const auto field = [&](const char *name) { return s(name) + s(suffix); };
    QuickRep1.element<FieldText>(s("QRDBTextL"))->setField(field("ML"), &d.Table1);
    QuickRep1.element<FieldText>(s("QRDBTextNumL"))->setField(field("NumL"), &d.Table1);
    QuickRep1.element<FieldText>(s("QRDBTextS"))->setField(field("MS"), &d.Table1);
    QuickRep1.element<FieldText>(s("QRDBTextNumS"))->setField(field("NumS"), &d.Table1);
    QuickRep1.setText(s("QRLabelOrio"), final ? s("التوجيه النهائي") : s("التوجيه الأولي"));
    QuickRep1.element(s("Fleche1"))->setVisible(letters);
    QuickRep1.element(s("Fleche2"))->setVisible(!letters);
}
