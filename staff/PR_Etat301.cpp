/*
 * Lays out a card that repeats across two columns, one for each record of Personnels, and finds
 * the picture that goes on it. Texts are bound as functions read at print time, the signature is
 * bound to a field of the school's table, and the photo is set by a hook that runs before each
 * card. memberPhoto does not depend on the report: it works on whichever member is current in the
 * table.
 */
#include "staff/PR_Etat301.h"

#include "data/Data1.h"
#include "platform/office/Photo.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/sys/Paths.h"
#include "shell/Main1.h"
#include "staff/DocumentSheet.h"
#include "staff/ReportParts.h"

#include <QFileInfo>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

namespace staff {

QImage memberPhoto(TData1 &data)
{
    const QImage blank = Main1 ? Main1->Photo : QImage();
    // Without the main window there is no base folder to search, and without a current record no
    // file name to read.
    if (!Main1 || !data.Personnels.isActive() || data.Personnels.isEmpty())
        return blank;
    for (const char *name : {"Photo1", "Photo2"}) {
        const QString file = data.Personnels.field(u(name)).asString();
        if (file.isEmpty())
            continue;
        QString path;
        try {
            path = sys::resolvePath(Main1->Memo1 + u("\\PHOTOS\\PERSO\\") + file);
        } catch (const std::exception &) {
            // A path that cannot be resolved ends the search at once, whereas an absent or
            // unreadable file only moves it on to the next name.
            return blank;
        }
        if (!QFileInfo(path).isFile())
            continue;
        const QImage photo = office::loadPhoto(path);
        if (!photo.isNull())
            return photo;
    }
    return blank;
}

} // namespace staff

staff::TPR_Etat301::TPR_Etat301(TData1 &data)
    : Report(u("QuickRep1"))
    , d(data)
{
    using namespace report;
    setTitle(u("بطاقة مهنية"));
    setPaper(Paper::A4, QPageLayout::Portrait);
    setMargins(10, 10, 10, 10);
    setFont(staff::parts::font(), 10);
    setColumns(2, 6, ColumnOrder::Across);
    // The 6 is the gap given to setColumns and must stay equal to it: (190 - 6) / 2 gives cards 92
    // wide. Paper and margins have to be set before bodyRect() is read.
    const qreal width = (bodyRect().width() - 6) / 2;

    Band *card = addDetail(u("QRBand1"), 88, &d.Personnels);
    // The frame is 84 high in a band of 88, which leaves 4 between one row of cards and the next.
    card->addShape(u("QRShape1"), {0, 0, width, 84}, Shape::Kind::Rectangle);
    DocumentSheet s(card, d, 10);
    const qreal in = 3;
    s.value({in, 3, 60, 5}, s.school("Nom"));
    s.value({in, 8, 60, 5}, s.school("Commune"));
    s.value({in, 13, 30, 5}, [this] {
        return d.Societe.field(u("Ann1")).asString() + u("-") + d.Societe.field(u("Ann2")).asString();
    });
    s.centred(19, width, 8, u("بطاقة مهنية"), 15);
    Image *photo = card->addImage(u("QRImage1"), {width - 27, 4, 24, 28});
    photo->frame().setAll(true);
    // The picture is loaded from a file named in the current record, so it must be fetched again
    // for each card; set once here, it would show the same face on all of them.
    card->beforePrint = [this, photo](bool &) { photo->setImage(staff::memberPhoto(d)); };
    qreal y = 31;
    s.caption({in, y, 16, 6}, u("اللقب :"));
    s.value({in + 16, y, 50, 6}, s.member("Nom"));
    y += 6.5;
    s.caption({in, y, 16, 6}, u("الإسم :"));
    s.value({in + 16, y, 50, 6}, s.member("Prenom"));
    y += 6.5;
    s.caption({in, y, 30, 6}, u("تاريخ الإزدياد :"));
    // The width makes the box end 3 before the card's right edge: from 33, a width of 92 - 3 - 33
    // = 56 reaches 89.
    s.value({in + 30, y, width - in - 33, 6}, [this] {
        return d.Personnels.field(u("DateNet")).asString() + u("  ")
               + d.Personnels.field(u("LieuNet")).asString();
    });
    y += 6.5;
    s.caption({in, y, 18, 6}, u("الوظيفة :"));
    s.value({in + 18, y, width - in - 21, 6}, s.member("Fonc"));
    y += 8;
    s.caption({in, y, 10, 5}, u("بـ :"));
    s.value({in + 10, y, 36, 5}, s.school("Commune"));
    s.caption({in, y + 5.5, 10, 5}, u("في :"));
    s.value({in + 10, y + 5.5, 30, 5}, [] { return staff::parts::day(QDate::currentDate()); });
    const qreal right = width - 42;
    s.caption({right, y, 40, 5}, u("المدير"))->setAlignment(Qt::AlignHCenter);
    Image *signature = card->addImage(u("QRDBImage1"), {right + 5, y + 5, 30, 14});
    signature->setField(u("Signature"), &d.Societe);
    s.value({right, y + 20, 40, 5}, s.school("Direct"))->setAlignment(Qt::AlignHCenter);
}
