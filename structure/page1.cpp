/*
 * Lays out a one-page cover for the general report: ministry heading, school details, framed
 * title, a table of ten documents and a dated line. The constructor places it all in a single
 * title band, moving a running y down the page, with the school's fields bound to the Societe
 * dataset. setServices then replaces counts by element name, so it belongs between construction
 * and preview.
 */
#include "structure/page1.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

report::Label *text(report::Band *band, const QString &name, const QRectF &rect,
                    const QString &value, qreal size, Qt::Alignment alignment = Qt::AlignLeft)
{
    report::Label *label = band->addLabel(name, rect, value);
    label->setFont(s("Traditional Arabic"), size, true);
    label->setAlignment(alignment);
    return label;
}

} // namespace

// Positions matter: row 0 is the teachers' services and row 5 the pedagogical distribution, whose
// counts setServices replaces. The layout loop also expects ten entries.
const char *const Tpage1::rows[10] = {
    "خدمات الأساتذة :",
    "كشف مفصل للموظفين الإداريين :",
    "كشف مفصل للتلاميذ الحاضرين :",
    "تطبيق المواقيت الرسمية :",
    "تعليم اللغات الحية :",
    "جدول التوزيع التربوي",
    "مواقيت الأساتذة :",
    "مواقيت الأقسام :",
    "إستعمال المحلات المتخصصة :",
    "إستعمال المحلات العادية :",
};

Tpage1::Tpage1(bool a3)
    : page(a3 ? s("QuickRep2") : s("QuickRep4"))
    , m_a3(a3)
{
    using namespace report;
    page.setTitle(s("تقرير عام عن سير المؤسسة"));
    if (a3)
        page.setPaper(Paper::A3, QPageLayout::Landscape);
    else
        page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(8, 7, 7, 7);
    page.setFont(s("Traditional Arabic"), 14);
    // Read after the paper and margins are set, since the body depends on both.
    const QRectF body = page.bodyRect();
    // On A3 the page stands on the left half of the sheet, as a folded cover.
    const qreal w = a3 ? body.width() / 2 - 10 : body.width();
    // For an A3 body 400 wide, w is 190 and x is 210, so the block runs from 210 to 400. On A4 it
    // takes the full width from 0.
    const qreal x = a3 ? body.width() / 2 + 10 : 0;
    Band *band = page.addBand(BandType::Title, s("QRBand1"), body.height() - 1);
    db::Dataset *societe = &Data1->Societe;
    text(band, s("QRLabel1"), {x, 0, w, 8}, s("الجمهــوريـــة الجــزائــريـــة الديمقــراطيـــة الشعبيـــة"),
         15, Qt::AlignHCenter);
    text(band, s("QRLabel2"), {x, 9, w, 8}, s("وزارة التــربيـــة الــوطنيـــة"), 15,
         Qt::AlignHCenter);
    const char *identity[][3] = {{"المؤسسة :", "QRDBText1", "Nom"},
                                 {"العنوان (بدقة) :", "QRDBText2", "Adresse"},
                                 {nullptr, "QRDBText3", "SuitAd"},
                                 {"الهاتف :", "QRDBText4", "Tel"},
                                 {"الولاية :", "QRDBText5", "Wilaya"}};
    qreal y = 24;
    // The third line carries on the address without a caption, yet still takes its 8 units. The
    // five lines move y from 24 to 64.
    for (const auto &line : identity) {
        if (line[0])
            text(band, s(line[1]) + s("Caption"), {x + 5, y, 40, 7}, s(line[0]), 13);
        FieldText *value = band->addField(s(line[1]), {x + 45, y, w - 50, 7}, s(line[2]),
                                          societe);
        value->setFont(s("Traditional Arabic"), 13, true);
        y += 8;
    }
    y += 12;
    Label *title = text(band, s("QRLabelTitle"), {x, y, w, 14}, s("تقرير عام عن سير المؤسسة"),
                        26, Qt::AlignHCenter);
    title->frame().setAll(true);
    y += 24;
    const qreal c1 = w * 0.5;
    const qreal c2 = w * 0.15;
    // Taking 10 off leaves 5 free on each side, as the table starts at x + 5. With w at 190 the
    // columns are 95, 28.5 and 56.5, 180 in all.
    const qreal c3 = w - c1 - c2 - 10;
    const qreal left = x + 5;
    const char *headings[] = {"تعييـــــــــــــــن", "العدد", "ملاحظـــــــات"};
    const qreal widths[] = {c1, c2, c3};
    qreal cx = left;
    for (int i = 0; i < 3; ++i) {
        Label *h = text(band, s("QRLabelHead%1").arg(i), {cx, y, widths[i], 9}, s(headings[i]),
                        14, Qt::AlignCenter);
        h->frame().setAll(true);
        cx += widths[i];
    }
    y += 9;
    // The rows start at y 109 and end at 249 on A3 or 229 on A4; the date line then finishes at
    // 271 or 251, which has to stay within the band.
    const qreal rowHeight = a3 ? 14 : 12;
    for (int r = 0; r < 10; ++r) {
        Label *name = text(band, s("QRLabelRow%1").arg(r), {left, y, c1, rowHeight}, s(rows[r]),
                           14);
        name->frame().setAll(true);
        // Each count starts at 1. The row number in the element name is what setServices relies on
        // to find it.
        Label *count = text(band, s("QRLabelCount%1").arg(r), {left + c1, y, c2, rowHeight},
                            s("1"), 14, Qt::AlignCenter);
        count->frame().setAll(true);
        Label *note = text(band, s("QRLabelNote%1").arg(r), {left + c1 + c2, y, c3, rowHeight},
                           {}, 14);
        note->frame().setAll(true);
        y += rowHeight;
    }
    y += 14;
    // Commune, day and year sit side by side from the middle of the block, at offsets 0, 35 and
    // 70. They end at 90, so w must be at least 180 to hold them.
    FieldText *commune = band->addField(s("QRDBTextCommune"), {x + w / 2, y, 35, 8},
                                        s("Commune"), societe);
    commune->setFont(s("Traditional Arabic"), 14, true);
    text(band, s("QRLabelDay"), {x + w / 2 + 35, y, 35, 8}, s("في 15 نوفمبر"), 14);
    FieldText *year = band->addField(s("QRDBTextAnn1"), {x + w / 2 + 70, y, 20, 8}, s("Ann1"),
                                     societe);
    year->setFont(s("Traditional Arabic"), 14, true);
}

void Tpage1::setServices(int count)
{
    page.setText(s("QRLabelCount0"), QString::number(count));
    // On A3 only the services row takes the count.
    if (!m_a3)
        page.setText(s("QRLabelCount5"), QString::number(count));
}

void Tpage1::preview()
{
    page.preview();
}
