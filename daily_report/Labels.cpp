/*
 * Turns dates, class numbers, slot kinds and absence lengths into the Arabic texts of the daily
 * report. The functions share no state and depend on their arguments alone. Values without a text
 * give an empty string rather than an error, so callers can show the result as it is. absenceDays
 * yields the kind of count that absenceLength words.
 */
#include "daily_report/Labels.h"

namespace daily_report {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

QString longDate(const QDate &date)
{
    // An invalid date has month 0, which would index months[-1] below.
    if (!date.isValid())
        return {};
    // Sunday first, as the week is counted here; Qt counts Monday 1 … Sunday 7.
    static const char *const days[] = {"الأحد",  "الإثنين", "الثلاثاء", "الأربعاء",
                                       "الخميس", "الجمعة",  "السبت"};
    static const char *const months[] = {"جانفي", "فيفري",  "مارس",   "أفريل",
                                         "ماي",   "جوان",   "جويليا", "أوت",
                                         "سبتمبر", "أكتوبر", "نوفمبر", "ديسمبر"};
    const QChar blank(QLatin1Char(' '));
    // For 1 August 2007, a Wednesday, dayOfWeek() is 3 and picks days[3], and month 8 picks
    // months[7]. A Sunday gives 7 % 7 = 0, the first name.
    return u(days[date.dayOfWeek() % 7]) + blank + QString::number(date.day()) + blank
           + u(months[date.month() - 1]) + blank
           + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString classLabel(int niv, int numClass)
{
    if (niv == 0 || numClass == 0)
        return {};
    return QString::number(niv) + (niv > 6 ? u(".أ.") : u(".م.")) + QString::number(numClass);
}

QString slotClass(int tp, int niv, int numClass)
{
    switch (tp) {
    case 0:
    case 1:
    case 2:
    case 10:
    case 11:
        if (niv == 0 || numClass == 0)
            return {};
        // The mark is the same at any level here, unlike in classLabel: level 7, class 2 reads
        // "7.م.2" here and "7.أ.2" there.
        return QString::number(niv) + u(".م.") + QString::number(numClass);
    case 3:
        return u("نشاط");
    case 4:
        return u("مكتبة");
    case 5:
        return u("صيانة");
    case 6:
        return u("تنسيق");
    case 7:
        return u("إستقبال");
    case 9:
        return u("ت.نصاب");
    default:
        return {};
    }
}

QString dayPartLabel(int tp)
{
    switch (tp) {
    case 0:
        return u("يوم كامل");
    case 1:
        return u("فترة صباحية");
    case 2:
        return u("فترة مسائية");
    case 3:
        return u("ساعة");
    default:
        return {};
    }
}

int absenceDays(const QDate &start, const QDate &end, const QDate &reportDate)
{
    if (!start.isValid())
        return 0;
    // An absence from the 3rd to the 5th, reported on the 4th, ends on the 4th and counts 1 + 1 =
    // 2 days.
    const QDate last = end.isValid() && end < reportDate ? end : reportDate;
    return int(start.daysTo(last)) + 1;
}

QString absenceLength(int days, int hoursTicked)
{
    // One day with 4 hours ticked reads "4 سا", one day with 6 reads "1 يوم", and two days with 3
    // read "2 يوم".
    if (days < 2 && hoursTicked < 6)
        return QString::number(hoursTicked) + u(" سا");
    return QString::number(days) + u(" يوم");
}

} // namespace daily_report
