/*
 * Places the text pieces that lists, registers and certificates have in common on a report band,
 * and picks the photograph to print. caption and value set the font; heading and cell build on
 * them and add centring and a frame, so a change to the first two reaches every piece here. The
 * blocks read the school from Data1's Societe and the print date from its IMP, as fields bound to
 * the dataset rather than text copied in.
 */
#include "pupils/ReportParts.h"

#include "data/Data1.h"
#include "data/PupilRules.h"
#include "platform/office/Error.h"
#include "platform/office/Photo.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/sys/Paths.h"
#include "shell/Main1.h"

#include <QFileInfo>

namespace pupils::parts {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

QString font()
{
    return u("Traditional Arabic");
}

report::Label *caption(report::Band *band, const QString &name, const QRectF &at,
                       const QString &text, qreal size, bool bold)
{
    report::Label *label = band->addLabel(name, at, text);
    // The font is set on each element, because the family comes from font() and not from the band.
    label->setFont(font(), size, bold);
    return label;
}

report::FieldText *value(report::Band *band, const QString &name, const QRectF &at,
                         const QString &field, db::Dataset *dataset, qreal size)
{
    report::FieldText *text = band->addField(name, at, field, dataset);
    text->setFont(font(), size, false);
    return text;
}

report::Label *heading(report::Band *band, const QString &name, const QRectF &at,
                       const QString &text, qreal size)
{
    // Relies on caption's default for bold, so column headings print bold while the fields made by
    // cell do not.
    report::Label *label = caption(band, name, at, text, size);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Long headings break inside their frame instead of running past the column width.
    label->setWordWrap(true);
    label->frame().setAll(true);
    return label;
}

report::FieldText *cell(report::Band *band, const QString &name, const QRectF &at,
                        const QString &field, db::Dataset *dataset, qreal size)
{
    report::FieldText *text = value(band, name, at, field, dataset, size);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    text->frame().setAll(true);
    return text;
}

qreal ministryHeading(report::Band *band, qreal y)
{
    TData1 &d = *Data1;
    caption(band, u("QRLabelMin"), {0, y, 90, 7}, u("وزارة التربية الوطنية"));
    caption(band, u("QRLabelDir"), {0, y + 7, 40, 7}, u("مديريـــة التربيـــة"));
    value(band, u("QRDBTextWil"), {40, y + 7, 60, 7}, u("Wilaya"), &d.Societe);
    value(band, u("QRDBTextCom"), {0, y + 14, 100, 7}, u("Commune"), &d.Societe);
    value(band, u("QRDBTextEts"), {0, y + 21, 140, 7}, u("Nom"), &d.Societe);
    // Four rows of 7 starting at y. This is the height, not the lower edge: with y = 10 the block
    // ends at 38 and the result is still 28, so the caller adds y itself.
    return 28;
}

void republic(report::Band *band, qreal width, qreal y)
{
    report::Label *state = caption(band, u("QRLabelRep"), {0, y, width, 8},
                                   u("الجمهورية الجزائرية الديمقراطية الشعبية"), 14);
    state->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

void closingBlock(report::Band *band, qreal x, qreal y)
{
    TData1 &d = *Data1;
    caption(band, u("QRLabelA"), {x, y, 15, 7}, u("بـــــ :"));
    // Label and field share the row, 15 + 55, which equals the 70 of the title and name below. The
    // whole block takes 70 by 29 from (x, y), the room a caller must leave.
    value(band, u("QRDBTextA"), {x + 15, y, 55, 7}, u("Commune"), &d.Societe);
    caption(band, u("QRLabelF"), {x, y + 7, 15, 7}, u("في :"));
    value(band, u("QRDBTextF"), {x + 15, y + 7, 55, 7}, u("DateImp"), &d.IMP);
    report::Label *title = caption(band, u("QRLabelDirecteur"), {x, y + 15, 70, 7},
                                   u("المــــــديــــر"));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    report::FieldText *name = value(band, u("QRDBTextDirect"), {x, y + 22, 70, 7}, u("Direct"),
                                    &d.Societe);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

void showPhoto(report::Image *image, const QString &mat, const QString &photoName)
{
    // The code and name are tested before a path is built, since an empty name would point at the
    // folder itself.
    if (data::isPupilCode(mat) && !photoName.isEmpty()) {
        const QString path = sys::resolvePath(Main1->Memo1 + u("\\PHOTOS\\ELEVES\\") + photoName);
        if (QFileInfo::exists(path)) {
            try {
                image->setImage(office::loadPhoto(path));
                // Leaves only after a successful load; every other case falls through to the last
                // line. The image is thus set on each call, and an element reused for the next
                // pupil does not keep the previous face.
                return;
            } catch (const office::Error &) {
                // An unreadable picture prints as a missing one.
            }
        }
    }
    image->setImage(Main1->Photo);
}

} // namespace pupils::parts
