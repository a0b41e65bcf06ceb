// Slot codes and the texts of the three timetable views, over plain row values.
#include "data/Timetable.h"
#include "tst_data1_fixture.h"

#include <QSet>

#include <gtest/gtest.h>

using data::SlotRow;
using data::TimetableView;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(TimetableSlots, CodesOfOrdinaryAndExtraHours)
{
    // Ordinary hour H of day J: 10J + H. H09: 10J. H10: 100J + 1. H11: 10J + 9.
    struct Case
    {
        int day;
        int hour;
        int code;
    };
    const Case cases[] = {
        {1, 1, 11},  {1, 8, 18},  {2, 1, 21},    {6, 8, 68},   // ordinary hours
        {1, data::HourH09, 10},   {3, data::HourH09, 30},      // before the first hour
        {1, data::HourH10, 101},  {4, data::HourH10, 401},     // 100 x J + 1
        {6, data::HourH10, 601},  {1, data::HourH11, 19},      // 10 x J + 9
        {5, data::HourH11, 59},   {6, data::HourH11, 69},
        {2, 0, 0},   {2, 12, 0},                               // no such hour
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.day << " hour " << c.hour);
        EXPECT_EQ(data::slotCode(c.day, c.hour), c.code);
    }
}

TEST(TimetableSlots, ExtraHoursNeverMeetAnotherSlot)
{
    // H09 of a day (10J) and H11 (10J+9) sit just outside that day's 10J+1..10J+8, and H10
    // (100J+1) above every ordinary code: no two slots of the week share a code.
    QSet<int> codes;
    for (int day = 1; day <= 7; ++day) {
        for (int hour = 1; hour <= data::HourH11; ++hour)
            codes.insert(data::slotCode(day, hour));
    }
    EXPECT_EQ(codes.size(), 7 * 11);
}

TEST(TimetableSlots, DayOfADate)
{
    // 2 December 2023 was a Saturday.
    const QDate saturday(2023, 12, 2);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(data::timetableDay(saturday.addDays(i)), i + 1);
    }
    EXPECT_EQ(data::timetableDay(QDate(2023, 12, 8)), 7); // a Friday
}

TEST(TimetableTexts, ClassText)
{
    SlotRow row;
    row.niv = 1;
    row.numClass = 3;
    row.groupe = 2;
    EXPECT_EQ(data::slotClassText(row, TimetableView::Class), u("1.م.3.ب"));
    row.groupe = 1;
    EXPECT_EQ(data::slotClassText(row, TimetableView::Room), u("1.م.3.أ"));
    row.groupe = 0;
    EXPECT_EQ(data::slotClassText(row, TimetableView::Teacher), u("1.م.3"));

    // A duty slot outside any class.
    SlotRow duty;
    duty.numClass = 2;
    EXPECT_EQ(data::slotClassText(duty, TimetableView::Class), QString());
    duty.niv = 2;
    duty.numClass = 0;
    EXPECT_EQ(data::slotClassText(duty, TimetableView::Teacher), QString());

    // G = 1 in the teacher view: the stored label of the classes sharing the slot, whatever
    // Niv and Numclass hold; the other views ignore G.
    SlotRow shared = row;
    shared.g = 1;
    shared.class123 = u("1.م.3+1.م.4");
    EXPECT_EQ(data::slotClassText(shared, TimetableView::Teacher), u("1.م.3+1.م.4"));
    shared.niv = 0;
    EXPECT_EQ(data::slotClassText(shared, TimetableView::Teacher), u("1.م.3+1.م.4"));
    EXPECT_EQ(data::slotClassText(row, TimetableView::Class), u("1.م.3"));
}

TEST(TimetableTexts, SubjectTextOfClassAndRoomViews)
{
    struct Case
    {
        std::optional<int> numMat;
        std::optional<int> gNumMat;
        std::optional<int> yNumMat;
        int tp;
        const char *classView;
        const char *roomView;
    };
    const Case cases[] = {
        // One occupant: the full name.
        {70, {}, {}, 0, "لغة إنجليزبة", "لغة إنجليزبة"},
        // Two occupants: medium names joined by "/" (class) or "-" (room).
        {10, 60, {}, 0, "رياضيا/فرنسية", "رياضيا-فرنسية"},
        // Three occupants: short names.
        {10, 20, 30, 0, "رياض/علوم/تكنو", "رياض-علوم-تكنو"},
        // A third subject that holds 0 still counts: short names, the unknown code adds
        // nothing.
        {10, 20, 0, 0, "رياض/علوم", "رياض-علوم"},
        // Work sessions: sciences and technology practical, the others applied.
        {20, {}, {}, 10, "علوم (أت)", "علوم (أت)"},
        {10, {}, {}, 10, "رياضيات (أم)", "رياضيات (أم)"},
        {10, {}, {}, 11, "رياضيات (أت)", "رياضيات (أت)"},
        // Catch-up and support: appended in the class view, replacing in the room view.
        {40, {}, {}, 1, "لغة عربية (إس)", "إستدراك"},
        {40, {}, {}, 2, "لغة عربية (دع)", "دعم"},
        // Duties replace the subject everywhere.
        {10, {}, {}, 4, "مكتبة", "مكتبة"},
        {10, 60, {}, 9, "ت.نصاب", "ت.نصاب"},
        {{}, {}, {}, 8, "إعلام آلي", "إعلام آلي"},
        // A kind out of the table keeps the subject.
        {100, {}, {}, 12, "ت.بدنية", "ت.بدنية"},
        // A subject outside the table leaves the text empty.
        {0, {}, {}, 0, "", ""},
        // The second name is added even when the first is unknown.
        {0, 60, {}, 0, "/فرنسية", "-فرنسية"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.numMat.value_or(-1) << " " << c.gNumMat.value_or(-1)
                                        << " " << c.yNumMat.value_or(-1) << " tp " << c.tp);
        SlotRow row;
        row.numMat = c.numMat;
        row.gNumMat = c.gNumMat;
        row.yNumMat = c.yNumMat;
        row.tp = c.tp;
        EXPECT_EQ(data::slotSubjectText(row, TimetableView::Class), u(c.classView));
        EXPECT_EQ(data::slotSubjectText(row, TimetableView::Room), u(c.roomView));
    }
}

