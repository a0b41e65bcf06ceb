/*
 * Lays out the back of a general report document as named labels, a memo and database fields
 * placed by coordinates. The constructor opens the print date table, chooses one sheet or two
 * pages, and calls addCover and addObservations with the area each may fill; both work downward
 * from the top of that area through a running y. setSubject then finds the cover's labels by name,
 * so it belongs between construction and preview.
 */
#include "structure/BackPage.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"

#include <QColor>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Each document its own section number, in the order of the list of documents.
const BackPage::Section sections[] = {
    {"3.9.1", "خدمات الأساتذة", "SERVICE DES ENSEIGNANTS"},
    {"1.9.1", "كشف مفصل للموظفين الإداريين", "ETAT DETAILLE DU PERSONNEL ADMINISTRATIF"},
    {"2.9.1", "كشف مفصل للتلاميذ الحاضرين", "ETAT DETAILLE DES ELEVES PRESENTS"},
    {"4.9.1", "تعليم اللغات الحية", "ENSEIGNEMENT DES LANGUES VIVANTES"},
    {"5.9.1", "نطبيق المواقيت الرسمية", "APPLICATION DES HORAIRES OFFICIELS"},
    {"6.9.1", "جدول التوزيع التربوي", nullptr},
    {"7.9.1", "مواقيت الأساتذة", nullptr},
    {"8.9.1", "مواقيت الأقسام", nullptr},
    {"9.9.1", "جدول إستعمال المحلات العادية", nullptr},
    {"10.9.1", "جدول إستعمال المحلات المتخصصة", nullptr},
};

// Returns the label so that a caller can go on to set its colour or direction. Without the last
// two arguments the text is bold and centred.
report::Label *text(report::Band *band, const QString &name, const QRectF &rect,
                    const QString &value, qreal size, bool bold = true,
                    Qt::Alignment alignment = Qt::AlignHCenter)
{
    report::Label *label = band->addLabel(name, rect, value);
    label->setFont(s("Traditional Arabic"), size, bold);
    label->setAlignment(alignment);
    return label;
}

QString societe(const char *field)
{
    return Data1->Societe.field(s(field)).asString();
}

} // namespace

// An item outside the table is brought to its nearest end: -1 gives entry 0 and 12 gives entry 9.
// The upper limit is written out, so it has to follow the table's length.
const BackPage::Section &BackPage::section(int item)
{
    return sections[qBound(0, item, 9)];
}

void BackPage::addCover(report::Band *band, const QRectF &area, int item)
{
    const Section &sec = section(item);
    const qreal x = area.x();
    const qreal w = area.width();
    qreal y = area.y() + 10;
    text(band, s("QRLabelYearCaption"), {x + 10, y, 50, 8}, s("السنــة الدراسيــة :"), 14,
         true, Qt::AlignLeft);
    text(band, s("QRLabelYear"), {x + 60, y, 55, 8},
         societe("Ann1") + s("-") + societe("Ann2"), 14, true, Qt::AlignLeft);
    y += 10;
    text(band, s("QRLabelSchoolCaption"), {x + 10, y, 45, 8}, s("المؤسســـــــة :"), 14, true,
         Qt::AlignLeft);
    text(band, s("QRLabelSchool"), {x + 55, y, w - 65, 8},
         societe("Nom") + s(" ") + societe("Commune"), 14, true, Qt::AlignLeft);
    // The title block starts a third of the way down whatever the header lines took: at 95 in an
    // area 285 high that starts at 0.
    y = area.y() + area.height() / 3;
    report::Label *number = text(band, s("QRLabelSection"), {x, y, w, 16}, s(sec.number), 32);
    number->setColor(QColor(0, 0, 128));
    number->setDirection(Qt::LeftToRight);
    y += 22;
    text(band, s("QRLabelTitle"), {x, y, w, 14}, s(sec.arabic), 24);
    y += 16;
    // Without a French title y stays put, so what follows moves up by 14 instead of leaving a gap.
    if (sec.french) {
        report::Label *french = text(band, s("QRLabelFrench"), {x, y, w, 10}, s(sec.french),
                                     16);
        french->setDirection(Qt::LeftToRight);
        y += 14;
    }
    // The subject and its figures, filled for the teachers' service.
    text(band, s("QRLabelSubject"), {x, y, w, 12}, {}, 20);
    y += 16;
    const char *figures[][2] = {{"QRLabelPoste", "المنصب المالي :"},
                                {"QRLabelSPlus", "الساعات الإضافية :"},
                                {"QRLabelSmoins", "الساعات الغير مستعملة :"}};
    // The labels are made for every item and shown for item 0 alone, which lets setSubject address
    // them by name on any cover. A caption runs from 50 before the middle to 10 after it, where
    // its value begins.
    for (const auto &figure : figures) {
        report::Label *caption = text(band, s(figure[0]) + s("Caption"),
                                      {x + w / 2 - 50, y, 60, 8}, {}, 14, true, Qt::AlignLeft);
        caption->setVisible(item == 0);
        caption->setText(s(figure[1]));
        report::Label *value = text(band, s(figure[0]), {x + w / 2 + 10, y, 30, 8}, {}, 14,
                                    true, Qt::AlignLeft);
        value->setVisible(item == 0);
        y += 9;
    }
    // The frame stands 4 inside the area on each side, hence 8 less in width and height.
    band->addShape(s("QRShapeCover"), {x + 4, area.y() + 4, w - 8, area.height() - 8},
                   report::Shape::Kind::Rectangle);
}

