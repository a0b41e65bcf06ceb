/*
 * Turns what was entered for an absence or a lateness into a refusal message, or into an empty
 * string when nothing is wrong. Nothing is stored or kept between calls, so each result depends on
 * the arguments alone. Inside a check the tests run in order and the first that fails gives the
 * message, so later tests can rely on the earlier ones. readDate gives the QDate form the date
 * checks work on, where an invalid date means an empty one.
 */
#include "staff/AbsenceChecks.h"

#include "data/StaffRules.h"

namespace staff {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QString yearText(const SchoolYear &year)
{
    return QString::number(year.first.year()) + QLatin1Char('-')
           + QString::number(year.last.year());
}

} // namespace

bool SchoolYear::contains(const QDate &date) const
{
    return date.isValid() && date >= first && date <= last;
}

SchoolYear schoolYear(int ann1)
{
    return {QDate(ann1, 9, 1), QDate(ann1 + 1, 8, 31)};
}

std::optional<QDate> readDate(const QString &text)
{
    const QString t = text.trimmed();
    // Blank text returns an optional that does hold a value, an invalid QDate, so dateTextError
    // accepts it; only unreadable text gives nullopt.
    if (t.isEmpty())
        return QDate();
    const QDate date = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString dateTextError(const QString &text)
{
    if (readDate(text))
        return {};
    return u("'%1' ليس تاريخا صحيحا: أدخل التاريخ يوم/شهر/سنة").arg(text.trimmed());
}

QString absenceError(const QDate &start, const QDate &end, const std::optional<SchoolYear> &year)
{
    if (!start.isValid())
        return u("يجب أولا إدخال تاريخ بداية الغياب");
    // An end on the start day passes as a one-day absence; an empty end skips this test.
    if (end.isValid() && end < start)
        return u("تاريخ الرجوع يسبق تاريخ الغياب");
    if (year && !year->contains(start))
        return u("تاريخ الغياب خارج السنة الدراسية %1").arg(yearText(*year));
    // With ann1 2024, an absence from 30/08/2025 to 02/09/2025 passes the start test and is
    // refused here, since the year ends on 31/08/2025.
    if (year && end.isValid() && !year->contains(end))
        return u("تاريخ الرجوع خارج السنة الدراسية %1").arg(yearText(*year));
    return {};
}

QString overlapMessage(const QDate &start, const QDate &end)
{
    const QString format = u("dd/MM/yyyy");
    const QString stored = end.isValid()
                               ? u("غياب مسجل من %1 إلى %2").arg(start.toString(format),
                                                                  end.toString(format))
                               : u("غياب مسجل منذ %1 لم ينته بعد").arg(start.toString(format));
    return u("لا يمكنك تسجيل الغياب مرتين: هذه الأيام تدخل في %1").arg(stored);
}

QString latenessError(const QDate &day, const QString &amount, const QString &unit,
                      const std::optional<SchoolYear> &year)
{
    if (!day.isValid())
        return u("يجب أولا إدخال تاريخ التأخر");
    if (year && !year->contains(day))
        return u("تاريخ التأخر خارج السنة الدراسية %1").arg(yearText(*year));
    const bool hours = unit == data::hoursUnit();
    if (!hours && unit != data::minutesUnit())
        return u("وحدة مدة التأخر : \"سا\" أو \"دق\"");
    bool ok = false;
    // Empty text or "1.5" leaves ok false; zero and negative numbers parse and are caught by n <
    // 1.
    const int n = amount.trimmed().toInt(&ok);
    if (!ok || n < 1)
        return u("مدة التأخر عدد صحيح أكبر من الصفر");
    if (hours && n > SchoolDayHours)
        return u("مدة التأخر تتجاوز ساعات اليوم الدراسي (%1 سا)").arg(SchoolDayHours);
    if (!hours && n > 99)
        return u("مدة التأخر بالدقائق لا تتجاوز 99 دق");
    return {};
}

QString lengthError(const QString &caption, const QString &text, int size)
{
    // A size of zero or less sets no limit; text exactly as long as the field passes.
    if (size <= 0 || text.size() <= size)
        return {};
    return tooLongMessage(caption, size);
}

QString tooLongMessage(const QString &caption, int size)
{
    return u("النص المدخل في \"%1\" أطول من %2 حرفا: لم يسجل شيء").arg(caption).arg(size);
}

} // namespace staff
