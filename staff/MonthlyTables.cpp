/*
 * Turns a position in the month list into a date range, counts how many days of an absence fall
 * inside a range, and stores the absences that have such days in a work table. Both period
 * functions rest on firstDayOf, whose item numbers are positions in itemNames, so the list and the
 * month arithmetic must change together. The fill reads from the school database and writes to the
 * work database, and the table must already exist there, which recreateAbsenceWorkTable sees to.
 */
#include "staff/MonthlyTables.h"

#include "data/schema/Schema.h"
#include "platform/db/Db.h"

#include <algorithm>

namespace staff {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The month names as the list pads them.
const char *const itemNames[14] = {nullptr,       "جويليا     ", "أوت        ", "سبتمبر    ",
                                   "أكتوبر    ", "نوفمبر    ", "ديسمبر    ", nullptr,
                                   "جانفي     ", "فيفري     ", "مارس       ", "أفريل      ",
                                   "ماي        ", "جوان       "};

// Calendar month and year of a month item.
std::optional<QDate> firstDayOf(int item, int y1, int y2)
{
    // Items 1 to 6 are months 7 to 12: item 3 with y1 = 2023 gives 1 September 2023.
    if (item >= 1 && item <= 6)
        return QDate(y1, item + 6, 1);
    // Items 8 to 13 are months 1 to 6: item 9 gives 1 February of y2. Items 0 and 7 match neither
    // range and end up without a date.
    if (item >= 8 && item <= 13)
        return QDate(y2, item - 7, 1);
    return std::nullopt;
}

} // namespace

QStringList monthlyTableItems(int y1, int y2)
{
    QStringList items;
    for (int k = 0; k < 14; ++k) {
        // A gap still adds an empty string, so that an index in the list stays equal to the item
        // number the period functions expect.
        if (!itemNames[k])
            items << QString();
        else
            items << u(itemNames[k]) + QString::number(k <= 6 ? y1 : y2);
    }
    return items;
}

std::optional<DayRange> absenceTablePeriod(int item, int y1, int y2, const QDate &schoolStart)
{
    if (item == 0)
        return DayRange{schoolStart.isValid() ? schoolStart : QDate(y1, 9, 1), QDate(y2, 6, 30)};
    const auto first = firstDayOf(item, y1, y2);
    if (!first)
        return std::nullopt;
    // Going to the next month's first day and back one gives the right length for each month: 1
    // February 2024 becomes 1 March, then 29 February.
    return DayRange{*first, first->addMonths(1).addDays(-1)};
}

std::optional<DayRange> latenessTablePeriod(int item, int y1, int y2)
{
    const auto first = firstDayOf(item, y1, y2);
    if (!first)
        return std::nullopt;
    return DayRange{*first, first->addMonths(1).addDays(-1)};
}

int daysInPeriod(const QDate &debut, const QDate &fin, const DayRange &period, const QDate &today)
{
    if (!debut.isValid())
        return 0;
    // The absence is cut to the period at both ends. One from 28 January to 3 February, counted in
    // February, runs from the 1st to the 3rd: daysTo gives 2, and the added 1 makes 3 days.
    const QDate from = std::max(debut, period.first);
    // Today limits only an absence without an end; a recorded end date counts even when it lies
    // ahead.
    const QDate to = fin.isValid() ? std::min(fin, period.last) : std::min(period.last, today);
    return from <= to ? int(from.daysTo(to)) + 1 : 0;
}

QString absenceWorkTable()
{
    return u("AbsMois2");
}

void recreateAbsenceWorkTable(db::Database &work)
{
    if (work.tableExists(absenceWorkTable()))
        work.deleteTable(absenceWorkTable());
    // The columns come from the schema's entry for this name, which has to exist since the result
    // is dereferenced unchecked.
    work.createTable(*schema::table(absenceWorkTable()));
}

int fillAbsenceWorkTable(db::Database &work, db::Database &school, int nature,
                         const std::optional<DayRange> &period, const QDate &today,
                         const std::function<void(int, int)> &progress)
{
    struct Absence
    {
        qint64 mat;
        QDate debut;
        QDate fin;
        QString type;
        QString justif;
        QString dicision;
    };
    // The absences are read into memory first, so the total for progress is known and the school
    // query is finished before writing begins.
    QList<Absence> absences;
    {
        db::Query rows(&school, u("select Mat, Debut, Fin, Type, Justif, Dicision from Absences "
                                  "where Nature=:n order by Mat, Nature, Num"));
        rows.setParam(u("n"), nature);
        rows.open();
        for (rows.first(); !rows.eof(); rows.next()) {
            absences.append({rows.field(u("Mat")).asInteger(), rows.field(u("Debut")).asDate(),
                             rows.field(u("Fin")).asDate(), rows.field(u("Type")).asString(),
                             rows.field(u("Justif")).asString(),
                             rows.field(u("Dicision")).asString()});
        }
    }
    int written = 0;
    db::Transaction transaction(work);
    work.execSql(u("delete from AbsMois2"));
    const int total = int(absences.size());
    int done = 0;
    for (const Absence &a : absences) {
        // Without a period each absence counts 0 days, so the table is left empty and 0 is
        // returned.
        const int days = period ? daysInPeriod(a.debut, a.fin, *period, today) : 0;
        if (days > 0) {
            const auto date = [](const QDate &day) {
                return day.isValid() ? QVariant(day.toString(Qt::ISODate)) : QVariant();
            };
            // nl numbers the written rows from 1 without gaps. Debut and Fin keep the absence's
            // full dates, while Dure holds only the days inside the period.
            work.execSql(u("insert into AbsMois2 (Mat, nl, Debut, Fin, Dure, Type, Justif, "
                           "Dicision) values (:mat, :nl, :debut, :fin, :dure, :type, :justif, :dicision)"),
                         {{u("mat"), a.mat}, {u("nl"), written + 1}, {u("debut"), date(a.debut)}, {u("fin"), date(a.fin)},
                          {u("dure"), days}, {u("type"), a.type}, {u("justif"), a.justif},
                          {u("dicision"), a.dicision}});
            ++written;
        }
        // Skipped absences are reported too, so done reaches total. The callback runs while the
        // transaction is still open.
        if (progress)
            progress(++done, total);
    }
    transaction.commit();
    return written;
}

} // namespace staff