TEST(TimetableTexts, SubjectNamesByNumberOfOccupants)
{
    SlotRow row;
    row.numMat = 0;
    EXPECT_EQ(data::slotSubjects(row).mat1, QString());
    row.numMat = 41;
    EXPECT_EQ(data::slotSubjects(row).mat1, u("ت.إسلامية"));
    row.gNumMat = 51;
    EXPECT_EQ(data::slotSubjects(row).mat1, u("ت.إسلا"));
    EXPECT_EQ(data::slotSubjects(row).mat2, u("ت.مدن"));
    EXPECT_EQ(data::slotSubjects(row).mat3, QString());
    row.yNumMat = 120;
    EXPECT_EQ(data::slotSubjects(row).mat1, u("ت.إس"));
    EXPECT_EQ(data::slotSubjects(row).mat2, u("ت.مد"));
    EXPECT_EQ(data::slotSubjects(row).mat3, u("أمازغ"));
}

TEST(TimetableTexts, SubjectTextOfTeacherView)
{
    struct Case
    {
        int numMat;
        int tp;
        const char *text;
    };
    const Case cases[] = {
        {10, 0, "الرياضيات"},           // the subjects table's name
        {20, 10, "العلوم (أت)"},
        {60, 10, "الرياضيات (أم)"},     // the name comes from the lookup, whatever its code
        {60, 11, "الرياضيات (أت)"},
        {10, 1, "إستدراك"},
        {10, 2, "دعم"},
        {10, 4, "مكتبة"},
        {10, 7, "إستقبال"},
        {10, 12, ""},                   // any other kind: empty
        {41, 1, "تربية إسلامية"},       // 41 and 51 win over any kind
        {51, 4, "تربية مدنية"},
        {41, 12, "تربية إسلامية"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.numMat << " tp " << c.tp);
        SlotRow row;
        row.numMat = c.numMat;
        row.tp = c.tp;
        row.matiere2 = c.numMat == 20 ? u("العلوم") : u("الرياضيات");
        EXPECT_EQ(data::slotSubjectText(row, TimetableView::Teacher), u(c.text));
    }
}

TEST(TimetableTexts, TeacherAndRoomTexts)
{
    SlotRow row;
    // Unknown first teacher, nobody else: empty.
    EXPECT_EQ(data::slotTeacherText(row, TimetableView::Class), QString());
    row.nomProf = u("بن علي");
    row.nomPrenomProf = u("بن علي أحمد");
    row.aNomProf = u("بن علي أ");
    EXPECT_EQ(data::slotTeacherText(row, TimetableView::Class), u("بن علي أحمد"));
    // A second teacher: the short forms joined.
    row.gNomProf = u("زيدان م");
    EXPECT_EQ(data::slotTeacherText(row, TimetableView::Class), u("بن علي أ/زيدان م"));
    row.yNomProf = u("سعدي ك");
    EXPECT_EQ(data::slotTeacherText(row, TimetableView::Room), u("بن علي أ-زيدان م-سعدي ك"));
    // A third without a second is appended to the first teacher's full name.
    row.gNomProf.clear();
    EXPECT_EQ(data::slotTeacherText(row, TimetableView::Class), u("بن علي أحمد/سعدي ك"));

    SlotRow room;
    EXPECT_EQ(data::slotRoomText(room), QString());
    room.numSall = u("12");
    EXPECT_EQ(data::slotRoomText(room), u("12"));
    room.gNumSall = u("14");
    room.yNumSall = u("مخبر");
    EXPECT_EQ(data::slotRoomText(room), u("12/14/مخبر"));
    room.numSall.clear();
    room.yNumSall.clear();
    EXPECT_EQ(data::slotRoomText(room), u("/14"));
}
