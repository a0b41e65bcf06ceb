// The boarding and half-board page: the cells typed on the boarding page of the main window,
// with the daily record's remarks.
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

QString number(int n)
{
    return QString::number(n);
}

using pages::BodyWidth;
using pages::cell;

constexpr qreal RowH = 6;

// The caption also serves as the element's name, so two headings with the same words on this page
// would share one name.
void heading(report::Band *band, qreal y, const char *text, qreal size = 10)
{
    band->addLabel(u(text) , {0, y, 120, RowH}, u(text))->setFont(u("DecoType Naskh"), size, true);
}

// The given rectangle covers both parts: its first 6 mm hold the caption and the rest the framed
// memo, so a height of 30 leaves 24 for text. The memo takes the bare name, by which fillBoarding
// reaches it.
report::Memo *remark(report::Band *band, const QString &name, const QRectF &geometry,
                     const char *caption)
{
    report::Label *label = band->addLabel(name + u("Caption"),
                                          {geometry.x(), geometry.y(), geometry.width(), RowH},
                                          u(caption));
    label->setFont(u("DecoType Naskh"), 9, true);
    report::Memo *memo = band->addMemo(name, geometry.adjusted(0, RowH, 0, 0));
    memo->setFont(u("DecoType Naskh"), 9);
    memo->frame().setAll(true);
    return memo;
}

} // namespace

