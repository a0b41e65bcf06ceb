/*
 * Builds two transfer forms over the staff list and previews one of them for the current member.
 * Constructing the class lays out both forms, whichever is wanted; the school years and the
 * inspection line are then set on the finished layout, before the preview. The functions at the
 * end narrow the shared staff table to one member, run that sequence and put the table back as it
 * was.
 */
#include "staff/PR_Etat311.h"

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

// Shared by the constructor's centred lines and full-width captions; it has to agree with the body
// width of the page that staff::letters::page sets up.
const qreal width = 180;

} // namespace

TPR_Etat311::TPR_Etat311(TData1 &data)
    : QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
    , d(data)
{
    // This fills QuickRep1 and the inspection list, and opens the wishes table if it is closed,
    // even when only the declaration will be printed.
    buildParticipationForm();
    report::Band *page = staff::letters::page(QuickRep2, d, u("تصريــح بالرغبــة"), 240);
    DocumentSheet s(page, d, 12);
    s.centred(0, width, 7, u("الجمهورية الجزائرية الديمقراطية الشعبية"), 13);
    s.centred(7, width, 7, u("وزارة التربيــــة الوطنيــــة"), 13);
    s.caption({width - 40, 16, 40, 6}, u("نموذج خاص"));
    s.caption({0, 16, 46, 6}, u("مديرية التربية لولاية"));
    s.value({46, 16, 60, 6}, s.school("Wilaya"));
    s.caption({0, 23, 110, 6}, u("المعلمين - الأساتذة - مدير الإبتدائية - الإداريين"), false);
    s.caption({0, 30, 56, 6}, u("مصلحــــــة الموظفيــــن"));
    s.centred(42, width, 11, u("تصريــح بالرغبــة"), 20);
    qreal y = 60;
    s.caption({0, y, 36, 7}, u("الإسم و اللقب :"));
    s.value({36, y, 120, 7}, [this] {
        return d.Personnels.field(u("Nom")).asString() + u("  ")
               + d.Personnels.field(u("Prenom")).asString();
    });
    y += 8;
    // Each entry carries its caption's width because the value starts where the caption ends: the
    // first caption takes 0 to 26 and its value 26 to 146.
    const struct
    {
        const char *caption;
        qreal captionWidth;
        std::function<QString()> value;
    } lines[] = {{"الرتبــــة :", 26, s.member("Fonc")},
                 {"مادة التخصص :", 32, s.member("Matiere")},
                 {"مكان العمـل :", 30, s.school("Nom")},
                 {"البلدية :", 20, s.school("Commune")},
                 {"الدائرة :", 20, s.school("Daira")},
                 {"الولاية :", 20, s.school("Wilaya")}};
    for (const auto &line : lines) {
        s.caption({0, y, line.captionWidth, 7}, u(line.caption));
        s.value({line.captionWidth, y, 120, 7}, line.value);
        y += 8;
    }
    y += 4;
    s.caption({60, y, 60, 7}, u("إلى السيد مدير التربية"))->setAlignment(Qt::AlignHCenter);
    y += 11;
    s.caption({0, y, width, 7}, u("يشرفني أن أصرح عن رغبتي في :"));
    y += 9;
    s.caption({0, y, 124, 7}, u("- المشاركة في حركة التنقل للموظفين للسنة الدراسية :"), false);
    // The four year boxes start empty and are found again by name in setYears, so a name changed
    // here must be changed there too.
    staff::parts::caption(page, u("QRLabelYear1"), {124, y, 14, 7}, QString(), 12, false);
    s.caption({138, y, 5, 7}, u("/"), false);
    staff::parts::caption(page, u("QRLabelYear2"), {143, y, 14, 7}, QString(), 12, false);
    y += 8;
    s.caption({0, y, width, 7},
              u("- طلب العودة إلى العمل بعد : الإحالة على الإستيداع ....................... إلخ"),
              false);
    y += 11;
    s.caption({0, y, 40, 7}, u("و أخبركم أني :"));
    y += 9;
    s.caption({0, y, width, 7},
              u("- مرسم و معين بصفة نهائية بالمنصب الحالي و أتوفر على شرط الأقدمية المطلوبة فيه."),
              false);
    y += 8;
    s.caption({0, y, width, 7},
              u("- منتدب ، محال على الإستيداع ، موضوع تحت التصرف ، في عطلة طويلة الأمد و أرغب في الحصول"),
              false);
    y += 8;
    s.caption({0, y, 60, 7}, u("على منصب للسنة الدراسية :"), false);
    staff::parts::caption(page, u("QRLabelYear3"), {60, y, 14, 7}, QString(), 12, false);
    s.caption({74, y, 5, 7}, u("/"), false);
    staff::parts::caption(page, u("QRLabelYear4"), {79, y, 14, 7}, QString(), 12, false);
    y += 14;
    s.caption({80, y, 20, 7}, u("حرر بـ :  "));
    s.value({100, y, 36, 7}, s.school("Commune"));
    s.caption({136, y, 12, 7}, u("في :"));
    s.value({148, y, 30, 7}, [this] { return staff::parts::printDate(d); });
    y += 9;
    s.caption({110, y, 60, 7}, u("إمضاء المعني (ة)."))->setAlignment(Qt::AlignHCenter);
    y += 20;
    s.caption({0, y, 46, 7}, u("شوهد و روقب يوم :"));
    s.caption({46, y, 60, 7}, u("...................................."), false);
    y += 9;
    s.caption({0, y, 60, 7}, u("إمضاء المسؤول المباشر"));
    // The height given at creation is replaced by the real end of the content: y ends at 236, so
    // the band becomes 246 high.
    page->setHeight(y + 10);
}

