#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <optional>

// The derived names, dates and transfer-movement score of a staff member, and the rules of
// staff absences and lateness. Pure code over values; "today" is always given.
namespace data {

// A length of time in years, months and days, as the staff office counts it.
struct Period
{
    int years = 0;
    int months = 0;
    int days = 0;
    bool operator==(const Period &) const = default;
};

// What happens when the days reach the length of the month before the end month: the first
// period keeps the days beyond it, the second (and a career period) drops them.
enum class DayCarry { KeepRest, Drop };

// Length of the month before the end month (February always 28).
int monthBefore(int endMonth);

// Length from start to end, both ends counted. Invalid dates are not accepted: the callers
// put today in place of an empty date.
Period periodLength(const QDate &start, const QDate &end, DayCarry carry);

// Sum of the two periods of a staff record: days over 29 make a month, months over 11 a year.
Period sumPeriods(const Period &first, const Period &second);

// Photo file names: "E" for a teacher (nature 1), "P" for the others, the code, ".Jpg" or
// ".JPG".
QString staffPhotoName(int nature, qint64 mat, bool upperCaseExtension);

// Birth date text of a staff member: "yyyy/mm/dd" when the full date is known, else the year.
QString staffBirthDateText(const QString &ness, const QDate &birthDate,
                           const std::optional<int> &birthYear);

// "Nom" + separator + "Prenom"; the short form keeps the first letter of the first name.
QString staffName(const QString &nom, const QString &prenom, const QString &separator);
QString staffShortName(const QString &nom, const QString &prenom);

// Current echelon: the highest k (1..10) whose flag is set gives its word and date.
struct Echelon
{
    QString word;
    QDate date;
};
std::optional<Echelon> currentEchelon(const std::array<bool, 10> &flags,
                                      const std::array<QDate, 10> &dates);

// The transfer-movement scoring scale (the current BoujBar row).
struct TransferScale
{
    std::array<double, 9> dip = {};
    double ansPA = 0;
    double ansPP = 0;
    double primStab = 0;
    double marSans = 0;
    double marAvec = 0;
    double divAvec = 0;
    double pdroit = 0;
    double ptitre = 0;
    double pcadeau = 0;
};

struct FamilyStatus
{
    QString label;
    std::optional<double> points;
};
FamilyStatus familyStatus(const QString &sf, int children, const TransferScale &scale);

// Stability points for whole years at the post.
double stabilityPoints(int wholeYears, const TransferScale &scale);

// Whether the staff member may take part in the transfer movement.
QString transferEligibility(const QString &position1, int wholeYears,
                            const std::optional<int> &tposentre);

// Mark of the score: the mean of the evaluation and administrative marks plus three times
// the inspection mark; empty when the first two add up to nothing.
std::optional<double> staffNote(double evalNote, double noteAdm, double noteIns);

// What the score is made of.
struct TransferRecord
{
    std::array<bool, 9> dip = {};
    bool titre = false;
    bool droit = false;
    bool cadeau = false;
    QString sf;
    int children = 0;
    QDate doff;     // taking office
    QDate dpos;     // start at the previous post
    QDate dposentr; // start at the current post
    QString position1;
    std::optional<int> tposentre;
    double evalNote = 0;
    double noteAdm = 0;
    double noteIns = 0;
    std::array<double, 3> punis = {};
};

struct TransferScore
{
    std::array<double, 9> pdip = {};
    double ptitre = 0;
    double pdroit = 0;
    double pcadeau = 0;
    FamilyStatus family;
    Period first;  // Annees1, Mois1, Jours1
    Period second; // Annees2, Mois2, Jours2
    Period total;  // TAnnees, TMois, TJours
    double ansPA = 0;
    double ansPP = 0;
    int stableYears = 0; // W
    double primStab = 0;
    QString eligibility; // BoujVal
    std::optional<double> note;
    double score = 0; // Total
};
TransferScore transferScore(const TransferRecord &record, const TransferScale &scale,
                            const QDate &today);

// Days of a staff absence: both ends counted; still running counts to today; empty without a
// start.
std::optional<int> staffAbsenceDays(const QDate &start, const QDate &end, const QDate &today);
// Days of an absence in the monthly tables: 0 unless the end is on or after the start, an
// empty date counting as the earliest date.
int monthlyAbsenceDays(const QDate &start, const QDate &end);

// The justification and decision words.
QString justified();   // "مبرر"
QString unjustified(); // "غير مبرر"
QString fullPay();     // "بكامل الراتب"
QString withoutPay();  // "بدون راتب"
// Decision that follows a justification.
QString payDecision(const QString &justif);
// An absence of this many days or more is marked justified when its start is entered.
constexpr int LongAbsenceDays = 7;
// The most weekly extra hours a teacher can be granted: every hour of the timetable's week,
// five days of eleven hours.
constexpr int MostWeeklyHours = 55;
// ... and its decision: without pay (setting the justification alone would give full pay).
QString longAbsenceDecision();

// Default kind of an absence, "خاصة"; the lateness units "دق" (minutes, default) and "سا".
QString defaultAbsenceType();
QString minutesUnit();
QString hoursUnit();

} // namespace data