// Lays the whole page as one band, with y as the running top that each section moves past itself.
// Cell names are the contract with fillBoarding and with the main window's cells: a renamed or
// renumbered cell no longer gets its value.
void TEtat401::buildBoarding()
{
    using namespace report;
    Report &page = QuickRep4;
    // The 270 is provisional; the height is set from y once the content is laid.
    Band *band = page.addDetail(u("Boarding"), 270, nullptr);
    qreal y = pages::addHeading(band, u("التقرير اليومي للمصلحة البيداغوجية"));
    band->addLabel(u("Regimes"), {0, y, BodyWidth, RowH}, u("ن.داخلي  /  داخلي"))
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    y += RowH;
    heading(band, y, "1 السهر على حضور التلاميذ :", 11);
    y += RowH;

    // Study rooms and dormitories: two blocks of five rooms, numbers and absent, and totals.
    const qreal captionW = 26;
    const qreal roomW = 12;
    // Draws one section and moves y beyond it. Block 0 has room numbers in cells 1 to 5, absences
    // in 6 to 10 and its sum in 100; block 1 uses 11 to 15, 16 to 20 and 200. The letter in front
    // keeps the two sections' names apart.
    const auto rooms = [&](const char *title, const char *numberCaption, const char *letter,
                           const char *remarkCaption, const char *field) {
        heading(band, y, title);
        y += RowH;
        const QString prefix = u(letter);
        for (int block = 0; block < 2; ++block) {
            const qreal top = y + block * 2 * RowH;
            cell(band, prefix + u("Nums") + number(block), {0, top, captionW, RowH},
                 u(numberCaption), 8, true);
            cell(band, prefix + u("Abs") + number(block), {0, top + RowH, captionW, RowH},
                 u("عدد الغائبين :"), 8, true);
            for (int i = 1; i <= 5; ++i) {
                const qreal x = captionW + (i - 1) * roomW;
                cell(band, prefix + number(block * 10 + i), {x, top, roomW, RowH});
                cell(band, prefix + number(block * 10 + 5 + i), {x, top + RowH, roomW, RowH});
            }
            const qreal x = captionW + 5 * roomW;
            cell(band, prefix + u("Sum") + number(block), {x, top, 16, RowH}, u("المجموع"), 8,
                 true);
            cell(band, prefix + number((block + 1) * 100), {x, top + RowH, 16, RowH});
        }
        // Starts one row higher, beside the section's heading, and is five rows high, so it ends
        // level with the four rows of the blocks. The blocks reach 26 + 60 + 16 = 102, clear of
        // the remark at 110.
        remark(band, u(field), {110, y - RowH, BodyWidth - 110, 5 * RowH}, remarkCaption);
        y += 4 * RowH + 3;
    };
    rooms("1-1 في قاعات المذاكرة :", "رقم القاعة :", "S", "1-1-1 ملاحظات", "Obs5");
    rooms("1-2 في المراقد", "رقم المرقد :", "T", "1-2-1 ملاحظات", "Obs6");

    // The restaurant: half-boarders' and boarders' absences at each meal.
    heading(band, y, "1-3 في المطعم");
    y += RowH;
    const qreal mealCaptionW = 50;
    const char *meals[] = {"الغداء", "العشاء", "الفطور"};
    for (int i = 0; i < 3; ++i)
        cell(band, u("Meal") + number(i + 1), {mealCaptionW + i * 14, y, 14, RowH}, u(meals[i]),
             8, true);
    cell(band, u("MealRow1"), {0, y + RowH, mealCaptionW, RowH}, u("عدد الغائبين الداخليين :"),
         8, true);
    cell(band, u("MealRow2"), {0, y + 2 * RowH, mealCaptionW, RowH},
         u("عدد الغائبين ن.الداخليين :"), 8, true);
    // Cells g1 to g3 are the first row and g4 to g6 the second, by integer division: g5 gives
    // column 4 % 3 = 1 and row 1 + 4 / 3 = 2, so it stands at x 64, 12 mm below y.
    for (int i = 1; i <= 6; ++i) {
        cell(band, u("g") + number(i),
             {mealCaptionW + ((i - 1) % 3) * 14, y + (1 + (i - 1) / 3) * RowH, 14, RowH});
    }

    // The tally beside it.
    const qreal tallyX = 100;
    band->addLabel(u("TallyTitle"), {tallyX, y - RowH, 60, RowH}, u("1-4 الحصيلة"))
        ->setFont(u("DecoType Naskh"), 10, true);
    const qreal tallyCaptionW = 18;
    // (194 - 100 - 18) / 4 = 19 mm a column, so the four columns end exactly at the body's edge.
    const qreal tallyW = (BodyWidth - tallyX - tallyCaptionW) / 4;
    const qreal tx = tallyX + tallyCaptionW;
    cell(band, u("TStudy"), {tx, y, tallyW, 2 * RowH}, u("قاعات المذاكرة"), 7, true);
    cell(band, u("TRestaurant"), {tx + tallyW, y, 2 * tallyW, RowH}, u("المطعم"), 7, true);
    cell(band, u("TBoarders"), {tx + tallyW, y + RowH, tallyW, RowH}, u("داخلي"), 7, true);
    cell(band, u("THalf"), {tx + 2 * tallyW, y + RowH, tallyW, RowH}, u("ن.داخلي"), 7, true);
    cell(band, u("TDorms"), {tx + 3 * tallyW, y, tallyW, 2 * RowH}, u("المراقد"), 7, true);
    const char *tallyRows[] = {"الحاضرون", "الغائبون", "المجموع"};
    // Cells are numbered along the rows: r = 1, c = 3 is k7, the absent half-boarders in the
    // restaurant.
    for (int r = 0; r < 3; ++r) {
        const qreal top = y + (2 + r) * RowH;
        cell(band, u("TRow") + number(r + 1), {tallyX, top, tallyCaptionW, RowH},
             u(tallyRows[r]), 7, true);
        for (int c = 1; c <= 4; ++c)
            cell(band, u("k") + number(r * 4 + c), {tx + (c - 1) * tallyW, top, tallyW, RowH});
    }
    // The tally, two heading rows and three of figures, is taller than the meals' three rows, so
    // it sets the step to the next section.
    y += 5 * RowH + 3;

    // The educational assistants' absences and lateness at each duty.
    heading(band, y, "2 غيابات و تخلفات المساعدين التربويين");
    y += RowH;
    const qreal nameW = 44;
    const qreal dutyW = 16;
    cell(band, u("NName"), {0, y, nameW, 2 * RowH}, u("اللقب و الإسم"), 8, true);
    cell(band, u("NRestaurant"), {nameW, y, 2 * dutyW, RowH}, u("المطعم"), 8, true);
    cell(band, u("NLunch"), {nameW, y + RowH, dutyW, RowH}, u("الغداء"), 7, true);
    cell(band, u("NDinner"), {nameW + dutyW, y + RowH, dutyW, RowH}, u("العشاء"), 7, true);
    // On two lines, in the type of its neighbours.
    cell(band, u("NStudy"), {nameW + 2 * dutyW, y, dutyW, 2 * RowH}, u("قاعات المذاكرة"), 7,
         true);
    cell(band, u("NDorms"), {nameW + 3 * dutyW, y, dutyW, 2 * RowH}, u("المراقد"), 7, true);
    // Five cells a person: the name, then lunch, dinner, study rooms and dormitories. For the
    // second person (r = 1) the name is N6 and the dinner N8.
    for (int r = 0; r < 3; ++r) {
        const qreal top = y + (2 + r) * RowH;
        cell(band, u("N") + number(r * 5 + 1), {0, top, nameW, RowH});
        for (int c = 1; c <= 4; ++c) {
            cell(band, u("N") + number(r * 5 + 1 + c),
                 {nameW + (c - 1) * dutyW, top, dutyW, RowH});
        }
    }
    // Six rows counted from the heading line end level with the table, which has five rows below
    // that line.
    remark(band, u("Obs8"), {110, y - RowH, BodyWidth - 110, 5 * RowH + RowH}, "3 العيادة");
    y += 5 * RowH + 4;

    remark(band, u("Obs9"), {0, y, 96, 5 * RowH}, "ملاحظات المستشار في التربية");
    remark(band, u("Obs10"), {98, y, 96, 5 * RowH}, "قرارات مدير المؤسسة");
    y += 5 * RowH + 3;
    // The closing is drawn at the present y, and its returned height of 22 is then added to it.
    y += pages::addClosing(band, y);
    // With the present sizes y ends at 255 and the band at 257 mm, within the 281 mm that A4
    // leaves between its margins; added rows have to fit in that remainder.
    band->setHeight(y + 2);
}