// Only QuickRep2 has these labels. Until this is called its year boxes print empty.
void TPR_Etat311::setYears(const QString &first1, const QString &first2, const QString &second1,
                           const QString &second2)
{
    QuickRep2.setText(u("QRLabelYear1"), first1);
    QuickRep2.setText(u("QRLabelYear2"), first2);
    QuickRep2.setText(u("QRLabelYear3"), second1);
    QuickRep2.setText(u("QRLabelYear4"), second2);
}

namespace staff {

namespace {

// The member shown alone in the list while which page of the forms prints, for the coming
// school year; the list's filter and member are given back.
void printForMember(bool participation)
{
    TData1 &d = *Data1;
    // The local name staff does not hide the namespace in staff::parts, since a name before :: is
    // looked up among namespaces and types only.
    db::Table &staff = d.Personnels;
    if (!staff.isActive() || staff.isEmpty())
        return;
    // The filter and the member's number must be read before setFilter, which replaces the filter
    // and may move the current record. The saved text also decides later on the inspection line,
    // as the new filter could no longer tell how the list was opened.
    const QString filter = staff.filter();
    const QVariant mat = staff.field(u("Mat")).value();
    // This takes the place of the old filter and is not added to it: for member 57 of nature 2 it
    // reads "Mat=57 and Nature=2".
    staff.setFilter(u("Mat=") + QString::number(mat.toLongLong()) + u(" and Nature=")
                    + QString::number(staff.field(u("Nature")).asInteger()));
    // The filter goes back first, so that locate searches the full former list and not the single
    // row left by the narrowed one.
    const auto restore = [&] {
        staff.setFilter(filter);
        staff.locate(u("Mat"), mat);
    };
    // The form lives inside the try block, so it is destroyed before restore() changes the table
    // under it, on success and on failure alike. The order relies on preview() returning only once
    // the filtered rows are no longer needed.
    try {
        TPR_Etat311 form(d);
        // Both years move up by one: a current year 2024-2025 gives 2025 and 2026, used for both
        // pairs.
        const QString next1 = QString::number(d.Societe.field(u("Ann1")).asInteger() + 1);
        const QString next2 = QString::number(d.Societe.field(u("Ann2")).asInteger() + 1);
        form.setYears(next1, next2, next1, next2);
        if (participation) {
            // The administrative staff's file, not narrowed by a selection, has no inspection.
            form.setInspectionLine(filter != u("Nature=2"));
            form.QuickRep1.preview();
        } else {
            form.QuickRep2.preview();
        }
    } catch (...) {
        restore();
        // The table is put back first, then the error goes on to the caller.
        throw;
    }
    restore();
}

} // namespace

void printWishCard()
{
    printForMember(false);
}

void printParticipationForm()
{
    printForMember(true);
}

} // namespace staff
