/*
 * Works out promotion dates by calendar arithmetic and supplies the names, field names and
 * remembered choice of the mark bands.
 */
#include "staff/CareerHelp.h"

#include <algorithm>

namespace staff {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

QDate promotionDate(const QDate &base, const Wait &wait)
{
    if (!base.isValid())
        return {};
    // Months are counted from 0 here. From 31 August 2020, a wait of 1 year 6 months gives index
    // 13, carry 1, year 2022 and month 2; the day is cut to 28.
    const int monthIndex = base.month() - 1 + wait.months;
    // Rounds downwards for a negative index too: -1 gives carry -1, hence December of the year
    // before.
    const int carry = monthIndex >= 0 ? monthIndex / 12 : -((11 - monthIndex) / 12);
    const int year = base.year() + wait.years + carry;
    const int month = monthIndex - carry * 12 + 1;
    const int day = std::min(base.day(), QDate(year, month, 1).daysInMonth());
    return QDate(year, month, day);
}

PromotionDates promotionDates(const QDate &base, const Wait &min, const Wait &mid,
                              const Wait &max)
{
    return {promotionDate(base, min), promotionDate(base, mid), promotionDate(base, max)};
}

QString echelonLabel(int echelon)
{
    return QStringLiteral("%1").arg(echelon, 2, 10, QLatin1Char('0'));
}

QString markBandName(int band)
{
    static const char *const names[] = {"دون المتوسط", "متوسط", "جيد", "جيد جدا", "ممتاز"};
    return band >= 0 && band < MarkBandCount ? s(names[band]) : QString();
}

// Indexed by MarkBand without a range check, unlike markBandName; callers must pass 0..4.
static const char *const bandFields[] = {"Apass", "Pass", "Bien", "Trebien", "Excelent"};

QString markBandFrom(int band)
{
    return QString::fromLatin1(bandFields[band]) + QStringLiteral("_De");
}

QString markBandTo(int band)
{
    return QString::fromLatin1(bandFields[band]) + QStringLiteral("_A");
}

void MarkChooser::enter(int band, double mark)
{
    m_choice = MarkChoice{mark, markBandName(band)};
}

} // namespace staff
