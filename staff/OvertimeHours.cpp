/*
 * Works out the overtime due to each teacher for the four weeks of a month and stores it in HSup.
 * prepareOvertime reads the school years, the teachers, their timetable hours and their absences
 * into memory, then passes each teacher's share to overtimeWeeks, which does the arithmetic
 * without touching the database. The same period from overtimePeriod selects the absences and
 * places their days in weeks, so both steps agree on the month's limits.
 */
#include "staff/OvertimeHours.h"

#include "data/Timetable.h"
#include "platform/db/Db.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace staff {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

OvertimePeriod overtimePeriod(int month, int ann1, int ann2, const QDate &schoolStart)
{
    // A month outside 1 to 12 is brought to the nearest valid one, so the dates built below are
    // valid.
    const int m = qBound(1, month, 12);
    if (m == 9) {
        const QDate start = schoolStart.isValid() ? schoolStart : QDate(ann1, 9, 1);
        return {start, QDate(ann1, 10, 1)};
    }
    // September has already returned, so this gives ann1 to October, November and December. Month
    // 12 with ann1 = 2023 runs from 1 December 2023 up to 1 January 2024, the end being excluded.
    const int year = m >= 9 ? ann1 : ann2;
    const QDate start(year, m, 1);
    return {start, start.addMonths(1)};
}

std::array<double, 4> overtimeWeeks(double granted, const QList<OvertimeAbsence> &absences,
                                    const std::array<int, 7> &dayHours,
                                    const OvertimePeriod &period)
{
    // The period's end is exclusive, while the day loop below includes its last day.
    const QDate last = period.end.addDays(-1);
    // A set of day numbers keeps overlapping absences from deducting the same day twice.
    QSet<qint64> absent;
    for (const OvertimeAbsence &absence : absences) {
        if (!absence.debut.isValid())
            continue;
        const QDate from = std::max(absence.debut, period.start);
        const QDate to = absence.fin.isValid() ? std::min(absence.fin, last) : last;
        // An absence wholly outside the period gives from later than to, and the loop adds
        // nothing.
        for (QDate day = from; day <= to; day = day.addDays(1))
            absent.insert(day.toJulianDay());
    }
    std::array<int, 4> lost = {};
    for (const qint64 julian : std::as_const(absent)) {
        const QDate day = QDate::fromJulianDay(julian);
        const qint64 offset = period.start.daysTo(day);
        // Weeks are counted from the period's start, not from a fixed weekday. In a 31-day month
        // the last one takes offsets 21 to 30, ten days, so a weekday that falls in it twice can
        // lose its hours twice.
        const int week = offset < 7 ? 0 : offset < 14 ? 1 : offset < 21 ? 2 : 3;
        lost[size_t(week)] += dayHours[size_t(data::timetableDay(day) - 1)];
    }
    std::array<double, 4> weeks = {};
    // With 4 hours granted, an absent day of 3 timetable hours leaves 1, and one of 5 hours leaves
    // 0 instead of -1.
    for (size_t w = 0; w < weeks.size(); ++w)
        weeks[w] = std::max(0.0, granted - lost[w]);
    return weeks;
}

int prepareOvertime(db::Database &school, int month)
{
    const int ann1 = school.scalar(u("select Ann1 from Societe")).toInt();
    const int ann2 = school.scalar(u("select Ann2 from Societe")).toInt();
    // Only the first ten characters, the yyyy-MM-dd part, are parsed. Text that is no date gives
    // an invalid QDate, and overtimePeriod then falls back to 1 September.
    const QDate schoolStart = QDate::fromString(
        school.scalar(u("select DateEntree from Prefers")).toString().left(10), Qt::ISODate);
    const OvertimePeriod period = overtimePeriod(month, ann1, ann2, schoolStart);

    struct Teacher
    {
        qint64 mat;
        double granted;
    };
    QList<Teacher> teachers;
    {
        db::Query rows(&school, u("select Mat, Hplus from personns where Nature=1 and Hplus>0 "
                                  "order by NumMat, Profess, Nature, Mat"));
        rows.open();
        for (rows.first(); !rows.eof(); rows.next())
            teachers.append({rows.field(u("Mat")).asInteger(), rows.field(u("Hplus")).asFloat()});
    }
    // Hours per teacher, with day J at index J - 1. The query's limit of J to 1..7 keeps that
    // index inside the array, and days without a slot stay at 0.
    QHash<qint64, std::array<int, 7>> hours;
    {
        // Every slot of a subject counts one hour: codes above 1000 are not lessons, and a slot
        // without a subject is none either.
        db::Query rows(&school, u("select ProfMat, J, count(*) as N from XTmp "
                                  "where NumMat<=1000 and J between 1 and 7 "
                                  "group by ProfMat, J"));
        rows.open();
        for (rows.first(); !rows.eof(); rows.next()) {
            hours[rows.field(u("ProfMat")).asInteger()][size_t(rows.field(u("J")).asInteger() - 1)] =
                int(rows.field(u("N")).asInteger());
        }
    }
    QHash<qint64, QList<OvertimeAbsence>> absences;
    {
        // This picks the absences that touch the period, including those with no end. An absence
        // from before the month is kept whole here and cut to the period in overtimeWeeks.
        db::Query rows(&school, u("select Mat, Debut, Fin from Absences where Nature=1 and "
                                  "Debut<=:last and (Fin is null or Fin='' or Fin>=:first)"));
        rows.setParam(u("first"), period.start.toString(Qt::ISODate));
        rows.setParam(u("last"), period.end.addDays(-1).toString(Qt::ISODate));
        rows.open();
        for (rows.first(); !rows.eof(); rows.next()) {
            absences[rows.field(u("Mat")).asInteger()].append(
                {rows.field(u("Debut")).asDate(), rows.field(u("Fin")).asDate()});
        }
    }

    db::Transaction transaction(school);
    // A null Hplus does not satisfy the <> test either, so such a teacher's row for the month goes
    // too.
    school.execSql(u("delete from HSup where Mois=:m and not exists (select 1 from personns p "
                     "where p.Mat=HSup.MatProf and p.Hplus<>0)"),
                   {{u("m"), month}});
    for (const Teacher &teacher : teachers) {
        // A teacher with no absences or no timetable slots gets an empty list or an array of zeros
        // from value(), so his granted hours stand unreduced.
        const auto weeks = overtimeWeeks(teacher.granted, absences.value(teacher.mat),
                                         hours.value(teacher.mat), period);
        const QVariantMap params{{u("mat"), teacher.mat}, {u("m"), month},
                                 {u("s1"), weeks[0]}, {u("s2"), weeks[1]},
                                 {u("s3"), weeks[2]}, {u("s4"), weeks[3]}};
        // The update comes first so that the other columns of an existing row survive; a row is
        // inserted only when the update touched none.
        if (school.execSql(u("update HSup set Sm1=:s1, Sm2=:s2, Sm3=:s3, Sm4=:s4 "
                             "where MatProf=:mat and Mois=:m"),
                           params)
            == 0) {
            school.execSql(u("insert into HSup (MatProf, Mois, Sm1, Sm2, Sm3, Sm4) "
                             "values (:mat, :m, :s1, :s2, :s3, :s4)"),
                           params);
        }
    }
    transaction.commit();
    return int(teachers.size());
}

} // namespace staff
