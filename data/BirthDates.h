#pragma once

#include <QDate>
#include <QString>

// The ages a birth date may give on the school year's start (1 September of its first calendar
// year): a date or year typed or imported outside them is a mistake (1800, 2099), refused with
// an Arabic message.
namespace data {

struct AgeLimits
{
    int youngest;
    int oldest;
    const char *person; // "التلميذ", "الموظف"
};

inline constexpr AgeLimits pupilAges{5, 30, "التلميذ"};
inline constexpr AgeLimits staffAges{18, 70, "الموظف"};

// The school year's start: 1 September of ann1.
QDate schoolYearStart(int ann1);
// The message refusing a birth date, empty when it gives an age within the limits.
QString birthDateError(const QDate &birth, int ann1, const AgeLimits &limits);
// The same for a birth year alone: refused only when no day of that year fits.
QString birthYearError(int year, int ann1, const AgeLimits &limits);
// Throws db::Error with the message when there is one (a field's onValidate).
void refuseBirth(const QString &error);

} // namespace data
