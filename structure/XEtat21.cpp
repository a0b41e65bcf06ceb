/*
 * Builds a class's page once, in the constructor, with a running y that carries each block below
 * the one before. The identity fields follow the band's class record, while the grid cells are
 * plain labels that QRBand9BeforePrint clears and refills from XTmp1 before each page. XTmp1 must
 * therefore already be linked to the classes when printing starts.
 */
#include "structure/XEtat21.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "structure/TimetableGrid.h"
#include "structure/TimetableSheet.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TXEtat21::TXEtat21()
    : QuickRep1(s("QuickRep1"))
{
    using namespace report;
    TData1 &d = *Data1;
    QuickRep1.setTitle(s("التوزيع الزمني الأسبوعي"));
    QuickRep1.setPaper(Paper::A4, QPageLayout::Portrait);
    QuickRep1.setMargins(7, 8, 7, 7);
    QuickRep1.setFont(s("Traditional Arabic"), 12);

    m_band = QuickRep1.addDetail(s("QRBand9"), 280, &d.classes);
    m_band->setForceNewPage(true);
    qreal y = timetable::addSheetHeader(m_band, false);

    const auto caption = [&](const char *name, const QRectF &rect, const char *text) {
        Label *label = m_band->addLabel(s(name), rect, s(text));
        label->setFont(s("Traditional Arabic"), 12, true);
        return label;
    };
    // No dataset is passed, unlike in the shared header, where the fields name Societe explicitly
    // because the band itself runs over the classes.
    const auto value = [&](const char *name, const QRectF &rect, const char *field) {
        FieldText *text = m_band->addField(s(name), rect, s(field));
        text->setFont(s("Traditional Arabic"), 12);
        return text;
    };
    caption("QRLabel5", {0, y, 20, 6}, "القسم :");
    value("QRDBText1", {20, y, 40, 6}, "Class");
    caption("QRLabel6", {110, y, 32, 6}, "عدد التلاميذ :");
    value("QRDBText2", {142, y, 20, 6}, "TOTAL");
    y += 7;
    caption("QRLabel7", {0, y, 38, 6}, "الأستاذ الرئيسي");
    value("QRDBText3", {38, y, 58, 6}, "nomPrenomProf");
    caption("QRLabel8", {97, y, 32, 6}, "رئيس القسم :");
    value("QRDBText4", {129, y, 27, 6}, "NomChef");
    caption("QRLabel9", {156, y, 18, 6}, "النائب :");
    value("QRDBText5", {174, y, 22, 6}, "NomAdjoin");
    // The second identity row is 6 high, so 9 leaves a gap of 3 above the grid.
    y += 9;

    y += timetable::addGrid(m_band, y, 15, &d.Prefers) + 4;
    timetable::addSignature(m_band, y);

    m_band->beforePrint = [this](bool &print) { QRBand9BeforePrint(print); };
}

void TXEtat21::Vider()
{
    timetable::clearGrid(m_band);
}

// Clearing comes first because the labels are reused from page to page, and a slot without a
// lesson must not show the previous class's text.
void TXEtat21::QRBand9BeforePrint(bool &print)
{
    Q_UNUSED(print);
    Vider();
    timetable::fillGrid(m_band, Data1->XTmp1, {s("Matiere"), s("Prof"), s("Salle")});
}
