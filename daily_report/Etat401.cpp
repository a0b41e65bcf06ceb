/*
 * Supplies the frame shared by four A4 reports: page set-up, heading, closing, framed cells and
 * the texts common to them. The constructor sets up and builds the four pages; a print function
 * then makes a fresh form, runs one fill method and previews the matching report. Building gives
 * labels their names, and filling finds them again by those names, so both sides must keep the
 * same spelling. Filling comes before the preview, as the values are copied into the page and not
 * looked up while it prints.
 */
#include "daily_report/Etat401.h"

#include "daily_report/DataModule1.h"
#include "daily_report/Main1.h"
#include "platform/db/Db.h"
#include "platform/report/Element.h"

namespace daily_report {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The pages' Naskh face, through the font table.
const QString naskh = QStringLiteral("DecoType Naskh");

// Margins of 8 mm on both sides leave 210 - 16 = 194 mm, the value of BodyWidth; changing them
// here means changing that constant.
void setUp(report::Report &page, const char *title)
{
    page.setTitle(u(title));
    page.setPaper(report::Paper::A4, QPageLayout::Portrait);
    page.setMargins(8, 8, 8, 8);
    page.setFont(naskh, 10);
}

// Vertical centring is added to whatever alignment is passed, so callers give the horizontal part.
report::Label *text(report::Band *band, const QString &name, const QRectF &geometry,
                    const QString &caption, qreal size, bool bold,
                    Qt::Alignment alignment = Qt::AlignHCenter)
{
    report::Label *label = band->addLabel(name, geometry, caption);
    label->setFont(naskh, size, bold);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

namespace pages {

// The height decides the wrapping: a 6 mm row stays on one line, while a cell of two rows (12 mm)
// or three (18 mm) may wrap.
report::Label *cell(report::Band *band, const QString &name, const QRectF &geometry,
                    const QString &caption, qreal size, bool bold)
{
    report::Label *label = text(band, name, geometry, caption, size, bold);
    label->frame().setAll(true);
    // A heading over two rows takes its words on two lines.
    label->setWordWrap(geometry.height() >= 10);
    return label;
}

// Labels made with an empty caption wait for fillCommon. The last row runs from 36 to 42, and the
// 43 returned leaves 1 mm before the caller's first element.
qreal addHeading(report::Band *band, const QString &title)
{
    const qreal w = BodyWidth;
    text(band, u("Etat1"), {0, 0, w, 6}, u("الجمهورية الجزائرية الديمقراطية الشعبية"), 11, true);
    text(band, u("Etat2"), {0, 6, w, 6}, u("وزارة التربية الوطنية"), 11, true);
    text(band, u("Direction"), {0, 13, 70, 6}, u("مديريـــة التربيـــة"), 10, true,
         Qt::AlignLeft);
    text(band, u("Wilaya"), {0, 19, 70, 6}, {}, 10, false, Qt::AlignLeft);
    text(band, u("Nom"), {w - 90, 13, 90, 6}, {}, 10, true, Qt::AlignRight);
    text(band, u("Commune"), {w - 90, 19, 90, 6}, {}, 10, false, Qt::AlignRight);
    text(band, u("Titre"), {0, 27, w, 8}, title, 14, true);
    text(band, u("NumCaption"), {0, 36, 20, 6}, u("الرقم :"), 10, true, Qt::AlignLeft);
    text(band, u("Num"), {20, 36, 30, 6}, {}, 10, false, Qt::AlignLeft);
    text(band, u("DayCaption"), {w - 100, 36, 20, 6}, u("اليوم :"), 10, true, Qt::AlignLeft);
    text(band, u("DtLong"), {w - 80, 36, 80, 6}, {}, 10, false, Qt::AlignLeft);
    return 43;
}

// Draws from top downwards but returns the height alone, without top: 8 to the signatures plus 14
// for them, 22 in all. The three signature blocks are 64 wide and start at 0, 65 and 130, which
// ends them at 194.
qreal addClosing(report::Band *band, qreal top)
{
    const qreal w = BodyWidth;
    text(band, u("AtCaption"), {w - 90, top, 14, 6}, u("بـــــ :"), 10, true, Qt::AlignLeft);
    text(band, u("AtCommune"), {w - 76, top, 40, 6}, {}, 10, false, Qt::AlignLeft);
    text(band, u("OnCaption"), {w - 36, top, 10, 6}, u("في :"), 10, true, Qt::AlignLeft);
    text(band, u("Dt"), {w - 26, top, 26, 6}, {}, 10, false, Qt::AlignLeft);
    const qreal sign = top + 8;
    text(band, u("Sign1"), {0, sign, 64, 6}, u("المشرف العام للتربية  "), 10, true);
    text(band, u("Conselle"), {0, sign + 6, 64, 6}, {}, 10, false);
    text(band, u("Sign2"), {65, sign, 64, 6}, u("الناظر  "), 10, true);
    text(band, u("Direduc"), {65, sign + 6, 64, 6}, {}, 10, false);
    text(band, u("Sign3"), {130, sign, 64, 6}, u("المدير"), 10, true);
    text(band, u("Direct"), {130, sign + 6, 64, 6}, {}, 10, false);
    return sign + 14 - top;
}

// Needs the heading and closing labels to be on the page already. School labels carry their
// field's name, except AtCommune: the heading already uses "Commune", so the closing's copy has a
// name of its own. A closed or empty table gives blank texts.
void fillCommon(report::Report &page)
{
    TDataModule1 &m = *DataModule1;
    db::Table &school = m.Societe;
    const auto schoolText = [&](const char *field) {
        return school.isActive() && !school.isEmpty() ? school.field(u(field)).asString()
                                                      : QString();
    };
    for (const char *field : {"Wilaya", "Nom", "Commune", "Conselle", "Direduc", "Direct"})
        page.setText(u(field), schoolText(field));
    page.setText(u("AtCommune"), schoolText("Commune"));
    db::Table &record = m.QUENIL;
    const bool current = record.isActive() && !record.isEmpty();
    page.setText(u("Num"), current ? record.field(u("Num")).asString() : QString());
    page.setText(u("DtLong"), current ? record.field(u("DtLong")).asString() : QString());
    // The date is formatted here for the closing, whereas DtLong is stored text and is printed as
    // it stands.
    const QDate day = current ? record.field(u("Dt")).asDate() : QDate();
    page.setText(u("Dt"), day.isValid() ? day.toString(u("yyyy/MM/dd")) : QString());
}

} // namespace pages

// These titles belong to the report objects and are set apart from the printed headings: QuickRep4
// has its own title here but prints the daily report's heading. Set-up comes before the builders,
// which add to pages that already have paper and margins.
TEtat401::TEtat401()
    : QuickRep1(QStringLiteral("QuickRep1"))
    , QuickRep2(QStringLiteral("QuickRep2"))
    , QuickRep3(QStringLiteral("QuickRep3"))
    , QuickRep4(QStringLiteral("QuickRep4"))
{
    setUp(QuickRep1, "التقرير اليومي للمصلحة البيداغوجية");
    setUp(QuickRep2, "قائمة التلاميذ الغائبين");
    setUp(QuickRep3, "حالة المرافق");
    setUp(QuickRep4, "النظام الداخلي و النصف داخلي");
    buildDaily();
    buildAbsentPupils();
    buildFacilities();
    buildBoarding();
}

TEtat401::~TEtat401() = default;

// Main1 is dereferenced, so the main window must exist. A new form is made per print because
// fillDaily adds elements to its page, and a second fill would add them again.
void printDailyPage()
{
    TEtat401 form;
    form.fillDaily(*Main1);
    form.QuickRep1.preview();
}

void printAbsentPupils()
{
    TEtat401 form;
    form.fillAbsentPupils();
    form.QuickRep2.preview();
}

void printBoardingPage()
{
    TEtat401 form;
    form.fillBoarding(*Main1);
    form.QuickRep4.preview();
}

void printFacilities()
{
    TEtat401 form;
    form.fillFacilities();
    form.QuickRep3.preview();
}

} // namespace daily_report
