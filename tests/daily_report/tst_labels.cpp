/*
 * Checks the helpers that turn dates, absence lengths, classes and timetable slots into the
 * report's Arabic texts. The tests call them as plain functions, going through tables of inputs
 * with the expected result beside each. Missing or unknown input is checked too: it gives an empty
 * text, or zero days.
 */
#include "daily_report/Labels.h"
#include "tests/daily_report/DailyReportTest.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(Labels, LongDateWritesWeekdayDayMonthAndYear)
{
    const struct
    {
        QDate date;
        const char *text;
    } cases[] = {
        {{2007, 8, 1}, "الأربعاء 1 أوت 2007"},
        {{2024, 10, 12}, "السبت 12 أكتوبر 2024"},
        {{2024, 10, 13}, "الأحد 13 أكتوبر 2024"},
        {{2025, 1, 3}, "الجمعة 3 جانفي 2025"},
        {{2025, 7, 28}, "الإثنين 28 جويليا 2025"},
        {{2026, 12, 1}, "الثلاثاء 1 ديسمبر 2026"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(daily_report::longDate(c.date), u(c.text)) << c.text;
    EXPECT_TRUE(daily_report::longDate(QDate()).isEmpty());
}

TEST(Labels, AbsenceDaysStopAtTheReportDate)
{
    // The absence starts on the 10th, and both end days count. The count stops at the earlier of
    // end and report date: 10 to 12 is 3 days, 10 to 20 is 11 even when seen on the 25th.
    const QDate tenth(2024, 10, 10);
    const struct
    {
        QDate end;
        QDate report;
        int days;
    } cases[] = {
        {QDate(), {2024, 10, 12}, 3},          // running, seen on the 12th
        {{2024, 10, 20}, {2024, 10, 12}, 3},   // to the 20th, seen on the 12th
        {{2024, 10, 20}, {2024, 10, 25}, 11},  // seen after its end
        {{2024, 10, 10}, {2024, 10, 10}, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(daily_report::absenceDays(tenth, c.end, c.report), c.days);
    EXPECT_EQ(daily_report::absenceDays(QDate(), QDate(), tenth), 0);
}

TEST(Labels, AbsenceLengthInDaysOrHours)
{
    // From two days up the hours are ignored. A single day is written in hours up to 5 and as one
    // day from 6.
    const struct
    {
        int days;
        int hours;
        const char *text;
    } cases[] = {
        {3, 0, "3 يوم"}, {2, 2, "2 يوم"}, {1, 4, "4 سا"}, {1, 5, "5 سا"},
        {1, 6, "1 يوم"}, {1, 8, "1 يوم"}, {1, 0, "0 سا"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(daily_report::absenceLength(c.days, c.hours), u(c.text)) << c.text;
}

TEST(Labels, ClassAndSlotTexts)
{
    EXPECT_EQ(daily_report::classLabel(1, 3), u("1.م.3"));
    EXPECT_EQ(daily_report::classLabel(7, 2), u("7.أ.2"));
    EXPECT_TRUE(daily_report::classLabel(2, 0).isEmpty());
    EXPECT_TRUE(daily_report::classLabel(0, 2).isEmpty());

    // Types 0, 1, 2, 10 and 11 show the class itself, 3 to 7 and 9 a fixed word, 8 and 12 nothing.
    const struct
    {
        int tp;
        const char *text;
    } slotCases[] = {{0, "2.م.4"},  {1, "2.م.4"},   {2, "2.م.4"},    {10, "2.م.4"},
                 {11, "2.م.4"}, {3, "نشاط"},    {4, "مكتبة"},    {5, "صيانة"},
                 {6, "تنسيق"},  {7, "إستقبال"}, {9, "ت.نصاب"},   {8, ""},
                 {12, ""}};
    for (const auto &c : slotCases)
        EXPECT_EQ(daily_report::slotClass(c.tp, 2, 4), u(c.text)) << c.tp;
    EXPECT_TRUE(daily_report::slotClass(0, 0, 0).isEmpty());

    EXPECT_EQ(daily_report::dayPartLabel(0), u("يوم كامل"));
    EXPECT_EQ(daily_report::dayPartLabel(1), u("فترة صباحية"));
    EXPECT_EQ(daily_report::dayPartLabel(2), u("فترة مسائية"));
    EXPECT_EQ(daily_report::dayPartLabel(3), u("ساعة"));
    EXPECT_TRUE(daily_report::dayPartLabel(4).isEmpty());
}

} // namespace
