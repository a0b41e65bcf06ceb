/*
 * Builds a teacher's page once, in the constructor, and refills it for each staff record just
 * before it prints. Fields bound to the band's record, such as the name and the post, need no code
 * here, but the grid cells and the service boxes are plain labels that QRBand9BeforePrint has to
 * clear and write. The net maximum is worked out here from the staff figures, while the other
 * printed figures are read as stored.
 */
#include "structure/XEtat11.h"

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

// The service figures: caption, the label that prints the figure, the staff field (none for
// the net maximum and the last box).
struct ServiceBox
{
    const char *caption;
    const char *name;
    // A null field means that no staff field is read: QRBand9BeforePrint then recognises the net
    // maximum by its label name and leaves any other such box empty.
    const char *field;
};
const ServiceBox serviceBoxes[] = {
    {"أقصى خدمة واجبة :", "QRLabelMaxdut", "Maxdut"},
    {"أقصى خدمة صافية :", "QRLabelNet", nullptr},
    {"الساعات المنجزة :", "QRLabelRealise", "Realise"},
    {"الساعات غير المستعملة :", "QRLabelHmoin", "Hmoin"},
    {"الساعات الإضافية", "QRLabelHplus", "Hplus"},
    // No figure of the staff record goes with this caption: the box stays empty.
    {"الساعات اللاسقة", "QRLabelOther", nullptr},
};

} // namespace

TXEtat11::TXEtat11()
    : QuickRep1(s("QuickRep1"))
{
    using namespace report;
    TData1 &d = *Data1;
    QuickRep1.setTitle(s("التوزيع الزمني الأسبوعي"));
    QuickRep1.setPaper(Paper::A4, QPageLayout::Portrait);
    QuickRep1.setMargins(7, 8, 7, 7);
    QuickRep1.setFont(s("Traditional Arabic"), 12);

    m_band = QuickRep1.addDetail(s("QRBand9"), 280, &d.Personnels);
    m_band->setForceNewPage(true);
    qreal y = timetable::addSheetHeader(m_band, true);

    const char *identity[][3] = {{"الرمز :", "QRDBText1", "Mat"},
                                 {"اللقب :", "QRDBText2", "NomPrenom"},
                                 {"الوظيفة :", "QRDBText3", "Fonc"},
                                 {"المادة المدرسة :", "QRDBText4", "Matiere"},
                                 {"الوضعية :", "QRDBText5", "Position1"}};
    int i = 0;
    for (const auto &row : identity) {
        const qreal top = y + i * 6;
        Label *caption = m_band->addLabel(s("QRLabelId%1").arg(i), {0, top, 33, 6}, s(row[0]));
        caption->setFont(s("Traditional Arabic"), 11, true);
        FieldText *value = m_band->addField(s(row[1]), {33, top, 67, 6}, s(row[2]));
        value->setFont(s("Traditional Arabic"), 11);
        ++i;
    }
    Label *assigned = m_band->addLabel(s("QRLabelAffect"), {104, y, 92, 6},
                                       s("الأقسام المسندة :"));
    assigned->setFont(s("Traditional Arabic"), 11, true);
    FieldText *classes = m_band->addField(s("QRDBTextAffect2"), {104, y + 6, 92, 24},
                                          s("Affect2"));
    classes->setFont(s("Traditional Arabic"), 10);
    classes->setWordWrap(true);
    // The five identity rows take 5 x 6 = 30, and the class list beside them also ends at 6 + 24 =
    // 30, so 32 clears both with a gap of 2.
    y += 32;

    y += timetable::addGrid(m_band, y, 13, &d.Prefers) + 3;

    // Two columns of three boxes, the right one first.
    for (int b = 0; b < 6; ++b) {
        // Integer division picks the column and the remainder picks the row: box 4 gives x = 62
        // and top = y + 7, the middle of the second column.
        const qreal x = (b / 3) * 62;
        const qreal top = y + (b % 3) * 7;
        // The suffix keeps the caption's name apart from the figure's, because QRBand9BeforePrint
        // finds the figure label by its plain name.
        Label *caption = m_band->addLabel(s(serviceBoxes[b].name) + s("Caption"),
                                          {x, top, 48, 6}, s(serviceBoxes[b].caption));
        caption->setFont(s("Traditional Arabic"), 10, true);
        Label *value = m_band->addLabel(s(serviceBoxes[b].name), {x + 48, top, 13, 6});
        value->setFont(s("Traditional Arabic"), 12, true);
        value->setAlignment(Qt::AlignCenter);
        value->frame().setAll(true);
    }
    timetable::addSignature(m_band, y);

    // The handler keeps a pointer to this object, so the object must stay alive and in place while
    // the report prints.
    m_band->beforePrint = [this](bool &print) { QRBand9BeforePrint(print); };
}

void TXEtat11::Vider()
{
    timetable::clearGrid(m_band);
}

// With Maxdut 18, R_nombre 2, R_fondam empty and R_autre 1 the result is 15. Nothing holds it at
// zero, so reductions above Maxdut give a negative figure.
double TXEtat11::netMaximum(db::Dataset &staff)
{
    const auto value = [&](const char *name) {
        const db::Field &f = staff.field(s(name));
        return f.isNull() ? 0.0 : f.asFloat();
    };
    return value("Maxdut") - value("R_nombre") - value("R_fondam") - value("R_autre");
}

// Twelve significant digits hide the rounding residue of binary sums: 0.1 + 0.2 prints as 0.3.
QString TXEtat11::figure(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    return QString::number(value.toDouble(), 'g', 12);
}

// The same labels serve each page, so the grid is cleared before it is filled and each service box
// is written even when its text is empty. Otherwise figures of the previous teacher could stay on
// the page.
void TXEtat11::QRBand9BeforePrint(bool &print)
{
    Q_UNUSED(print);
    db::Table &staff = Data1->Personnels;
    Vider();
    timetable::fillGrid(m_band, Data1->XTmp2, {s("Class"), s("Matiere"), s("numsall")});
    for (const ServiceBox &box : serviceBoxes) {
        QString text;
        if (box.field)
            text = figure(staff.field(s(box.field)).value());
        else if (QLatin1String(box.name) == QLatin1String("QRLabelNet"))
            text = figure(netMaximum(staff));
        QuickRep1.setText(s(box.name), text);
    }
}
