/*
 * Prints a work certificate for each record of Personnels. The constructor only lays out the page:
 * a caption gets text fixed at that moment, while a value gets a function that reads the tables
 * later, as pages are printed. That split lets one set of elements serve the whole staff list.
 * Values taken from the school's record are the same on each page, and those taken from Personnels
 * follow the current member.
 */
#include "staff/PR_Etat291.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "staff/DocumentSheet.h"
#include "staff/ReportParts.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// The value functions go on reading data through the reference kept in d, so the data module must
// outlive the report.
TPR_Etat291::TPR_Etat291(TData1 &data, qint64 firstNumber, const QString &preparer)
    : Report(u("QuickRep1"))
    , d(data)
{
    using namespace report;
    setTitle(u("شهـــــــــادة عمــــــــل"));
    setPaper(Paper::A4, QPageLayout::Portrait);
    setMargins(15, 15, 15, 15);
    setFont(staff::parts::font(), 12);

    Band *page = addDetail(u("QRBand1"), 262, &d.Personnels);
    page->setForceNewPage(true);
    DocumentSheet s(page, d, 12);
    // A4 is 210 wide; less the two side margins of 15 that leaves 180. Change it together with
    // setMargins.
    const qreal width = 180;
    s.centred(0, width, 8, u("الجمهورية الجزائرية الديموقراطية الشعبية"), 14);
    s.centred(9, width, 8, u("وزارة التربية الوطنية"), 14);
    s.caption({0, 21, 40, 7}, u("مديريـــة التربيــة"));
    s.caption({0, 28, 18, 7}, u("لولاية :"));
    s.value({18, 28, 70, 7}, s.school("Wilaya"));
    s.value({0, 35, 100, 7}, s.school("Nom"));
    s.value({0, 42, 100, 7}, s.school("Commune"));
    // The number, then the school year, each in its own box so that the number stays next to
    // its caption whatever the direction rules do with the figures.
    s.caption({0, 52, 14, 7}, u("رقم :"));
    // With firstNumber 120, record number 1 prints 120 and record number 3 prints 122. firstNumber
    // is captured by copy because the parameter no longer exists when the pages print.
    s.value({14, 52, 18, 7}, [this, firstNumber] {
        return QString::number(firstNumber + recordNumber() - 1);
    });
    s.caption({32, 52, 5, 7}, u("/"), false);
    s.value({37, 52, 30, 7}, [this] {
        return d.Societe.field(u("Ann1")).asString() + u("-")
               + d.Societe.field(u("Ann2")).asString();
    });
    s.centred(68, width, 14, u("شهـــــــــادة عمــــــــل"), 22);

    // y is the top of the current line, so a changed step moves everything below it: the names are
    // at 94, the birth line at 106, the address at 118.
    qreal y = 94;
    const qreal step = 12;
    s.caption({0, y, 24, 8}, u("الإســم :"));
    s.value({24, y, 66, 8}, s.member("Prenom"));
    s.caption({92, y, 24, 8}, u("اللقــب :"));
    s.value({116, y, 64, 8}, s.member("Nom"));
    y += step;
    s.caption({0, y, 58, 8}, u("تاريخ و مكان الإزدياد :"));
    s.value({58, y, 122, 8}, [this] {
        return d.Personnels.field(u("DateNet")).asString() + u("  ")
               + d.Personnels.field(u("LieuNet")).asString();
    });
    y += step;
    s.caption({0, y, 42, 8}, u("العنوان الشخصي :"));
    s.value({42, y, 138, 8}, s.member("Adresse"));
    y += step;
    s.caption({0, y, 24, 8}, u("الوظيفـة :"));
    s.value({24, y, 156, 8}, [this] {
        return d.Personnels.field(u("Fonc")).asString() + u("   ")
               + d.Personnels.field(u("Position1")).asString();
    });
    y += step;
    s.caption({0, y, 50, 8}, u("رقم محضر التنصيب :"));
    s.value({50, y, 60, 8}, s.member("Nposentr"));
    y += step;
    s.caption({0, y, 80, 8}, u("(ت) يعد من موظفي التربية منذ :"));
    s.value({80, y, 28, 8}, s.memberDate("Dpos"));
    s.caption({110, y, 40, 8}, u("إلـى يومنا هذا"));
    y += step;
    s.caption({0, y, 104, 8}, u("المعني بالأمر مارس مهنته بالمؤسسة منذ :"));
    s.value({104, y, 28, 8}, s.memberDate("Dposentr"));
    s.caption({134, y, 40, 8}, u("إلـى يومنا هذا"));
    y += step + 6;
    s.caption({0, y, width, 8}, u("سلمت إلى المعني بالأمر بطلب منه و للعمل بها وفقا للقانون"),
              false);
    y += step + 8;
    s.caption({0, y, 38, 8}, u("أنجزت من طرف :"));
    // The preparer is a caption, taken once at construction, so it cannot vary from page to page.
    s.caption({38, y, 62, 8}, preparer, false);
    s.value({102, y, 36, 8}, s.school("Commune"));
    s.caption({138, y, 12, 8}, u("في :"));
    s.value({150, y, 30, 8}, [this] { return staff::parts::printDate(d); });
    y += step;
    s.caption({110, y, 70, 8}, u("مدير المؤسسة"))->setAlignment(Qt::AlignHCenter);
    y += 9;
    s.value({110, y, 70, 8}, s.school("Direct"))->setAlignment(Qt::AlignHCenter);
    y += 40;
    s.caption({0, y, 72, 8}, u("الكتابة السابقة للإسم و اللقب"), false);
    // The label is kept because this value needs two settings of its own, left-to-right text and
    // right alignment.
    Label *latin = s.value({74, y, 106, 8}, s.member("Nomfr"));
    latin->setDirection(Qt::LeftToRight);
    latin->setAlignment(Qt::AlignRight);
}
