// The daily report of the pedagogical service: teachers absent or late with their classes, the
// absences per class of each level, the educational assistants, the day's summary, the remarks.
#include "daily_report/Etat401.h"

#include "daily_report/DataModule1.h"
#include "daily_report/Labels.h"
#include "daily_report/Main1.h"
#include "platform/db/Db.h"
#include "platform/report/Element.h"
#include "platform/report/Measure.h"

#include <memory>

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

// Columns of the teachers' table, from the right.
constexpr qreal NumberX = 0, NumberW = 8;
constexpr qreal NameX = 8, NameW = 36;
constexpr qreal SubjectX = 44, SubjectW = 22;
// The columns adjoin without gaps: eight hours of 14 mm run from 66 to 178, where the reason
// begins, and its 16 mm end at 194, the body width. Widening one column means moving those after
// it and taking the width from another.
constexpr qreal HoursX = 66, HourW = 14;
constexpr qreal ReasonX = 178, ReasonW = 16;
// Classes printed on one row of a level.
constexpr int ClassesPerRow = 16;
constexpr qreal RowH = 6;

} // namespace

// Builds what does not depend on the day's number of levels: the heading, the teachers' column
// heads and the line printed per record of Qnl_Pers. The summary band is left as an empty holder
// that fillDaily fills and sizes.
void TEtat401::buildDaily()
{
    using namespace report;
    TDataModule1 &m = *DataModule1;
    Report &page = QuickRep1;

    Band *title = page.addBand(BandType::Title, u("Heading"), 10);
    qreal y = pages::addHeading(title, u("التقرير اليومي للمصلحة البيداغوجية"));
    Label *study = title->addLabel(u("Study"), {0, y, 80, 6}, u("1 - الدراسة"));
    study->setFont(u("DecoType Naskh"), 11, true);
    Label *absences = title->addLabel(u("Absences"), {0, y + 6, 80, 6},
                                      u("1-1 الغيابات و التأخرات"));
    absences->setFont(u("DecoType Naskh"), 10, true);
    // The band's first height of 10 is replaced here: the heading returns 43 and the two section
    // lines of 6 mm bring it to 55, with 1 mm to spare.
    title->setHeight(y + 13);

    Band *head = page.addBand(BandType::ColumnHeader, u("TeachersHead"), 2 * RowH);
    cell(head, u("HNum"), {NumberX, 0, NumberW, 2 * RowH}, u("الرقم"), 6, true);
    cell(head, u("HName"), {NameX, 0, NameW, 2 * RowH}, u("اللقب و الإسم"), 9, true);
    cell(head, u("HSubject"), {SubjectX, 0, SubjectW, 2 * RowH}, u("المادة"), 9, true);
    cell(head, u("HClasses"), {HoursX, 0, 8 * HourW, RowH}, u("الأقسام"), 9, true);
    // The eight hour cells stay empty here and get their captions in fillDaily, by the names m1 to
    // m8.
    for (int k = 0; k < 8; ++k)
        cell(head, u("m") + number(k + 1), {HoursX + k * HourW, RowH, HourW, RowH}, {}, 6);
    cell(head, u("HReason"), {ReasonX, 0, ReasonW, 2 * RowH}, u("السبب"), 9, true);

    Band *detail = page.addDetail(u("Teachers"), RowH, &m.Qnl_Pers);
    SystemData *count = detail->addSystemData(u("TNum"), {NumberX, 0, NumberW, RowH},
                                              SystemData::Kind::RecordNumber);
    count->frame().setAll(true);
    count->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    const auto field = [&](const char *name, const char *fieldName, const QRectF &geometry,
                           qreal size) {
        FieldText *text = detail->addField(u(name), geometry, u(fieldName));
        text->frame().setAll(true);
        text->setFont(u("DecoType Naskh"), size);
        text->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    };
    field("TName", "nomprenom", {NameX, 0, NameW, RowH}, 8);
    field("TSubject", "Matiere", {SubjectX, 0, SubjectW, RowH}, 8);
    for (int k = 0; k < 8; ++k) {
        // Named byte arrays keep the characters alive while constData() is used in the call. For k
        // = 2, cell TC3 prints field C3 under the caption m3.
        const QByteArray name = "TC" + QByteArray::number(k + 1);
        const QByteArray fieldName = "C" + QByteArray::number(k + 1);
        field(name.constData(), fieldName.constData(), {HoursX + k * HourW, 0, HourW, RowH}, 7);
    }
    field("TReason", "Type2", {ReasonX, 0, ReasonW, RowH}, 8);
    // The heading goes with the lines: on the first page, even without any, then only on a
    // page the lines run onto, never over the pupils' part alone.
    auto printed = std::make_shared<int>(0);
    // The count sits in a shared pointer because both hooks use it after this method has returned.
    // Page 1 resets it, so a repeated layout starts from zero. With 30 records and 25 printed on
    // page 1, page 2 gets the heading (25 < 30); a page started after the thirtieth line does not.
    head->beforePrint = [&page, &m, printed](bool &print) {
        if (page.pageNumber() == 1)
            *printed = 0;
        print = page.pageNumber() == 1 || *printed < m.Qnl_Pers.recordCount();
    };
    detail->afterPrint = [printed](bool) { ++*printed; };

    // The pupils' part is laid out when the page is filled: it has a row pair a level.
    page.addBand(BandType::Summary, u("Pupils"), 1);
}

