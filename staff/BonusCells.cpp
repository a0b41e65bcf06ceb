/*
 * Maps a cell of the bonus table (row, quarter, column) to the fields of the `allocs` row it
 * shows, and formats their sum. Columns 0 to 2 become a month number from 1 to 12, from which the
 * field name is built; the quarter column has names of its own. bonusCellText relies on
 * bonusCellFields for the names and adds up whatever it returns.
 */
#include "staff/BonusCells.h"

#include "platform/db/Db.h"

namespace staff {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The number is appended as plain digits, so name("M1", 13) gives "M113".
QString name(const char *stem, int n)
{
    return QString::fromLatin1(stem) + QString::number(n);
}

// The data module's month sums: punctuality M11..M16 / M21..M26, training M18..M113 /
// M28..M213, totals T1..T6 / S1..S6.
QString punctualityOfMonth(int m)
{
    return m <= 6 ? name("M1", m) : name("M2", m - 6);
}

QString trainingOfMonth(int m)
{
    // Training follows the seven punctuality fields of each half-year, hence the shift: month 1
    // gives M18, month 6 M113, month 7 M28 and month 12 M213.
    return m <= 6 ? name("M1", m + 7) : name("M2", m + 1);
}

QString totalOfMonth(int m)
{
    return m <= 6 ? name("T", m) : name("S", m - 6);
}

} // namespace

QStringList bonusMonthNames(int quarter)
{
    static const char *const names[4][3] = {{"جانفي", "فيفري", "مارس"},
                                            {"أفريل", "ماي", "جوان"},
                                            {"جويلية", "أوت", "سبتمبر"},
                                            {"أكتوبر", "نوفمبر", "ديسمبر"}};
    // A quarter outside 1 to 4 is taken as the nearest valid one, which keeps the index inside the
    // table.
    const int q = qBound(1, quarter, 4) - 1;
    return {u(names[q][0]), u(names[q][1]), u(names[q][2])};
}

QStringList bonusCellFields(BonusRow row, int quarter, int column)
{
    const int q = qBound(1, quarter, 4);
    if (column < 3) {
        // Quarter 3, column 1 gives 3 * 2 + 1 + 1 = 8, the quarter's second month, August.
        const int m = 3 * (q - 1) + column + 1;
        switch (row) {
        case BonusRow::Absences:
            return {name("Abs", m)};
        case BonusRow::Lateness:
            return {name("Retard", m)};
        case BonusRow::Punctuality:
            return {punctualityOfMonth(m)};
        case BonusRow::Seminars:
            return {name("Conf", m)};
        case BonusRow::Education:
            return {name("Educ", m)};
        case BonusRow::Training:
            return {trainingOfMonth(m)};
        case BonusRow::Initiative:
            return {name("Inov", m)};
        case BonusRow::Total:
            return {totalOfMonth(m)};
        }
        return {};
    }
    switch (row) {
    case BonusRow::Absences:
        return {name("Abs_", q)};
    case BonusRow::Lateness:
        return {name("Retard_", q)};
    case BonusRow::Punctuality:
        // Quarters 1 and 2 have one punctuality field each; for 3 and 4 the caller adds the two
        // returned here.
        if (q <= 2)
            return {q == 1 ? u("M17") : u("M27")};
        return {name("Abs_", q), name("Retard_", q)};
    case BonusRow::Seminars:
        return {name("Conf_", q)};
    case BonusRow::Education:
        return {name("Educ_", q)};
    case BonusRow::Training:
        if (q <= 2)
            return {q == 1 ? u("M114") : u("M214")};
        return {name("Conf_", q), name("Educ_", q)};
    case BonusRow::Initiative:
        return {name("Inov_", q)};
    case BonusRow::Total:
        static const char *const totals[] = {"TR1", "TR2", "S", "T"};
        return {QString::fromLatin1(totals[q - 1])};
    }
    return {};
}

QString bonusCellText(db::Dataset &allocs, BonusRow row, int quarter, int column)
{
    if (!allocs.isActive() || allocs.isEmpty())
        return {};
    double sum = 0;
    // Tells a stored zero, shown as "0.00", from no value at all. With one field null and the
    // other 2.5 the cell shows "2.50".
    bool any = false;
    for (const QString &field : bonusCellFields(row, quarter, column)) {
        const db::Field &f = allocs.field(field);
        if (f.isNull())
            continue;
        sum += f.asFloat();
        any = true;
    }
    return any ? QString::number(sum, 'f', 2) : QString();
}

} // namespace staff
