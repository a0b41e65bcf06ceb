/*
 * Judges birth dates and birth years by the age they give at the school year's start, and words
 * the refusal. The two checks return a message, and refuseBirth() turns a non-empty one into an
 * exception.
 */
#include "data/BirthDates.h"

#include "platform/db/Error.h"

namespace data {

namespace {

// Whole years from birth to day.
int ageOn(const QDate &birth, const QDate &day)
{
    int age = day.year() - birth.year();
    // The birthday has not come yet that year: on 1 September 2015, someone born on 2 September
    // 2010 is 4, not 5.
    if (day.month() < birth.month() || (day.month() == birth.month() && day.day() < birth.day()))
        --age;
    return age;
}

QString refusal(int ann1, const AgeLimits &limits)
{
    return QStringLiteral("تاريخ الميلاد غير مقبول: يجب أن يكون عمر %1 بين %2 و%3 سنة عند بداية "
                          "السنة الدراسية (%4).")
        .arg(QString::fromUtf8(limits.person))
        .arg(limits.youngest)
        .arg(limits.oldest)
        .arg(schoolYearStart(ann1).toString(QStringLiteral("dd/MM/yyyy")));
}

} // namespace

QDate schoolYearStart(int ann1)
{
    return QDate(ann1, 9, 1);
}

QString birthDateError(const QDate &birth, int ann1, const AgeLimits &limits)
{
    // A missing date or school year cannot be judged, so it passes.
    if (!birth.isValid() || ann1 <= 0)
        return {};
    const int age = ageOn(birth, schoolYearStart(ann1));
    if (age >= limits.youngest && age <= limits.oldest)
        return {};
    return refusal(ann1, limits);
}

// For pupils (5 to 30) and ann1 2024, the years 1993 to 2019 pass: 2024 - 2019 is 5, and 2024 -
// 1993 - 1 is 30.
QString birthYearError(int year, int ann1, const AgeLimits &limits)
{
    if (year <= 0 || ann1 <= 0)
        return {};
    // born in that year, one is ann1 - year - 1 or ann1 - year years old on 1 September
    if (ann1 - year >= limits.youngest && ann1 - year - 1 <= limits.oldest)
        return {};
    return refusal(ann1, limits);
}

void refuseBirth(const QString &error)
{
    if (!error.isEmpty())
        throw db::Error(error);
}

} // namespace data