// Fills the hour captions, then lays out the rest of the report from the main window's figures. It
// adds bands and cells, so it is meant to run once per form, before the preview. The lower part is
// a chain of child bands, each hung on the one before: pupils, assistants, summary, remarks,
// closing.
void TEtat401::fillDaily(const TMain1 &main)
{
    using namespace report;
    TDataModule1 &m = *DataModule1;
    Report &page = QuickRep1;
    // The hour captions are the options record's hour labels.
    for (int k = 1; k <= 8; ++k) {
        // Without an options record the hours are captioned by their numbers, 1 to 8.
        QString hour = m.Prefers.isActive() && !m.Prefers.isEmpty()
                           ? m.Prefers.field(u("H") + number(k)).asString()
                           : number(k);
        // "08:00-09:00" passes its cell even in the smallest type: its start over its end.
        const auto *label = page.element<Label>(u("m") + number(k));
        // The break goes in behind the dash: at index 5 of "08:00-09:00" it gives "08:00-" above
        // "09:00". A dash at either end is passed over, as one line would then hold no time. The
        // label is tested first because its font is needed for the measuring.
        const qsizetype dash = hour.indexOf(u'-');
        if (label && dash > 0 && dash + 1 < hour.size()
            && textWidthMm(label->font(), hour) > HourW - 2 * textPaddingMm(HourW))
            hour.insert(dash + 1, u'\n');
        page.setText(u("m") + number(k), hour);
    }

    const DailyFigures &day = main.day();
    Band *pupils = page.band(u("Pupils"));
    qreal y = 0;
    // Works on the y declared above by reference, so each call places its line and moves the
    // layout down a row.
    const auto line = [&](const char *name, const char *caption, qreal size = 11) {
        Label *label = pupils->addLabel(u(name), {0, y, 120, RowH}, u(caption));
        label->setFont(u("DecoType Naskh"), size, true);
        y += RowH;
    };
    line("Attendance", "2- مواضبة التلاميذ");
    line("PupilAbsences", "2-1 الغيابات", 10);

    // Each level: the class labels and the counts, sixteen classes a row; a level with more
    // goes on over as many rows as it needs.
    const qreal captionW = 22;
    const qreal totalW = 20;
    // (194 - 22 - 20) / 16 = 9.5 mm for a class cell.
    const qreal classW = (BodyWidth - captionW - totalW) / ClassesPerRow;
    for (qsizetype i = 0; i < day.levels.size(); ++i) {
        const LevelFigures &level = day.levels[i];
        const QString letter = TMain1::levelLetter(int(i));
        // Rounds up to full rows: 16 classes give 31 / 16 = 1 row and 17 give 32 / 16 = 2. A level
        // without classes gives 0, which is raised to 1 so that its caption and total still print.
        const int rows = std::max<int>(1, int((level.classes.size() + ClassesPerRow - 1)
                                              / ClassesPerRow));
        for (int r = 0; r < rows; ++r) {
            // Keeps element names distinct when a level runs over several rows: the first row has
            // the plain names, the second adds "_1".
            const QString suffix = r == 0 ? QString() : u("_") + number(r);
            cell(pupils, letter + u("0") + suffix, {0, y, captionW, RowH},
                 r == 0 ? level.label : QString(), 9, true);
            cell(pupils, letter + u("Absent") + suffix, {0, y + RowH, captionW, RowH},
                 u("عدد الغائبين"), 8, true);
            for (int c = 0; c < ClassesPerRow; ++c) {
                // Class numbers are 1-based and go on over the rows, so the second row starts at
                // 17. For a level of 20 classes, cells 21 to 32 are still drawn, framed and empty,
                // and the main window is not asked for them.
                const int n = r * ClassesPerRow + c + 1;
                const bool shown = n <= level.classes.size();
                const qreal x = captionW + c * classW;
                cell(pupils, TMain1::classLabelCell(int(i), n), {x, y, classW, RowH},
                     shown ? main.cell(TMain1::classLabelCell(int(i), n)) : QString(), 7);
                cell(pupils, TMain1::classCountCell(int(i), n), {x, y + RowH, classW, RowH},
                     shown ? main.cell(TMain1::classCountCell(int(i), n)) : QString(), 8);
            }
            const qreal x = BodyWidth - totalW;
            cell(pupils, letter + u("Total") + suffix, {x, y, totalW, RowH},
                 r == 0 ? u("المجموع") : QString(), 8, true);
            // The level's total comes from the main window's cell of the same name and stands on
            // the first row; later rows keep an empty frame.
            cell(pupils, letter + u("200") + suffix, {x, y + RowH, totalW, RowH},
                 r == 0 ? main.cell(letter + u("200")) : QString(), 9, true);
            y += 2 * RowH;
        }
        y += 1;
    }
    // The band was made 1 mm high; its real height is known only now that the levels are laid.
    pupils->setHeight(y + 2);

    // The educational assistants: the first four of the day.
    Band *assistants = pupils->addChild(u("Assistants"), 8 * RowH);
    // Positions count from the top of their own band, so y starts again.
    y = 0;
    Label *heading = assistants->addLabel(u("AssistantsTitle"), {0, y, 150, RowH},
                                          u("3- غيابات و تأخرات المساعدين التربويين"));
    heading->setFont(u("DecoType Naskh"), 11, true);
    y += RowH + 1;
    cell(assistants, u("AName"), {0, y, 90, RowH}, u("اللقب و الإسم"), 9, true);
    cell(assistants, u("APeriod"), {90, y, 50, RowH}, u("الفترة"), 9, true);
    cell(assistants, u("AReason"), {140, y, 54, RowH}, u("السبب"), 9, true);
    y += RowH;
    db::Query &adj = m.AbsAdj;
    // A closed query is neither moved nor read; the four rows are then drawn empty.
    const bool open = adj.isActive();
    if (open)
        adj.first();
    // The table always has four rows: missing records leave blanks and records past the fourth are
    // not printed. The test for the end is made again for each row, before a field is read.
    for (int r = 1; r <= 4; ++r) {
        const bool filled = open && !adj.eof();
        cell(assistants, u("AName") + number(r), {0, y, 90, RowH},
             filled ? adj.field(u("Nom")).asString() + u(" ") + adj.field(u("Prenom")).asString()
                    : QString());
        cell(assistants, u("APeriod") + number(r), {90, y, 50, RowH},
             filled ? adj.field(u("TPLabel")).asString() : QString());
        cell(assistants, u("AReason") + number(r), {140, y, 54, RowH},
             filled ? adj.field(u("Type")).asString() : QString());
        if (filled)
            adj.next();
        y += RowH;
    }
    assistants->setHeight(y + 3);

    // The day's summary: a pair of columns a level, the totals, teachers and assistants.
    Band *summary = assistants->addChild(u("Summary"), 6 * RowH);
    const int levels = int(day.levels.size());
    const qreal rowCaptionW = 22;
    // Two columns a level, two for the totals, one for teachers and one for assistants. Three
    // levels make 10 columns of (194 - 22) / 10 = 17.2 mm, so more levels mean narrower cells.
    const int columns = 2 * levels + 2 + 2;
    const qreal w = (BodyWidth - rowCaptionW) / columns;
    y = 0;
    cell(summary, u("SPupils"), {rowCaptionW, y, std::max(1, 2 * levels) * w, RowH},
         u("التلاميذ"), 9, true);
    // Left over after the levels' pairs: with three levels the totals start at 22 + 6 * 17.2 =
    // 125.2.
    const qreal totals = rowCaptionW + 2 * levels * w;
    // Two rows high, since the third heading row is taken by the pair's own two heads; the
    // teachers' and assistants' heads are not split and cover three rows.
    cell(summary, u("STotal"), {totals, y, 2 * w, 2 * RowH}, u("المجموع"), 9, true);
    cell(summary, u("STeachers"), {totals + 2 * w, y, w, 3 * RowH}, u("الأساتذة"), 8, true);
    cell(summary, u("SAssistants"), {totals + 3 * w, y, w, 3 * RowH}, u("م.التربويين"), 6,
         true);
    const char *rowNames[] = {"الحاضرون", "الغائبون", "المجموع"};
    for (int r = 0; r < 3; ++r) {
        cell(summary, u("SRow") + number(r + 1), {0, (3 + r) * RowH, rowCaptionW, RowH},
             u(rowNames[r]), 9, true);
    }
    // Draws two adjoining columns, heads on the third row and three figures below. Each list gives
    // its names in the order of the row captions: present, absent, total. A name serves both as
    // the printed cell's name and as the key for the main window's cell.
    const auto pair = [&](qreal x, const QStringList &all, const QStringList &half) {
        cell(summary, all[0] + u("Head"), {x, 2 * RowH, w, RowH}, u("مح"), 8, true);
        cell(summary, half[0] + u("Head"), {x + w, 2 * RowH, w, RowH}, u("ن.د"), 8, true);
        for (int r = 0; r < 3; ++r) {
            cell(summary, all[r], {x, (3 + r) * RowH, w, RowH}, main.cell(all[r]));
            cell(summary, half[r], {x + w, (3 + r) * RowH, w, RowH}, main.cell(half[r]));
        }
    };
    // For the second level (i = 1) of three, x is 22 + 2 * 17.2 = 56.4 and the cells are pr2, ab2,
    // tt2 with Dpr2, Dab2, Dtt2 beside them.
    for (int i = 0; i < levels; ++i) {
        const QString n = number(i + 1);
        const qreal x = rowCaptionW + 2 * i * w;
        cell(summary, u("Niv") + n, {x, RowH, 2 * w, RowH}, main.cell(u("Niv") + n), 8, true);
        pair(x, {u("pr") + n, u("ab") + n, u("tt") + n},
             {u("Dpr") + n, u("Dab") + n, u("Dtt") + n});
    }
    pair(totals, {u("TH1"), u("TH2"), u("TH3")}, {u("DTH1"), u("DTH2"), u("DTH3")});
    for (int who = 1; who <= 2; ++who) {
        for (int r = 0; r < 3; ++r) {
            // who = 1 gives prs1, abs1 and tts1 in the teachers' column, two widths past totals;
            // who = 2 gives the assistants' column, three widths past.
            const QString name = QStringList{u("prs"), u("abs"), u("tts")}[r] + number(who);
            cell(summary, name, {totals + (1 + who) * w, (3 + r) * RowH, w, RowH},
                 main.cell(name));
        }
    }
    summary->setHeight(6 * RowH + 3);

    // The three remarks side by side, then the closing.
    Band *remarks = summary->addChild(u("Remarks"), 34);
    // The blocks' names differ from the fields they show, and the fields are not in running order:
    // Obs3, Obs2, Obs4. The text is therefore passed when the memo is made, not set later by name.
    const struct
    {
        const char *name;
        const char *caption;
        const char *field;
    } blocks[] = {{"Remark1", "3- ملاحظات المشرف العام للتربية", "Obs3"},
                  {"Remark2", "4- ملاحظات الناظر", "Obs2"},
                  {"Remark3", "4- قرارات مدير المؤسسة", "Obs4"}};
    db::Table &record = m.QUENIL;
    const bool current = record.isActive() && !record.isEmpty();
    for (int b = 0; b < 3; ++b) {
        // Steps of 65 with blocks 64 wide leave 1 mm between them and end the third at 194.
        const qreal x = b * 65;
        Label *caption = remarks->addLabel(u(blocks[b].name) + u("Caption"), {x, 0, 64, RowH},
                                           u(blocks[b].caption));
        caption->setFont(u("DecoType Naskh"), 9, true);
        Memo *memo = remarks->addMemo(u(blocks[b].name), {x, RowH, 64, 26},
                                      current ? record.field(u(blocks[b].field)).asString()
                                              : QString());
        memo->setFont(u("DecoType Naskh"), 9);
        memo->frame().setAll(true);
    }
    Band *closing = remarks->addChild(u("Closing"), 24);
    // The closing starts 2 mm down and returns 22 without that offset, so the 2 is added again to
    // reach the band's 24.
    closing->setHeight(pages::addClosing(closing, 2) + 2);
    // Comes last because the commune, date and signature labels exist only after addClosing.
    pages::fillCommon(page);
}

} // namespace daily_report
