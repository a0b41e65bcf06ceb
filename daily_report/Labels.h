#pragma once

#include <QDate>
#include <QString>

#include <array>

// The texts the daily report shows for dates, classes, timetable slots and lengths. Pure.
namespace daily_report {

// "الأربعاء 1 أوت 2007": weekday, day of the month, month name, four-digit year. Empty for an
// invalid date.
QString longDate(const QDate &date);

// "1.م.3"; ".أ." in place of ".م." above level 6; empty when the level or the class is 0.
QString classLabel(int niv, int numClass);

// The class or activity of a timetable slot by its kind Tp: a class for 0, 1, 2, 10 and 11
// ("1.م.3", empty without level or class), "نشاط", "مكتبة", "صيانة", "تنسيق", "إستقبال",
// "ت.نصاب" for 3 to 7 and 9, empty otherwise.
QString slotClass(int tp, int niv, int numClass);

// The part of the day of a staff absence: "يوم كامل", "فترة صباحية", "فترة مسائية", "ساعة" for
// 0 to 3, empty otherwise.
QString dayPartLabel(int tp);

// Days of a pupil's absence up to the report date, counted inclusively: from its start to its
// end or the report date, whichever comes first (to the report date when it has no end).
int absenceDays(const QDate &start, const QDate &end, const QDate &reportDate);

// The length shown for a pupil's absence: the days and " يوم" from two days on; a shorter one
// is told in hours (" سا") when fewer than six hours are ticked, else as days.
QString absenceLength(int days, int hoursTicked);

} // namespace daily_report