// Copies texts by name, with no calculation: the sums print as the main window holds them. The
// loops must list the same names that buildBoarding gave its cells.
void TEtat401::fillBoarding(const TMain1 &main)
{
    report::Report &page = QuickRep4;
    // The cells typed on the boarding page print under the same names.
    QStringList names;
    for (int i = 1; i <= 6; ++i)
        names << u("g") + number(i);
    for (int i = 1; i <= 12; ++i)
        names << u("k") + number(i);
    for (const char *letter : {"S", "T"}) {
        for (int i = 1; i <= 20; ++i)
            names << u(letter) + number(i);
        // The two block sums stand outside the run of 1 to 20, so they are added by hand.
        names << u(letter) + u("100") << u(letter) + u("200");
    }
    for (int i = 1; i <= 15; ++i)
        names << u("N") + number(i);
    // The const view keeps the range-for from using the Qt list's non-const iterators, which may
    // detach a copy.
    for (const QString &name : std::as_const(names))
        page.setText(name, main.cell(name));

    db::Table &record = DataModule1->QUENIL;
    const bool current = record.isActive() && !record.isEmpty();
    // These are both field names of the record and names of the memos made by remark; without a
    // current record the memos are blanked.
    for (const char *field : {"Obs5", "Obs6", "Obs8", "Obs9", "Obs10"})
        page.setText(u(field), current ? record.field(u(field)).asString() : QString());
    pages::fillCommon(page);
}

} // namespace daily_report
