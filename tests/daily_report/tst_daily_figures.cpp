#include "daily_report/DailyFigures.h"
#include "tests/daily_report/DaySchool.h"

#include <QHash>

namespace {

class DailyFiguresTest : public DailyReportTest
{
protected:
    void SetUp() override
    {
        DailyReportTest::SetUp();
        day = std::make_unique<DaySchool>(*school);
        figures = daily_report::computeDay(school->database(), reportDay);
    }

    const daily_report::AbsentPupil *absent(const QString &mat) const
    {
        for (const daily_report::AbsentPupil &pupil : figures.absentPupils) {
            if (pupil.mat == mat)
                return &pupil;
        }
        return nullptr;
    }

    const daily_report::TeacherLine *line(int mat, const QString &tp) const
    {
        for (const daily_report::TeacherLine &l : figures.teachers) {
            if (l.mat == mat && l.tp == tp)
                return &l;
        }
        return nullptr;
    }

    std::unique_ptr<DaySchool> day;
    daily_report::DailyFigures figures;
};

TEST_F(DailyFiguresTest, AbsentPupilsOnceEachWithLengthCauseAndNotice)
{
    struct Case
    {
        QString mat;
        int niv;
        int numClass;
        int sys;
        QDate since;
        const char *dure;
        const char *cose;
        const char *avis;
    };
    const Case cases[] = {
        {day->p1, 1, 1, 1, {2024, 10, 10}, "5 يوم", "", ""},
        {day->p2, 1, 1, 2, {2024, 10, 14}, "4 سا", "مرض", "إشعار أول"},
        // Two absences covering the day: listed once, with the one begun first.
        {day->p3, 1, 2, 2, {2024, 10, 12}, "3 يوم", "سفر", "إشعار ثاني"},
        {day->p4, 1, 2, 1, {2024, 10, 9}, "6 يوم", "", ""},
        {day->p5, 1, 17, 1, {2024, 10, 14}, "1 يوم", "", ""},
        {day->q1, 2, 1, 2, {2024, 10, 14}, "1 يوم", "", ""},
    };
    ASSERT_EQ(figures.absentPupils.size(), qsizetype(std::size(cases)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mat.toStdString());
        const daily_report::AbsentPupil *pupil = absent(c.mat);
        ASSERT_NE(pupil, nullptr);
        EXPECT_EQ(pupil->niv, c.niv);
        EXPECT_EQ(pupil->numClass, c.numClass);
        EXPECT_EQ(pupil->sys, c.sys);
        EXPECT_EQ(pupil->dateAbs, c.since);
        EXPECT_EQ(pupil->dure, u(c.dure));
        EXPECT_EQ(pupil->cose, u(c.cose));
        EXPECT_EQ(pupil->avis, u(c.avis));
        EXPECT_FALSE(pupil->nom.isEmpty());
    }
    // Ended the day before, starting the day after, no absence at all, or gone from the school.
    for (const QString &mat : {day->p6, day->p7, day->p8, u("24/9999")})
        EXPECT_EQ(absent(mat), nullptr) << mat.toStdString();
}

TEST_F(DailyFiguresTest, LevelsEnrolledPresentAndAbsentOnTheDay)
{
    struct Case
    {
        int niv;
        const char *label;
        int enrolled, absent, present;
        int enrolledHalf, absentHalf, presentHalf;
    };
    const Case cases[] = {
        {1, "1 متوسط", 11, 5, 6, 4, 2, 2},
        {2, "2 متوسط", 3, 1, 2, 1, 1, 0},
        // A level without classes: its pupils enrolled, none absent.
        {3, "3 متوسط", 1, 0, 1, 1, 0, 1},
    };
    ASSERT_EQ(figures.levels.size(), 3);
    for (qsizetype i = 0; i < figures.levels.size(); ++i) {
        const Case &c = cases[i];
        const daily_report::LevelFigures &level = figures.levels[i];
        SCOPED_TRACE(c.niv);
        EXPECT_EQ(level.niv, c.niv);
        EXPECT_EQ(level.label, u(c.label));
        EXPECT_EQ(level.enrolled, c.enrolled);
        EXPECT_EQ(level.absent, c.absent);
        EXPECT_EQ(level.present(), c.present);
        EXPECT_EQ(level.enrolledHalfBoard, c.enrolledHalf);
        EXPECT_EQ(level.absentHalfBoard, c.absentHalf);
        EXPECT_EQ(level.presentHalfBoard(), c.presentHalf);
    }
    // Fewer than four levels still have their totals.
    EXPECT_EQ(figures.enrolled(), 15);
    EXPECT_EQ(figures.absent(), 6);
    EXPECT_EQ(figures.present(), 9);
    EXPECT_EQ(figures.enrolledHalfBoard(), 6);
    EXPECT_EQ(figures.absentHalfBoard(), 3);
    EXPECT_EQ(figures.presentHalfBoard(), 3);
}

TEST_F(DailyFiguresTest, ClassesPastTheSixteenthAreCounted)
{
    const daily_report::LevelFigures &first = figures.levels[0];
    ASSERT_EQ(first.classes.size(), 17);
    QHash<int, QPair<int, int>> counts;
    for (const daily_report::ClassFigures &c : first.classes)
        counts.insert(c.numClass, {c.absent, c.absentHalfBoard});
    EXPECT_EQ(first.classes[0].label, u("1.م.1"));
    EXPECT_EQ(first.classes[16].label, u("1.م.17"));
    EXPECT_EQ(counts.value(1), qMakePair(2, 1));
    EXPECT_EQ(counts.value(2), qMakePair(2, 1));
    EXPECT_EQ(counts.value(3), qMakePair(0, 0));
    EXPECT_EQ(counts.value(17), qMakePair(1, 0));
    int sum = 0;
    for (const daily_report::ClassFigures &c : first.classes)
        sum += c.absent;
    EXPECT_EQ(sum, first.absent);
    EXPECT_TRUE(figures.levels[2].classes.isEmpty());
}

TEST_F(DailyFiguresTest, TeachersAbsentOrLateWithTheClassesOfTheirHours)
{
    using daily_report::AbsenceKind;
    using daily_report::LatenessKind;
    struct Case
    {
        int mat;
        QString tp;
        const char *type;
        std::array<const char *, 8> classes;
    };
    const Case cases[] = {
        // Several days: every hour he teaches that Monday; the slot of subject 2000 is none.
        {day->t1, AbsenceKind, "مرضية", {"1.م.1", "", "نشاط", "", "2.م.2", "", "", ""}},
        // One day, hour 2 ticked: hour 1 is taught but not missed.
        {day->t2, AbsenceKind, "خاصة", {"", "1.م.4", "", "", "", "", "", ""}},
        {day->t3, LatenessKind, "10 دق", {"", "", "2.م.1", "", "", "", "", ""}},
        // Two absences of one kind: one line.
        {day->t4, AbsenceKind, "مرضية", {"", "", "", "1.م.5", "", "", "", ""}},
        {day->t4, LatenessKind, "5 دق", {"", "", "", "1.م.5", "", "", "", ""}},
    };
    ASSERT_EQ(figures.teachers.size(), qsizetype(std::size(cases)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mat);
        SCOPED_TRACE(c.tp.toStdString());
        const daily_report::TeacherLine *l = line(c.mat, c.tp);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->type, u(c.type));
        EXPECT_EQ(l->matiere, day->subject);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(l->classes[size_t(k)], u(c.classes[size_t(k)])) << "hour " << k + 1;
    }
    EXPECT_FALSE(day->subject.isEmpty());
    EXPECT_EQ(line(day->t5, AbsenceKind), nullptr);
}