void BackPage::addObservations(report::Band *band, const QRectF &area,
                               const QStringList &comment, bool province)
{
    const qreal x = area.x();
    const qreal w = area.width();
    qreal y = area.y() + 6;
    text(band, s("QRLabelObs1"), {x, y, w, 9}, s("ملاحظــات مــديـر المؤسســــة"), 18);
    y += 9;
    report::Label *french = text(band, s("QRLabelObs1Fr"), {x, y, w, 7},
                                 s("Observations du Chef de l'Etablissement"), 12);
    french->setDirection(Qt::LeftToRight);
    y += 10;
    // Half the area less 40 keeps room for the second block. With an area 285 high starting at 0,
    // the box runs from 25 to 127.5, the date line is at 129.5 and the second heading at 160.5.
    const qreal boxHeight = area.height() / 2 - 40;
    report::Memo *memo = band->addMemo(s("QRRichText1"), {x + 8, y, w - 16, boxHeight});
    memo->setFont(s("Traditional Arabic"), 13);
    memo->setWordWrap(true);
    memo->setLines(comment);
    y += boxHeight + 2;
    text(band, s("QRLabelPlace"), {x + w / 2, y, w / 4, 7},
         societe(province ? "Wilaya" : "Commune"), 13, true, Qt::AlignRight);
    text(band, s("QRLabelAt"), {x + w * 3 / 4, y, 12, 7}, s("في :"), 13);
    // The date is bound to its table rather than written as text, so IMP must be open; the
    // constructor sees to that.
    report::FieldText *date = band->addField(s("QRDBTextDateImp"), {x + w * 3 / 4 + 12, y, 30, 7},
                                             s("DateImp"), &Data1->IMP);
    date->setFont(s("Traditional Arabic"), 13, true);
    y += 8;
    text(band, s("QRLabelHead"), {x + w / 2, y, w / 2 - 8, 7}, s("مدير المؤسسة"), 13);
    y += 7;
    report::FieldText *director = band->addField(s("QRDBTextDirect"), {x + w / 2, y, w / 2 - 8, 7},
                                                 s("Direct"), &Data1->Societe);
    director->setFont(s("Traditional Arabic"), 13, true);
    director->setAlignment(Qt::AlignHCenter);
    y += 16;
    text(band, s("QRLabelObs2"), {x, y, w, 9}, s("ملاحظــــــات مــديــــر التــربيـــــــــة"),
         18);
    y += 9;
    report::Label *french2 = text(band, s("QRLabelObs2Fr"), {x, y, w, 7},
                                  s("Observations du Directeur de l'Education"), 12);
    french2->setDirection(Qt::LeftToRight);
    band->addShape(s("QRShapeObs"), {x + 4, area.y() + 4, w - 8, area.height() - 8},
                   report::Shape::Kind::Rectangle);
}

BackPage::BackPage(int item, bool a3, const QStringList &comment)
    : QuickRepCover(s("QuickRep%1").arg(a3 ? 3 : 31))
    , QuickRep00(s("QuickRep00"))
    , m_document(s("الخلفيـة"))
{
    using namespace report;
    if (!Data1->IMP.isActive())
        Data1->IMP.open();
    if (a3) {
        QuickRepCover.setPaper(Paper::A3, QPageLayout::Landscape);
        QuickRepCover.setMargins(5, 5, 5, 5);
        const QRectF body = QuickRepCover.bodyRect();
        // The band is 1 shorter than the body and the area 1 shorter again, so the frame stays
        // inside the band and the band inside the page.
        Band *sheet = QuickRepCover.addBand(BandType::Title, s("QRBand1"), body.height() - 1);
        const qreal half = body.width() / 2;
        // From the right: the observations, then the cover on the left half.
        addObservations(sheet, {0, 0, half, body.height() - 2}, comment, item == 1);
        addCover(sheet, {half, 0, half, body.height() - 2}, item);
        // Only this sheet goes into the document; QuickRep00 stays empty on A3.
        m_document.add(&QuickRepCover);
    } else {
        for (Report *page : {&QuickRepCover, &QuickRep00}) {
            page->setPaper(Paper::A4, QPageLayout::Portrait);
            page->setMargins(8, 7, 7, 7);
        }
        // Both pages have just been given the same paper and margins, so the cover's body serves
        // to measure the observations page too.
        const QRectF body = QuickRepCover.bodyRect();
        Band *cover = QuickRepCover.addBand(BandType::Title, s("QRBand1"), body.height() - 1);
        addCover(cover, {0, 0, body.width(), body.height() - 2}, item);
        Band *obs = QuickRep00.addBand(BandType::Title, s("QRBand1"), body.height() - 1);
        addObservations(obs, {0, 0, body.width(), body.height() - 2}, comment, false);
        m_document.add(&QuickRepCover);
        m_document.add(&QuickRep00);
    }
}

void BackPage::setSubject(const QString &name, const QString &posts, const QString &overtime,
                          const QString &unused)
{
    // The three figures show on item 0 alone, but the subject label has no such condition: a name
    // set on another item's cover is not hidden.
    QuickRepCover.setText(s("QRLabelSubject"), name);
    QuickRepCover.setText(s("QRLabelPoste"), posts);
    QuickRepCover.setText(s("QRLabelSPlus"), overtime);
    QuickRepCover.setText(s("QRLabelSmoins"), unused);
}

void BackPage::preview()
{
    m_document.preview();
}
