/*
 * Turns long absences into dated, numbered notices. The arithmetic rests on one convention: an
 * absence's length includes its first day, while a notice's offset is added to that day, so a kind
 * falls due at its offset plus one. generate ties the parts together: it loads the holidays and
 * the kinds already recorded, measures each unjustified absence, asks dueKinds which notices it
 * has earned, and inserts the ones still lacking with a date from noticeDate. The stored kind text
 * is also the key by which earlier notices are recognised.
 */
#include "pupils/Notices.h"

#include "platform/db/Db.h"

#include <QHash>
#include <QSet>

namespace pupils::notices {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A kind must be listed here to be recognised by kindOf and, among the stored notices, by
// generate.
constexpr Kind allKinds[] = {Kind::First, Kind::Second, Kind::Formal, Kind::Exclusion};

// Returns the first day on or after date that lies in no period, whatever the order of the list.
// After a move the scan restarts from the first period, because the new day may fall in one
// already passed over: with periods 1 to 5 and 6 to 8, day 3 moves to 6 and then to 9.
QDate outOfHolidays(QDate date, const QList<Holiday> &holidays)
{
    // Each move goes past the end of a period, so the scan ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (const Holiday &h : holidays) {
            if (h.from <= date && date <= h.to) {
                date = h.to.addDays(1);
                moved = true;
                break;
            }
        }
    }
    return date;
}

} // namespace

// These texts are written to Avis and matched again on the next run, so a changed wording would
// leave the stored notices unrecognised and have them recorded anew.
QString kindText(Kind kind)
{
    switch (kind) {
    case Kind::First:
        return u("إشعار أول");
    case Kind::Second:
        return u("إشعار ثاني");
    case Kind::Formal:
        return u("إعذار");
    case Kind::Exclusion:
        return u("إشعار بالطرد النهائي");
    }
    return {};
}

// Added to the first day of absence, which itself counts as day 1: the first notice, at offset 3,
// is dated on day 4, the day dueKinds starts to return it. Each offset must stay one below its
// threshold there.
int offsetDays(Kind kind)
{
    switch (kind) {
    case Kind::First:
        return 3;
    case Kind::Second:
        return 10;
    case Kind::Formal:
        return 17;
    case Kind::Exclusion:
        return 31;
    }
    return 0;
}

// Demands the exact text, and leaves kind untouched when nothing matches.
bool kindOf(const QString &text, Kind &kind)
{
    for (Kind k : allKinds) {
        if (text == kindText(k)) {
            kind = k;
            return true;
        }
    }
    return false;
}

QList<Kind> dueKinds(int days)
{
    // From 25 to 31 days the formal notice stays due: the exclusion comes at 32.
    if (days >= 32)
        return {Kind::First, Kind::Second, Kind::Formal, Kind::Exclusion};
    if (days >= 18)
        return {Kind::First, Kind::Second, Kind::Formal};
    if (days >= 11)
        return {Kind::First, Kind::Second};
    if (days >= 4)
        return {Kind::First};
    return {};
}

int holidayDays(const QDate &start, const QDate &end, const QList<Holiday> &holidays)
{
    int days = 0;
    for (const Holiday &h : holidays) {
        // Clips the period to the absence, both ends included: an absence from 1 to 10 and a
        // holiday from 8 to 15 share 8 to 10, which adds 3.
        const QDate from = std::max(start, h.from);
        const QDate to = std::min(end, h.to);
        if (from.isValid() && to.isValid() && from <= to)
            days += int(from.daysTo(to)) + 1;
    }
    return days;
}

QDate noticeDate(Kind kind, const QDate &start, const QList<Holiday> &holidays)
{
    QDate date = start.addDays(offsetDays(kind));
    if (date.dayOfWeek() == Qt::Friday)
        date = date.addDays(1);
    return outOfHolidays(date, holidays);
}

int nextNumber(db::Database &school)
{
    // On an empty table the maximum is null and reads as 0, so numbering starts at 1.
    return school.scalar(u("select max(Num) from Avis")).toInt() + 1;
}

int generate(db::Database &school, const QDate &today, const QString &schoolYear)
{
    // Opened before the reads, so that the highest number and the kinds present are taken in the
    // same transaction as the inserts that depend on them.
    db::Transaction transaction(school);

    QList<Holiday> holidays;
    {
        db::Query periods(&school, u("select Du, Au from Conges order by rowid"));
        periods.open();
        for (periods.first(); !periods.eof(); periods.next()) {
            const QDate from = periods.field(0).asDate();
            const QDate to = periods.field(1).asDate();
            if (from.isValid() && to.isValid())
                holidays.append({from, to});
        }
    }

    // The kinds each absence has already, by pupil and absence number.
    QHash<QString, QSet<int>> present;
    {
        db::Query sent(&school, u("select Mat, Numabs, Avis from Avis"));
        sent.open();
        for (sent.first(); !sent.eof(); sent.next()) {
            const QString key = sent.field(0).asString() + QLatin1Char('\n')
                                + QString::number(sent.field(1).asInteger());
            const QString text = sent.field(2).asString();
            for (Kind k : allKinds) {
                // A prefix is enough, so a stored text with something added after the kind still
                // counts. No kind's text begins with another's, so a row matches one kind at most.
                if (text.startsWith(kindText(k)))
                    present[key].insert(int(k));
            }
        }
    }

    // The null test is needed because in SQL a null ABS compared with <> is not true, and the row
    // would be dropped.
    db::Query absences(&school, u("select Mat, NumAbs, DateAbs, DateFin from Abs "
                                  "where ABS is null or ABS <> :justified "
                                  "order by Mat, Niv, Annee, NumAbs"));
    absences.setParam(u("justified"), u("مبرر"));
    absences.open();
    int number = nextNumber(school);
    int made = 0;
    const QString insert = u("insert into Avis (Mat, Annee, Numabs, DateAvis, Avis, Num) "
                             "values (:mat, :annee, :numabs, :date, :avis, :num)");
    for (absences.first(); !absences.eof(); absences.next()) {
        const QDate start = absences.field(2).asDate();
        if (!start.isValid())
            continue;
        const QDate end = absences.field(3).asDate();
        // Counts both ends. A start later than the end gives zero or less, for which dueKinds
        // returns nothing.
        int days = int(start.daysTo(end.isValid() ? end : today)) + 1;
        // An ended absence of 20 days with 5 holidays inside counts as 15, which earns the first
        // and second notices but not the formal one.
        if (end.isValid())
            days -= holidayDays(start, end, holidays);
        const QList<Kind> due = dueKinds(days);
        if (due.isEmpty())
            continue;
        const QString mat = absences.field(0).asString();
        const qint64 numAbs = absences.field(1).asInteger();
        const QString key = mat + QLatin1Char('\n') + QString::number(numAbs);
        QSet<int> &has = present[key];
        // An absence first seen late gets its missing kinds together, in escalation order and with
        // consecutive numbers. Their dates are still reckoned from the start of the absence, not
        // from today.
        for (Kind k : due) {
            if (has.contains(int(k)))
                continue;
            school.execSql(insert, {{u("mat"), mat},
                                    {u("annee"), schoolYear},
                                    {u("numabs"), numAbs},
                                    {u("date"), noticeDate(k, start, holidays)},
                                    {u("avis"), kindText(k)},
                                    {u("num"), number++}});
            has.insert(int(k));
            ++made;
        }
    }
    transaction.commit();
    return made;
}

} // namespace pupils::notices
