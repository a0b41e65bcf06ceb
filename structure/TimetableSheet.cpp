/*
 * Lays out the two blocks printed around a timetable: the heading above it and the signature
 * below. Each function adds labels and fields bound to Data1->Societe to the band it is given and
 * returns a height, so the caller can keep a running position and place the next block under it. x
 * is counted from the right margin, so a larger x lies further left. Data1 must exist before
 * either function is called.
 */
#include "structure/TimetableSheet.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"

#include <QColor>

namespace timetable {

namespace {

// The Arabic captions are UTF-8 literals, so they must be decoded as UTF-8 to keep their letters.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

qreal addSheetHeader(report::Band *band, bool withProvinceWord, const char *title)
{
    using namespace report;
    db::Dataset *societe = &Data1->Societe;
    Label *state = band->addLabel(s("QRLabel1"), {0, 0, 196, 6},
                                  s("الجمهورية الجزائرية الديمقراطية الشعبية"));
    state->setAlignment(Qt::AlignHCenter);
    state->setFont(s("Traditional Arabic"), 13, true);

    Label *direction = band->addLabel(s("QRLabel2"), {0, 8, 34, 6}, s("مديريـة التربـية"));
    direction->setFont(s("Traditional Arabic"), 12, true);
    // x is where the province name starts: 34 right after the directorate label, or 34 + 18 = 52
    // when the extra word is printed. Even then the name ends at 92, clear of the school's name at
    // 116.
    qreal x = 34;
    if (withProvinceWord) {
        Label *province = band->addLabel(s("QRLabel3"), {x, 8, 18, 6}, s("لولايــة"));
        province->setFont(s("Traditional Arabic"), 12, true);
        x += 18;
    }
    FieldText *wilaya = band->addField(s("QRDBTextWilaya"), {x, 8, 40, 6}, s("Wilaya"), societe);
    wilaya->setFont(s("Traditional Arabic"), 12, true);

    // At the left of the page.
    FieldText *name = band->addField(s("QRDBTextNom"), {116, 8, 80, 6}, s("Nom"), societe);
    name->setFont(s("Traditional Arabic"), 12, true);
    name->setAlignment(Qt::AlignHCenter);
    FieldText *commune = band->addField(s("QRDBTextCommune"), {116, 14, 80, 6}, s("Commune"),
                                        societe);
    commune->setFont(s("Traditional Arabic"), 12, true);
    commune->setAlignment(Qt::AlignHCenter);

    Label *heading = band->addLabel(s("QRLabel4"), {0, 21, 196, 12},
                                    title ? s(title) : s("التوزيع الزمني الأسبوعي"));
    heading->setAlignment(Qt::AlignHCenter);
    heading->setFont(s("Traditional Arabic"), 24, true);
    heading->setColor(QColor(0, 0, 128));
    // The title box ends at 21 + 12 = 33, so the caller's content starts 2 below it.
    return 35;
}

qreal addSignature(report::Band *band, qreal top)
{
    using namespace report;
    db::Dataset *societe = &Data1->Societe;
    // The block stands at the left: from 126 mm of the right margin.
    const qreal x = 126;
    FieldText *commune = band->addField(s("QRDBTextSignCommune"), {x, top, 30, 6},
                                        s("Commune"), societe);
    commune->setFont(s("Traditional Arabic"), 12, true);
    Label *at = band->addLabel(s("QRLabelAt"), {x + 30, top, 12, 6}, s("في :"));
    at->setFont(s("Traditional Arabic"), 12, true);
    SystemData *date = band->addSystemData(s("QRSysDataDate"), {x + 42, top, 28, 6},
                                           SystemData::Kind::Date);
    date->setFont(s("Traditional Arabic"), 12, true);
    Label *head = band->addLabel(s("QRLabelHead"), {x, top + 7, 70, 6}, s("المدير"));
    head->setAlignment(Qt::AlignHCenter);
    head->setFont(s("Traditional Arabic"), 12, true);
    // The underline is added to a copy of the label's font, which keeps the family, size and
    // weight set just before.
    QFont underlined = head->font();
    underlined.setUnderline(true);
    head->setFont(underlined);
    FieldText *director = band->addField(s("QRDBTextDirect"), {x, top + 13, 70, 6},
                                         s("Direct"), societe);
    director->setAlignment(Qt::AlignHCenter);
    director->setFont(s("Traditional Arabic"), 12, true);
    // The director's name ends at top + 19, which leaves 1 spare.
    return 20;
}

} // namespace timetable
