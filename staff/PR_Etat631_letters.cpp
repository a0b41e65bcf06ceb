/*
 * Lays out the order to rejoin, the leave decision and the sick-leave decision, in QuickRep2 to
 * QuickRep4. The three blocks follow the same path: create the page band, hook locateAbsence to
 * it, print heading and addressee, then move y down line by line to the closing and set the band's
 * final height. Values are read at print time from the current member and absence, so the hook has
 * to pick the absence before the band's values are read.
 */
#include "staff/PR_Etat631.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "staff/DocumentSheet.h"
#include "staff/LetterParts.h"
#include "staff/ReportParts.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

const qreal width = 180;

} // namespace

// Repeated for each page because moving to another member resets the absences' position. Without a
// chosen absence, or with the absences closed, nothing moves and the current row is used.
void TPR_Etat631::locateAbsence()
{
    // The report walks the members, and the absences follow to each one's first row.
    if (m_absence.isValid() && d.Absences.isActive())
        d.Absences.locate(u("Num"), m_absence);
}

void TPR_Etat631::buildLetters()
{
    using staff::letters::text;
    TData1 &data = d;
    // Turns a field name into a print-time function on the absences. It keeps the bare pointer, so
    // the name must outlive the report; the calls below pass string literals.
    const auto absence = [&data](const char *field) {
        return [&data, field] { return text(data, "Absences", field); };
    };

    // The order to rejoin, its return slip after the last member.
    {
        report::Band *page = staff::letters::page(QuickRep2, d, u("أمــر بالالتحــاق"), 150);
        // The dates below come from d.Absences, so the chosen row must be current before they are
        // read.
        page->beforePrint = [this](bool &) { locateAbsence(); };
        DocumentSheet s(page, d, 12);
        qreal y = staff::letters::heading(s, d, width);
        y = staff::letters::addressee(s, d, y, true);
        s.caption({0, y, 20, 7}, u("الغرض :"));
        s.caption({20, y, 60, 7}, u("أمــر بالالتحــاق"), false);
        y += 12;
        s.caption({0, y, 34, 7}, u("إنك تغيبت منذ :"), false);
        s.value({34, y, 28, 7}, absence("Debut"));
        s.caption({62, y, 118, 7}, u("و إلى اليوم لم تلتحــق بمنصبـــك."), false);
        y += 9;
        // The paragraph is cut by hand into lines of 8 each, as each caption is a single line of
        // the layout; a reworded text must be split again to fit the width of 180.
        for (const char *line :
             {"أنبهك بأنك في وضعية غير شرعية. و لهذا فإنك مجبر بالرجـوع إلى منصبك قبل 48 ساعة",
              "وإلا ستطبـق عليك إجـراءات التخلي عن المنصب طبقـا للمــادة 92 من ترتيــب",
              "المرسـوم رقم 85-59 المـؤرخ في : 1985/03/23 م المتضمـن القانـون الأساسـي",
              "النموذجـي لعمـال المؤسسـات و الإدارات العموميـة"}) {
            s.caption({0, y, width, 7}, u(line), false);
            y += 8;
        }
        staff::letters::closing(s, d, y + 6);
        // The height leaves 26 under the start of the closing. With y at h after the addressee,
        // the four lines end at h + 53, the closing starts at h + 59 and the band is h + 85 high.
        page->setHeight(y + 32);
        // A summary band prints once for the run, not per member. Its lowest caption ends at 50 +
        // 7 = 57, inside the height of 60.
        report::Band *slip = QuickRep2.addBand(report::BandType::Summary, u("QRBand2"), 60);
        DocumentSheet r(slip, d, 12, u("QRSlip"));
        r.caption({0, 4, width, 7}, u("يرجع إلى السيد : مــديـــر التـــربيـــة بعـد 48 ساعـة"));
        r.caption({0, 13, 24, 7}, u("السيد(ة) :"));
        r.value({24, 13, 90, 7}, [&data] {
            return data.Personnels.field(u("Nom")).asString() + u(" ")
                   + data.Personnels.field(u("Prenom")).asString();
        });
        // Dotted lines stand where no data is read, leaving the place to be filled in by hand.
        const QString dots = u("........................................");
        r.caption({0, 22, 28, 7}, u("إلتحق يوم :"));
        r.caption({28, 22, 70, 7}, dots, false);
        r.caption({0, 31, 32, 7}, u("لم يلتحق منذ :"));
        r.caption({32, 31, 70, 7}, dots, false);
        r.caption({90, 42, 16, 7}, u("بـــــ :"));
        r.caption({106, 42, 70, 7}, dots, false);
        r.caption({90, 50, 16, 7}, u("في :"));
        r.caption({106, 50, 70, 7}, dots, false);
    }

    // The leave decision.
    {
        report::Band *page = staff::letters::page(QuickRep3, d, u("قـــرار عطلـــة"), 180);
        page->beforePrint = [this](bool &) { locateAbsence(); };
        DocumentSheet s(page, d, 12);
        qreal y = staff::letters::heading(s, d, width);
        y = staff::letters::addressee(s, d, y, true);
        s.caption({0, y, 18, 7}, u("الإطار :"));
        s.value({18, y, 100, 7}, s.member("Cadre"));
        y += 8;
        s.caption({0, y, 20, 7}, u("الغرض :"));
        s.caption({20, y, 60, 7}, u("قـــرار عطلـــة"), false);
        y += 12;
        s.caption({0, y, 112, 7}, u("يشرفني أن أنهي إلى علمك بأنني أمنحك عطلة :"), false);
        s.value({112, y, 60, 7}, absence("Type"));
        y += 9;
        s.caption({0, y, 16, 7}, u("مدتها :"), false);
        s.value({16, y, 20, 7}, absence("Dure"));
        s.caption({36, y, 12, 7}, u("يوم"), false);
        y += 9;
        // Prints three from/to lines but fills the first one alone from the absence; the other two
        // keep their captions with blank places beside them.
        for (int line = 0; line < 3; ++line) {
            s.caption({0, y, 10, 7}, u("من :"), false);
            s.caption({60, y, 12, 7}, u("إلى :"), false);
            if (line == 0) {
                s.value({10, y, 40, 7}, absence("Debut"));
                s.value({72, y, 40, 7}, absence("Fin"));
            }
            y += 8;
        }
        // Placed under the three lines whether or not they are filled, since y advances 8 for
        // each. From h after the addressee this is h + 62.
        s.value({0, y, 100, 7}, absence("Dicision"));
        staff::letters::closing(s, d, y + 14);
        // The closing starts at y + 14, so this again leaves 26 for it: h + 102 in total.
        page->setHeight(y + 40);
    }

    // The sick-leave decision with its acknowledgement, a member to a band.
    {
        // The longest of the three letters, hence size 11 and lines of 6 at steps of mostly 7,
        // where the others use 12, 7 and 8 or more.
        report::Band *page = staff::letters::page(QuickRep4, d, u("قـــرار عطلـــة مـرضيــة"), 262);
        page->beforePrint = [this](bool &) { locateAbsence(); };
        DocumentSheet s(page, d, 11);
        qreal y = staff::letters::heading(s, d, width);
        y = staff::letters::addressee(s, d, y, false);
        s.caption({0, y, 18, 6}, u("الإطار :"));
        s.value({18, y, 100, 6}, s.member("Cadre"));
        y += 7;
        s.caption({0, y, 20, 6}, u("الغرض :"));
        s.caption({20, y, 80, 6}, u("قـــرار عطلـــة مـرضيــة"), false);
        y += 7;
        s.caption({0, y, 20, 6}, u("المرجع :"));
        s.caption({20, y, 50, 6}, u("رخصة العطلة بتاريخ : "), false);
        // The certificate's date is not read from the absence; dots leave it to be written.
        s.caption({70, y, 50, 6}, u("...................................."), false);
        y += 9;
        s.caption({0, y, 150, 6}, u("لقد استلمت رخصتكم المشار إليها في المرجع ، و أحيطكم علما بأن مدة"),
                  false);
        // Sits inside the sentence: the caption ends at 150, the number takes 18 and the word for
        // days fills the last 12 of the 180. Widening one part means narrowing another.
        s.value({150, y, 18, 6}, absence("Dure"));
        s.caption({168, y, 12, 6}, u("يوم"), false);
        y += 7;
        s.caption({0, y, 26, 6}, u("ابتداءا من :"), false);
        s.value({26, y, 26, 6}, absence("Debut"));
        s.caption({52, y, 12, 6}, u("إلى :"), false);
        s.value({64, y, 26, 6}, absence("Fin"));
        s.caption({90, y, 90, 6}, u("ستخصم من راتبكم الشهري و هذا طبقا"), false);
        y += 7;
        s.caption({0, y, width, 6},
                  u("للقانون رقم 11-33 المؤرخ في : 1988/07/02 الخاص بالضمان الاجتماعي وهذا من أجل"),
                  false);
        y += 7;
        s.caption({0, y, width, 6}, u("الاستفادة بالعلاوة اليومية مصحوب بالوثائق القانونية."), false);
        y += 8;
        s.caption({0, y, 40, 6}, u("الوثائق المرفقة :"));
        y += 8;
        staff::letters::closing(s, d, y);
        // Clears the closing before the acknowledgement starts on the same band: the closing
        // begins at h + 60 and the acknowledgement at h + 90, where h is y after the addressee. A
        // taller closing needs a larger step here.
        y += 30;
        s.caption({0, y, 36, 6}, u("إشعار بالاستلام :"));
        s.caption({36, y, 144, 6}, u("عند استئناف العمل، المعني بالأمر يرجع هذا الاشعار مباشرة إلى"),
                  false);
        y += 7;
        // The school's name and commune are joined at print time, on a line of their own across
        // the full width.
        s.value({0, y, width, 6}, [&data] {
            return data.Societe.field(u("Nom")).asString() + u(" ")
                   + data.Societe.field(u("Commune")).asString();
        });
        y += 7;
        s.caption({0, y, width, 6}, u("و على مدير المؤسسة تحديد تاريخ استئناف العمل"), false);
        y += 8;
        s.caption({0, y, 56, 6}, u("أنا الممضي أسفله السيد(ة) :"), false);
        // Names the current member, so the acknowledgement matches the decision above it on the
        // same band.
        s.value({56, y, 100, 6}, [&data] {
            return data.Personnels.field(u("Nom")).asString() + u(" ")
                   + data.Personnels.field(u("Prenom")).asString();
        });
        y += 7;
        s.caption({0, y, 56, 6}, u("أشهد بأنني استلمت اليوم :"), false);
        s.caption({56, y, 60, 6}, u("...................................."), false);
        y += 7;
        s.caption({10, y, 70, 6}, u("شهادة العودة و الأجرة"), false);
        s.caption({100, y, 70, 6}, u("شهادة العودة و العمل"), false);
        y += 9;
        s.caption({0, y, 60, 6}, u("توقيع المعني بالأمر"));
        s.caption({110, y, 60, 6}, u("توقيع و ختم المدير"))->setAlignment(Qt::AlignHCenter);
        // The director's name goes 7 below the signature caption, with the same left edge, width
        // and centring, so the two stay aligned.
        s.value({110, y + 7, 60, 6}, s.school("Direct"))->setAlignment(Qt::AlignHCenter);
        // The last value ends at y + 13, which leaves 3 spare. Counted from h after the addressee
        // the band is h + 151 high, replacing the provisional 262.
        page->setHeight(y + 16);
    }
}