TEST_F(DailyFiguresTest, StaffCountsLateTeachersAsPresent)
{
    EXPECT_EQ(figures.teacherCounts.total, 5);
    EXPECT_EQ(figures.teacherCounts.absent, 3);
    EXPECT_EQ(figures.teacherCounts.late, 2);
    EXPECT_EQ(figures.teacherCounts.present(), 2);

    EXPECT_EQ(figures.assistantCounts.total, 3);
    EXPECT_EQ(figures.assistantCounts.absent, 2);
    EXPECT_EQ(figures.assistantCounts.present(), 1);
    ASSERT_EQ(figures.assistants.size(), 2);
    EXPECT_EQ(figures.assistants[0].mat, day->a1);
    EXPECT_EQ(figures.assistants[0].tp, 1);
    // The running absence, begun first, stands for the two.
    EXPECT_EQ(figures.assistants[1].mat, day->a2);
    EXPECT_EQ(figures.assistants[1].debut, QDate(2024, 10, 1));
    EXPECT_FALSE(figures.assistants[1].fin.isValid());
}

TEST_F(DailyFiguresTest, OtherDaysGiveOtherFigures)
{
    // The day after: p2, q1's first day and the two lateness are past; p7 starts; e2 is in.
    const daily_report::DailyFigures next =
        daily_report::computeDay(school->database(), reportDay.addDays(1));
    QStringList mats;
    for (const daily_report::AbsentPupil &pupil : next.absentPupils)
        mats << pupil.mat;
    mats.sort();
    QStringList expected{day->p1, day->p3, day->p4, day->p5, day->p7, day->q1};
    expected.sort();
    EXPECT_EQ(mats, expected);
    EXPECT_EQ(next.levels[0].enrolled, 12);
    EXPECT_EQ(next.levels[0].enrolledHalfBoard, 5);
    EXPECT_EQ(next.teacherCounts.late, 0);
    // t1 (to 15/10), t4 (still away) and t5 (from 15/10).
    EXPECT_EQ(next.teacherCounts.absent, 3);
}

