/*
 * Builds an A4 portrait table from a dataset handed in by the caller: one printed line per row, an
 * hour cell followed by five day cells. The heading band and the detail band compute their
 * positions from the same two widths, which keeps captions and cells aligned. The constructor does
 * the whole layout; printing is left to whoever holds QuickRep3.
 */
#include "structure/PR_Etat51.h"

#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "structure/TimetableSheet.h"

#include <QColor>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The hour column and five days make 26 + 5 × 34 = 196 mm.
constexpr qreal hourWidth = 26;
constexpr qreal dayWidth = 34;

} // namespace

// The dataset needs the fields heure and S2 to S6, which the detail cells name.
TPR_Etat51::TPR_Etat51(db::Dataset *table1)
    : QuickRep3(s("QuickRep3"))
{
    using namespace report;
    QuickRep3.setTitle(s("جدول الحجرات الشاغرة"));
    QuickRep3.setPaper(Paper::A4, QPageLayout::Portrait);
    QuickRep3.setMargins(7, 8, 6, 7);
    QuickRep3.setFont(s("Traditional Arabic"), 12);

    Band *header = QuickRep3.addBand(BandType::PageHeader, s("QRBand1"), 38);
    timetable::addSheetHeader(header, true, "جدول الحجرات الشاغرة");

    Band *columns = QuickRep3.addBand(BandType::ColumnHeader, s("QRBand2"), 10);
    columns->setBackground(QColor(255, 255, 192));
    // The corner cell stacks two captions of 5 mm, and one rectangle drawn afterwards frames the
    // pair.
    Label *time = columns->addLabel(s("QRLabel10"), {0, 0, hourWidth, 5}, s("التوقيت"));
    time->setAlignment(Qt::AlignHCenter);
    time->setFont(s("Traditional Arabic"), 10, true);
    Label *day = columns->addLabel(s("QRLabel11"), {0, 5, hourWidth, 5}, s("اليوم"));
    day->setAlignment(Qt::AlignHCenter);
    day->setFont(s("Traditional Arabic"), 10, true);
    columns->addShape(s("QRShape1"), {0, 0, hourWidth, 10}, Shape::Kind::Rectangle);
    const char *days[] = {"الأحد", "الإثنين", "الثلاثاء", "الأربعاء", "الخميس"};
    for (int d = 0; d < 5; ++d) {
        // The + 2 gives a caption the number of its field: the first day is QRLabelDay2, above S2.
        Label *caption = columns->addLabel(s("QRLabelDay%1").arg(d + 2),
                                           {hourWidth + d * dayWidth, 0, dayWidth, 10},
                                           s(days[d]));
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(s("Traditional Arabic"), 12, true);
        caption->frame().setAll(true);
    }

    Band *detail = QuickRep3.addDetail(s("QRBand3"), 10, table1);
    FieldText *hour = detail->addField(s("QRDBText1"), {0, 0, hourWidth, 10}, s("heure"));
    hour->setAlignment(Qt::AlignCenter);
    hour->setFont(s("Traditional Arabic"), 8, true);
    hour->setWordWrap(true);
    hour->setAutoStretch(true);
    hour->frame().setAll(true);
    // Counts by field number, so the position takes 2 off: S4 starts at 26 + 2 × 34 = 94 mm, under
    // the third day.
    for (int d = 2; d <= 6; ++d) {
        FieldText *rooms = detail->addField(s("QRDBTextS%1").arg(d),
                                            {hourWidth + (d - 2) * dayWidth, 0, dayWidth, 10},
                                            s("S%1").arg(d));
        rooms->setAlignment(Qt::AlignCenter);
        rooms->setFont(s("Traditional Arabic"), 8, true);
        rooms->setWordWrap(true);
        rooms->setAutoStretch(true);
        rooms->frame().setAll(true);
    }

    Band *summary = QuickRep3.addBand(BandType::Summary, s("QRBand4"), 26);
    timetable::addSignature(summary, 4);
}
