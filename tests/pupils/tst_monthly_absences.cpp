// The pupils' monthly absences per class: hours lost from the timetable and the holidays,
// the hours due per class, the rates, the table rebuilt in one transaction, and the prints.
#include "data/Data1.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/ScriptedInteraction.h"
#include "pupils/AbsMois1.h"
#include "pupils/MonthlyAbsences.h"
#include "shell/Main1_commands.h"
#include "tests/pupils/MonthlyTest.h"
#include "tests/support/school/School.h"

#include <QComboBox>

namespace {

using namespace pupils::monthly;

class MonthlyAbsencesTest : public MonthlyTest
{
protected:
    void SetUp() override
    {
        MonthlyTest::SetUp();
        // Level 2 has a class with no pupil and no timetable.
        school->addLevel(2, 1);
        school->addClass(2, 1);
        // 10 to 14 November: Sunday 3 h, Monday 3 h (hour 8 among them), Tuesday 1 h,
        // Wednesday nothing, Thursday 4 h: 4 days, 11 hours.
        const int first = school->addAbsence(ahmed, {{"DateAbs", QDate(2024, 11, 10)},
                                                     {"DateFin", QDate(2024, 11, 14)}});
        school->insert(u("Avis"), {{"Mat", ahmed}, {"Numabs", first},
                                   {"DateAvis", QDate(2024, 11, 13)}, {"Num", 1},
                                   {"Avis", u("إشعار أول")}});
        school->insert(u("Avis"), {{"Mat", ahmed}, {"Numabs", first},
                                   {"DateAvis", QDate(2024, 12, 2)}, {"Num", 2},
                                   {"Avis", u("إشعار ثاني")}});
        // Still open on 27 November: Wednesday nothing, Thursday 28 (today) 4 h.
        school->addAbsence(ahmed, {{"DateAbs", QDate(2024, 11, 27)}, {"DateFin", QVariant()}});
        // From October to December: the whole month of class 1.م.1, holidays left out:
        // Sundays 3, 10, 24 (9 h), Mondays 4, 11, 25 (9 h), Tuesdays 5, 12, 26 (3 h),
        // Thursdays 7, 14, 21, 28 (16 h): 13 days, 37 hours.
        school->addAbsence(omar, {{"DateAbs", QDate(2024, 10, 28)},
                                  {"DateFin", QDate(2024, 12, 5)}});
        // A Wednesday without lessons, and the holiday of class 1.م.2: no row.
        school->addAbsence(omar, {{"DateAbs", QDate(2024, 11, 20)},
                                  {"DateFin", QDate(2024, 11, 20)}});
        school->addAbsence(karim, {{"DateAbs", QDate(2024, 11, 17)},
                                   {"DateFin", QDate(2024, 11, 19)}});
        shell::setToday(QDate(2024, 11, 28));
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    QVariant row(const QString &field, const QString &mat, const QDate &start)
    {
        return school->value(u("AbsMois"), field, {{"Mat", mat}, {"DateAbs", start}});
    }
};

// Months of the school year: September to December of its first year, the rest of the
// second; the rates' September starts on the school's start date.
TEST(MonthBounds, SchoolYearMonths)
{
    const struct
    {
        int month;
        QDate first;
        QDate end;
    } cases[] = {
        {9, {2024, 9, 1}, {2024, 10, 1}},  {11, {2024, 11, 1}, {2024, 12, 1}},
        {12, {2024, 12, 1}, {2025, 1, 1}}, {1, {2025, 1, 1}, {2025, 2, 1}},
        {2, {2025, 2, 1}, {2025, 3, 1}},   {8, {2025, 8, 1}, {2025, 9, 1}},
    };
    for (const auto &c : cases) {
        const Month m = schoolMonth(c.month, 2024, 2025);
        EXPECT_EQ(m.first, c.first) << c.month;
        EXPECT_EQ(m.end, c.end) << c.month;
    }
    EXPECT_EQ(rateMonth(9, 2024, 2025, QDate(2024, 9, 8)).first, QDate(2024, 9, 8));
    EXPECT_EQ(rateMonth(9, 2024, 2025, QDate()).first, QDate(2024, 9, 1));
    EXPECT_EQ(rateMonth(10, 2024, 2025, QDate(2024, 9, 8)).first, QDate(2024, 10, 1));
    EXPECT_EQ(monthNames().at(0), QString::fromUtf8("جانفي"));
    EXPECT_EQ(monthNames().at(11), QString::fromUtf8("ديسمبر"));
}

// A holiday is never a Friday; a pupil's days and hours follow his class's lessons, hour 8
// included, and stop at the month's last day.
TEST(MonthlyCalendar, LostDaysAndHours)
{
    Calendar calendar;
    calendar.addHoliday(QDate(2024, 11, 14), QDate(2024, 11, 16));
    calendar.addSlot(1, 1, 6, 1); // Thursday
    calendar.addSlot(1, 1, 7, 2); // Friday
    calendar.addSlot(1, 1, 1, 8); // Saturday, hour 8
    EXPECT_TRUE(calendar.isHoliday(QDate(2024, 11, 14)));
    EXPECT_FALSE(calendar.isHoliday(QDate(2024, 11, 15)));
    const Month november = schoolMonth(11, 2024, 2025);
    // Thursday 14 a holiday, Friday 15 counted, Saturday 16 a holiday.
    Lost lost = lostInMonth(calendar, 1, 1, QDate(2024, 11, 14), QDate(2024, 11, 16), november);
    EXPECT_EQ(lost.days, 1);
    EXPECT_EQ(lost.hours, 1);
    // Saturday 30 November then December: one day, the hour 8, nothing of December.
    lost = lostInMonth(calendar, 1, 1, QDate(2024, 11, 30), QDate(2024, 12, 7), november);
    EXPECT_EQ(lost.days, 1);
    EXPECT_EQ(lost.hours, 1);
    // Hours due leave hour 8 out: Thursdays 7, 21, 28 and Fridays 1, 8, 15, 22, 29.
    EXPECT_EQ(calendar.hoursDue(1, 1, november), 8);
    EXPECT_EQ(calendar.hoursDue(1, 2, november), 0);
}

// The timetable read from XTmp: a slot is a lesson when its subject code is 1000 or below; one
// without a subject is none, so it costs an absent pupil nothing and is not due.
TEST(MonthlyCalendar, SlotsWithoutASubjectAreNoLessons)
{
    testsupport::School school;
    school.setYear(2024);
    const QVariant none;
    struct Slot
    {
        int day, hour;
        QVariant subject;
        bool lesson;
    };
    // Saturday 1, Sunday 2, Monday 3 of class 1.م.1.
    const Slot cases[] = {
        {1, 1, 10, true},  {1, 2, none, false}, {2, 1, 1000, true},
        {2, 2, 1001, false}, {3, 1, none, false}, {3, 2, none, false},
    };
    int number = 0;
    for (const Slot &c : cases) {
        school.insert(QStringLiteral("XTmp"), {{"ProfMat", 101}, {"NumMat", c.subject},
                                               {"J", c.day}, {"H", c.hour}, {"Num", ++number},
                                               {"Niv", 1}, {"Numclass", 1}});
    }
    const Calendar calendar = Calendar::read(school.database());
    for (const Slot &c : cases) {
        EXPECT_EQ(calendar.hasLesson(1, 1, c.day, c.hour), c.lesson)
            << "day " << c.day << " hour " << c.hour;
    }
    EXPECT_FALSE(calendar.hasLessonDay(1, 1, 3));
    const Month november = schoolMonth(11, 2024, 2025);
    // Saturday 2 to Monday 4 November: Saturday's and Sunday's lesson, Monday nothing.
    const Lost lost =
        lostInMonth(calendar, 1, 1, QDate(2024, 11, 2), QDate(2024, 11, 4), november);
    EXPECT_EQ(lost.days, 2);
    EXPECT_EQ(lost.hours, 2);
    // Due: 5 Saturdays and 4 Sundays of November, one hour each.
    EXPECT_EQ(calendar.hoursDue(1, 1, november), 9);
}

TEST_F(MonthlyAbsencesTest, MonthTableRows)
{
    EXPECT_EQ(buildMonthTable(Data1->Data, 11, 2024, 2025, QDate(2024, 11, 28)), 3);
    EXPECT_EQ(school->count(u("AbsMois")), 3);
    EXPECT_EQ(row(u("Jours"), ahmed, QDate(2024, 11, 10)).toInt(), 4);
    EXPECT_EQ(row(u("Dure"), ahmed, QDate(2024, 11, 10)).toInt(), 11);
    EXPECT_EQ(row(u("Avis"), ahmed, QDate(2024, 11, 10)).toString(), u("إشعار أول"));
    EXPECT_EQ(row(u("Jours"), ahmed, QDate(2024, 11, 27)).toInt(), 1);
    EXPECT_EQ(row(u("Dure"), ahmed, QDate(2024, 11, 27)).toInt(), 4);
    EXPECT_TRUE(row(u("DateFin"), ahmed, QDate(2024, 11, 27)).isNull());
    EXPECT_TRUE(row(u("Avis"), ahmed, QDate(2024, 11, 27)).isNull());
    EXPECT_EQ(row(u("Jours"), omar, QDate(2024, 10, 28)).toInt(), 13);
    EXPECT_EQ(row(u("Dure"), omar, QDate(2024, 10, 28)).toInt(), 37);
    EXPECT_EQ(row(u("Nom"), omar, QDate(2024, 10, 28)).toString(), u("سعدي"));
    EXPECT_EQ(row(u("NumClass"), omar, QDate(2024, 10, 28)).toInt(), 1);
    EXPECT_EQ(school->count(u("AbsMois"), {{"Mat", karim}}), 0);
    // Hours due, hours 1 to 7 of the days that are not holidays.
    EXPECT_EQ(school->value(u("Classes"), u("TOTAL"), {{"Niv", 1}, {"Numclass", 1}}).toInt(), 34);
    EXPECT_EQ(school->value(u("Classes"), u("TOTAL"), {{"Niv", 1}, {"Numclass", 2}}).toInt(), 6);
    EXPECT_EQ(school->value(u("Classes"), u("TOTAL"), {{"Niv", 2}, {"Numclass", 1}}).toInt(), 0);

    // The day before the open absence began: it costs nothing yet.
    buildMonthTable(Data1->Data, 11, 2024, 2025, QDate(2024, 11, 26));
    EXPECT_EQ(school->count(u("AbsMois")), 2);
    // December: only the end of Omar's absence (Sunday 1, Monday 2, Tuesday 3, Thursday 5).
    buildMonthTable(Data1->Data, 12, 2024, 2025, QDate(2024, 11, 28));
    EXPECT_EQ(school->count(u("AbsMois")), 1);
    EXPECT_EQ(row(u("Dure"), omar, QDate(2024, 10, 28)).toInt(), 3 + 3 + 1 + 4);
}

// Two absences under one key stop the computation with the database's message, and nothing
// of the new month is left: the last month's rows and hours due stay.
TEST_F(MonthlyAbsencesTest, DuplicateKeyLeavesTheLastMonth)
{
    buildMonthTable(Data1->Data, 11, 2024, 2025, QDate(2024, 11, 28));
    const QString twin = school->addPupil({{"Niv", 1}, {"NumClass", 1}, {"Nom", u("سعدي")},
                                           {"Prenom", u("عمر")}});
    school->addAbsence(omar, {{"DateAbs", QDate(2024, 10, 6)}, {"DateFin", QDate(2024, 10, 7)}});
    school->addAbsence(twin, {{"DateAbs", QDate(2024, 10, 6)}, {"DateFin", QDate(2024, 10, 7)}});
    EXPECT_THROW(buildMonthTable(Data1->Data, 10, 2024, 2025, QDate(2024, 11, 28)), db::Error);
    EXPECT_EQ(school->count(u("AbsMois")), 3);
    EXPECT_EQ(row(u("Dure"), omar, QDate(2024, 10, 28)).toInt(), 37);
    EXPECT_EQ(school->value(u("Classes"), u("TOTAL"), {{"Niv", 1}, {"Numclass", 1}}).toInt(), 34);

    // From the window: the error box, and the grids on what the database holds.
    TAbsMois1 window(Main1);
    ui::ScriptedInteraction script;
    script.answerError();
    window.Mois->setCurrentIndex(9);
    emit window.Mois->activated(9);
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_TRUE(script.requests()[0].text.contains(u("الغيابات الشهرية للتلاميذ")))
        << script.requests()[0].text.toStdString();
    EXPECT_FALSE(script.requests()[0].text.contains(u("AbsMois")));
    EXPECT_TRUE(window.AbsMois.isActive());
    EXPECT_EQ(window.AbsMois.recordCount(), 3);
}

// The window's grids: levels with their hours lost, classes with their share of the level and
// their rate against the pupil-hours due, pupils of the class.
TEST_F(MonthlyAbsencesTest, WindowGrids)
{
    EXPECT_TRUE(shell::isWired(u("IMPELV07Click")));
    TAbsMois1 window(Main1);
    window.chooseMonth(11);
    EXPECT_EQ(window.Gauge1->value(), 5);
    ASSERT_TRUE(window.Divs.locate(u("Niv"), 1));
    EXPECT_EQ(window.Divs.field(u("TOTAL")).asInteger(), 52);
    ASSERT_EQ(window.Classes.recordCount(), 2);
    window.Classes.first();
    EXPECT_EQ(window.Classes.field(u("Class")).asString(), u("1.م.1"));
    EXPECT_EQ(window.Classes.field(u("Dure")).asInteger(), 52);
    EXPECT_EQ(window.Classes.field(u("TOTAL2")).asInteger(), 2);
    EXPECT_EQ(window.Classes.field(u("HR")).asInteger(), 68);
    EXPECT_EQ(window.Classes.field(u("taux")).displayText(), u("100.00"));
    EXPECT_EQ(window.Classes.field(u("Taux2")).displayText(), u("76.47"));
    EXPECT_EQ(window.AbsMois.recordCount(), 3);
    window.Classes.next();
    EXPECT_EQ(window.Classes.field(u("taux")).displayText(), u("0.00"));
    EXPECT_EQ(window.Classes.field(u("Taux2")).displayText(), u("0.00"));
    EXPECT_EQ(window.AbsMois.recordCount(), 0);
    // A class without pupils has no rate.
    ASSERT_TRUE(window.Divs.locate(u("Niv"), 2));
    EXPECT_EQ(window.Classes.field(u("HR")).asInteger(), 0);
    EXPECT_TRUE(window.Classes.field(u("Taux2")).isNull());
}

TEST_F(MonthlyAbsencesTest, ClassPrint)
{
    TAbsMois1 window(Main1);
    window.chooseMonth(11);
    window.Divs.first();
    window.Classes.first();
    ui::ScriptedInteraction script;
    script.answerPreview();
    window.BtnClass->click();
    ASSERT_EQ(script.requests().size(), 1);
    const QList<QStringList> pages = script.requests()[0].pages;
    ASSERT_EQ(pages.size(), 1);
    const QString page = pages[0].join(u("|"));
    EXPECT_TRUE(page.contains(u("الغيابات الشهرية للتلاميذ|القسم :|1.م.1"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("1|بن علي أحمد|10/11/2024|4|11|إشعار أول"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("2|بن علي أحمد|27/11/2024|1|4"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("3|سعدي عمر|28/10/2024|13|37"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("مجموع ساعات الغياب للمستوى :|52"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("مجموع ساعات الغياب للقسم :|52"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("نسبة الغياب :|100.00|%"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("المدير"))) << page.toStdString();
    // The filters are given back.
    EXPECT_EQ(window.Classes.filter(), QString());
    EXPECT_EQ(window.Divs.recordCount(), 4);
}

TEST_F(MonthlyAbsencesTest, LevelAndSchoolPrints)
{
    TAbsMois1 window(Main1);
    window.chooseMonth(11);
    ui::ScriptedInteraction script;
    script.answerPreview().answerPreview();
    window.BtnNiv->click();
    window.BtnAll->click();
    ASSERT_EQ(script.requests().size(), 2);
    const QList<QStringList> levels = script.requests()[0].pages;
    // Every level of the school, those without classes too.
    ASSERT_EQ(levels.size(), 4);
    const QString first = levels[0].join(u("|"));
    EXPECT_TRUE(first.contains(u("المستوى :"))) << first.toStdString();
    EXPECT_TRUE(first.contains(u("1|1.م.1|52|100.00 %|76.47 %"))) << first.toStdString();
    EXPECT_TRUE(first.contains(u("2|1.م.2|00.00 %|00.00 %"))) << first.toStdString();
    // 52 hours of 68 + 6 pupil-hours due.
    EXPECT_TRUE(first.contains(u("المجموع :|52|100 %|70.27 %"))) << first.toStdString();
    const QString second = levels[1].join(u("|"));
    EXPECT_TRUE(second.contains(u("المستوى :|2 متوسط|"))) << second.toStdString();
    EXPECT_TRUE(second.contains(u("1|2.م.1|المجموع :|0|100 %|بـ"))) << second.toStdString();

    const QList<QStringList> whole = script.requests()[1].pages;
    ASSERT_EQ(whole.size(), 1);
    const QString all = whole[0].join(u("|"));
    EXPECT_FALSE(all.contains(u("المستوى :"))) << all.toStdString();
    EXPECT_TRUE(all.contains(u("1|1.م.1|52"))) << all.toStdString();
    EXPECT_TRUE(all.contains(u("3|2.م.1"))) << all.toStdString();
    EXPECT_TRUE(all.contains(u("المجموع :|52|100 %|70.27 %"))) << all.toStdString();
    // The classes follow their level again.
    window.Divs.first();
    EXPECT_EQ(window.Classes.recordCount(), 2);
}

} // namespace
