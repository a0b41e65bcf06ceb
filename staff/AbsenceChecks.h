#pragma once

#include <QDate>
#include <QString>

#include <optional>

// What the absence and lateness dialogs refuse before a row is stored: each check gives the
// Arabic message to show, empty when the value is fine. Pure code over values, shared by both
// programs.
namespace staff {

// The days of a school year: 1 September of its first calendar year to 31 August of the next.
struct SchoolYear
{
    QDate first;
    QDate last;
    bool contains(const QDate &date) const;
};
SchoolYear schoolYear(int ann1);

// A date typed "dd/mm/yyyy": empty text gives an empty date, text that is no real date
// ("31/02/2025") gives nothing.
std::optional<QDate> readDate(const QString &text);
QString dateTextError(const QString &text);

// An absence: a start is needed; an empty end is an absence still running; the end never
// before the start; both within the school year (when one is given).
QString absenceError(const QDate &start, const QDate &end, const std::optional<SchoolYear> &year);

// An absence that shares a day with one of the member's other absences (from start to end; an
// empty end: still running).
QString overlapMessage(const QDate &start, const QDate &end);

// A lateness: a day within the school year, an amount of one or more whole minutes ("دق",
// at most 99) or hours ("سا", at most the school day's eight).
QString latenessError(const QDate &day, const QString &amount, const QString &unit,
                      const std::optional<SchoolYear> &year);

// Text longer than its field: refused rather than cut.
QString lengthError(const QString &caption, const QString &text, int size);
QString tooLongMessage(const QString &caption, int size);

// The school day's hours.
constexpr int SchoolDayHours = 8;

} // namespace staff