TEST_F(DailyFiguresTest, SchoolWithoutLevelsGivesNoLevelAndZeroTotals)
{
    school->database().execSql(QStringLiteral("DELETE FROM Divs"));
    const daily_report::DailyFigures empty =
        daily_report::computeDay(school->database(), reportDay);
    EXPECT_TRUE(empty.levels.isEmpty());
    EXPECT_EQ(empty.enrolled(), 0);
    EXPECT_EQ(empty.absent(), 0);
    // The pupils absent are still listed.
    EXPECT_EQ(empty.absentPupils.size(), 6);
}

} // namespace

namespace {

// The hour cells of a teacher line take only slots with a subject of code 1000 or below: a slot
// without a subject is no lesson, so it fills no cell, and the teacher's lesson at the same
// hour shows instead of it.
class SlotsWithoutASubjectTest : public DailyReportTest
{
protected:
    void slot(int teacher, int hour, const QVariant &subject, int niv, int numClass)
    {
        school->insert(QStringLiteral("XTmp"), {{"ProfMat", teacher}, {"NumMat", subject},
                                               {"J", monday}, {"H", hour}, {"Num", ++number},
                                               {"Niv", niv}, {"Numclass", numClass}});
    }
    int number = 0;
};

} // namespace

TEST_F(SlotsWithoutASubjectTest, FillNoHourCell)
{
    using daily_report::AbsenceKind;
    using daily_report::LatenessKind;
    const QVariant none;
    const auto hours = [](std::initializer_list<int> ticked) {
        testsupport::Row row;
        for (int k : ticked)
            row.insert(QStringLiteral("H%1").arg(k), true);
        return row;
    };
    // Absent the whole day (13 to 15 October).
    const int whole = school->addStaff({{"Nom", u("بلقاسم")}});
    slot(whole, 1, 10, 1, 1);
    slot(whole, 2, none, 1, 2);
    slot(whole, 3, 1000, 1, 3);
    slot(whole, 4, 1001, 1, 4);
    slot(whole, 5, none, 1, 1); // first in the timetable's order, but no lesson
    slot(whole, 5, 10, 2, 1);
    school->addStaffAbsence(whole, {{"Debut", QDate(2024, 10, 13)},
                                    {"Fin", QDate(2024, 10, 15)}});
    // Absent on the day for hours 1 and 2.
    const int ticked = school->addStaff({{"Nom", u("حداد")}});
    slot(ticked, 1, 10, 1, 5);
    slot(ticked, 2, none, 1, 6);
    school->addStaffAbsence(ticked, [&] {
        testsupport::Row row = hours({1, 2});
        row.insert("Debut", reportDay);
        row.insert("Fin", reportDay);
        return row;
    }());
    // Late at hour 3, where he has only a slot without a subject.
    const int late = school->addStaff({{"Nom", u("زروقي")}});
    slot(late, 3, none, 2, 2);
    school->addLateness(late, [&] {
        testsupport::Row row = hours({3});
        row.insert("DRetard", reportDay);
        return row;
    }());
    // Off the absence: absent the next day only.
    const int next = school->addStaff({{"Nom", u("عمراني")}});
    slot(next, 1, none, 1, 1);
    slot(next, 2, 10, 1, 1);
    school->addStaffAbsence(next, {{"Debut", reportDay.addDays(1)},
                                   {"Fin", reportDay.addDays(1)}});

    const QList<daily_report::TeacherLine> lines =
        daily_report::teacherLines(school->database(), reportDay);
    struct Case
    {
        int mat;
        QString tp;
        std::array<const char *, 8> classes;
    };
    const Case cases[] = {
        {whole, AbsenceKind, {"1.م.1", "", "1.م.3", "", "2.م.1", "", "", ""}},
        {ticked, AbsenceKind, {"1.م.5", "", "", "", "", "", "", ""}},
        {late, LatenessKind, {"", "", "", "", "", "", "", ""}},
    };
    ASSERT_EQ(lines.size(), qsizetype(std::size(cases)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mat);
        const daily_report::TeacherLine *found = nullptr;
        for (const daily_report::TeacherLine &l : lines) {
            if (l.mat == c.mat && l.tp == c.tp)
                found = &l;
        }
        ASSERT_NE(found, nullptr);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(found->classes[size_t(k)], u(c.classes[size_t(k)])) << "hour " << k + 1;
    }
}
