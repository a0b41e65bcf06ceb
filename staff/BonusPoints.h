#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>

namespace db {
class Database;
}

// The monthly performance-bonus points of a staff member, worked out from his absences and
// lateness and the scale of his category. Month numbers are calendar months: 1 to 6 fall in the
// school year's second calendar year, 7 to 12 in its first.
namespace staff {

// The scale row (`AlocBar`) of one category; an empty figure counts as 0.
struct BonusScale
{
    double abs = 0;
    double retard = 0;
    double conf = 0;
    double educ = 0;
    double inov = 0;
    double p1 = 0; // one absence without pay in the month
    double p3 = 0; // one lateness in the month
};

// 1 teachers, 3 educational assistants (function 13), 2 the other staff.
int bonusCategory(int nature, int profess);

// The month number (1..12) whose window holds the day, 0 when none does.
int bonusMonth(const QDate &day, int ann1, int ann2);

struct BonusAbsence
{
    QDate debut;
    QString dicision;
    QString type;
};

struct BonusMonthPoints
{
    double abs = 0;
    double retard = 0;
    double conf = 0;
    double educ = 0;
    double inov = 0;
    bool operator==(const BonusMonthPoints &) const = default;
};
using BonusYear = std::array<BonusMonthPoints, 12>;

// Each absence counts in the month of its start: one without pay adds 1 (however long it
// runs), a sick one makes the month count 10, which takes both the absence and the lateness
// points of that month. The scale's points for two absences or two lateness are not used: a
// second one in a month leaves 0 for that criterion.
BonusYear bonusPoints(const QList<BonusAbsence> &absences, const QList<QDate> &lateness,
                      const BonusScale &scale, int ann1, int ann2);

// A member of the list the computation walks, and what it gives him.
struct BonusMember
{
    qint64 mat = 0;
    int nature = 0;
    int profess = 0;
};
struct BonusResult
{
    BonusMember member;
    BonusYear points;
    // Whether he has a stored row whose months hold other figures (hand corrections, or
    // absences entered since).
    bool differs = false;
};

// Reads the scales, absences and lateness of the members from the school database.
QList<BonusResult> computeBonus(db::Database &school, const QList<BonusMember> &members,
                                int ann1, int ann2);
// Writes every member's twelve months into his `allocs` row (the first one, by `Sem`), adding
// the row when he has none, all in one transaction.
void storeBonus(db::Database &school, const QList<BonusResult> &results);
// Computes and stores in one write transaction, so that no absence or lateness another
// workstation stores meanwhile is left out of the figures stored.
void computeAndStoreBonus(db::Database &school, const QList<BonusMember> &members, int ann1,
                          int ann2);

// The stored field names of criterion k (0 absences .. 4 initiative) for month m (1..12).
QString bonusField(int criterion, int month);

} // namespace staff
