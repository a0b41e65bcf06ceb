/*
 * Counts the school time lost to absences in one month and stores the results in the school
 * database. Calendar::read loads the holidays and lesson slots into memory, and the day-by-day
 * counters then walk a Month against them. buildMonthTable uses these counters to rebuild AbsMois,
 * while computeRates sums staff days and pupil hours into one AbsTaux row. Both also write
 * Classes.TOTAL, so that column holds the month of whichever ran last. Each commits its
 * transaction only at the very end, so an exception on the way commits nothing.
 */
#include "pupils/MonthlyAbsences.h"

#include "data/Timetable.h"
#include "data/schema/Schema.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <algorithm>

namespace pupils::monthly {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Level 7, class 3 gives 7003. Keys stay distinct only while class numbers lie between 0 and 999:
// class 1003 of level 6 would give 7003 too.
int classKey(int niv, int numClass)
{
    return niv * 1000 + numClass;
}

// An invalid QDate sorts before every valid one, so the counters that clip a span test both of its
// ends first.
QDate later(const QDate &a, const QDate &b)
{
    return a < b ? b : a;
}

QDate earlier(const QDate &a, const QDate &b)
{
    return a < b ? a : b;
}

} // namespace

// The position carries the meaning: month m stands at index m - 1, so September is entry 8.
QStringList monthNames()
{
    return {s("جانفي"), s("فيفري"), s("مارس"), s("أفريل"), s("ماي"), s("جوان"),
            s("جويليا"), s("أوت"), s("سبتمبر"), s("أكتوبر"), s("نوفمبر"), s("ديسمبر")};
}

Month schoolMonth(int m, int ann1, int ann2)
{
    // December is handled apart because month 13 would make an invalid QDate. With years 2023 and
    // 2024 it runs from 1 December 2023 up to, not including, 1 January 2024.
    if (m == 12)
        return {QDate(ann1, 12, 1), QDate(ann2, 1, 1)};
    const int year = m < 9 ? ann2 : ann1;
    return {QDate(year, m, 1), QDate(year, m + 1, 1)};
}

// Only the first day moves. A start on 10 September leaves the 10th to the 30th, and a start after
// the month's end leaves a span that the day loops never enter.
Month rateMonth(int m, int ann1, int ann2, const QDate &schoolStart)
{
    Month month = schoolMonth(m, ann1, ann2);
    if (m == 9 && schoolStart.isValid())
        month.first = schoolStart;
    return month;
}

Calendar Calendar::read(db::Database &school)
{
    Calendar calendar;
    db::Query holidays(&school);
    holidays.setSql(s("select Du, Au from Conges"));
    holidays.open();
    for (holidays.first(); !holidays.eof(); holidays.next())
        calendar.addHoliday(holidays.field(s("Du")).asDate(), holidays.field(s("Au")).asDate());
    // A slot without a subject is no lesson, as one whose code is above 1000.
    db::Query timetable(&school);
    timetable.setSql(s("select Niv, Numclass, J, H from XTmp where NumMat<=1000"));
    timetable.open();
    for (timetable.first(); !timetable.eof(); timetable.next()) {
        // The counters look slots up by what data::timetableDay returns, so J has to use that same
        // day numbering.
        calendar.addSlot(int(timetable.field(s("Niv")).asInteger()),
                         int(timetable.field(s("Numclass")).asInteger()),
                         int(timetable.field(s("J")).asInteger()),
                         int(timetable.field(s("H")).asInteger()));
    }
    return calendar;
}

// A period lacking either date is dropped. With an invalid start, isHoliday would take every day
// up to the end date for a holiday.
void Calendar::addHoliday(const QDate &from, const QDate &to)
{
    if (from.isValid() && to.isValid())
        m_holidays.append({from, to});
}

// The class and day entries are created on first use, and the set absorbs a slot listed twice, so
// a doubled timetable row still counts as one hour.
void Calendar::addSlot(int niv, int numClass, int day, int hour)
{
    m_slots[classKey(niv, numClass)][day].insert(hour);
}

bool Calendar::isHoliday(const QDate &date) const
{
    // Answered before the periods are searched, so a Friday inside a holiday still gives false.
    // Callers that must leave Fridays out test for them themselves, as staffDays does.
    if (date.dayOfWeek() == Qt::Friday)
        return false;
    return std::any_of(m_holidays.begin(), m_holidays.end(),
                       [&](const Period &p) { return p.from <= date && date <= p.to; });
}

// An unknown class or day is simply no lesson; constFind answers that without adding an entry or
// copying the inner hash.
bool Calendar::hasLesson(int niv, int numClass, int day, int hour) const
{
    const auto c = m_slots.constFind(classKey(niv, numClass));
    if (c == m_slots.constEnd())
        return false;
    const auto d = c->constFind(day);
    return d != c->constEnd() && d->contains(hour);
}

// Any hour counts here, whereas lessons stops at lastHour. A day whose only slot is hour 9 is a
// lesson day, yet has no lessons up to hour 8.
bool Calendar::hasLessonDay(int niv, int numClass, int day) const
{
    const auto c = m_slots.constFind(classKey(niv, numClass));
    if (c == m_slots.constEnd())
        return false;
    const auto d = c->constFind(day);
    return d != c->constEnd() && !d->isEmpty();
}

// With lessons at hours 1, 2 and 5, lastHour 7 gives 3 and lastHour 4 gives 2.
int Calendar::lessons(int niv, int numClass, int day, int lastHour) const
{
    int count = 0;
    for (int hour = 1; hour <= lastHour; ++hour)
        count += hasLesson(niv, numClass, day, hour) ? 1 : 0;
    return count;
}

// Walks the dates one by one because the number of each weekday varies with the month. Five
// lessons on Sundays alone, in a month with four Sundays of which one is a holiday, give 15.
int Calendar::hoursDue(int niv, int numClass, const Month &month) const
{
    int hours = 0;
    for (QDate d = month.first; d < month.end; d = d.addDays(1)) {
        if (!isHoliday(d))
            hours += lessons(niv, numClass, data::timetableDay(d), 7);
    }
    return hours;
}

// An absence from 28 October to 3 November, seen for November, is clipped to the 1st to the 3rd.
// One wholly outside the month ends before it starts once clipped, so both counts stay 0.
Lost lostInMonth(const Calendar &calendar, int niv, int numClass, const QDate &start,
                 const QDate &end, const Month &month)
{
    Lost lost;
    if (!start.isValid() || !end.isValid())
        return lost;
    const QDate to = earlier(end, month.last());
    for (QDate d = later(start, month.first); d <= to; d = d.addDays(1)) {
        if (calendar.isHoliday(d))
            continue;
        const int day = data::timetableDay(d);
        if (calendar.hasLessonDay(niv, numClass, day))
            ++lost.days;
        // Hour 8 counts here, while hoursDue and pupilHours stop at 7; changing one bound does not
        // carry over to the others.
        lost.hours += calendar.lessons(niv, numClass, day, 8);
    }
    return lost;
}

int buildMonthTable(db::Database &school, int m, int ann1, int ann2, const QDate &today,
                    const std::function<void(int, int)> &progress)
{
    const Month month = schoolMonth(m, ann1, ann2);
    const Calendar calendar = Calendar::read(school);

    db::Query absences(&school);
    // The inner join leaves out absences whose pupil is not in Eleves, and the sort fixes the
    // order in which rows are inserted.
    absences.setSql(
        s("select e.Mat, e.Niv, e.NumClass, e.Nom, e.Prenom, a.NumAbs, a.DateAbs, a.DateFin"
          " from Eleves e join Abs a on a.Mat = e.Mat"
          " order by e.Niv, e.NumClass, e.Nom collate ARABIC, e.Prenom collate ARABIC"));
    absences.open();
    const int total = absences.recordCount();

    db::Transaction transaction(school);
    // Dropping the table clears the rows of the month built before. It must stay after the
    // transaction opens, or a later failure could not bring them back.
    school.deleteTable(s("AbsMois"));
    school.createTable(*schema::table(s("AbsMois")));
    const QString insert = s(
        "insert into AbsMois (Mat, Niv, NumClass, DateAbs, Nom, PreNom, DateFin, Jours, Dure,"
        " Avis) values (:mat, :niv, :numclass, :dateabs, :nom, :prenom, :datefin, :jours,"
        " :dure, :avis)");
    // The notice shown is the latest one of the absence sent before the month ended.
    const QString lastNotice = s("select Avis from Avis where Mat = :mat and Numabs = :numabs"
                                 " and DateAvis < :end order by DateAvis desc, Num desc limit 1");
    int stored = 0;
    int done = 0;
    for (absences.first(); !absences.eof(); absences.next()) {
        const int niv = int(absences.field(s("Niv")).asInteger());
        const int numClass = int(absences.field(s("NumClass")).asInteger());
        const QDate start = absences.field(s("DateAbs")).asDate();
        const db::Field &fin = absences.field(s("DateFin"));
        // An open absence is measured up to today, but its stored DateFin stays null below, so the
        // row still reads as open.
        const QDate end = fin.isNull() ? today : fin.asDate();
        const Lost lost = lostInMonth(calendar, niv, numClass, start, end, month);
        // Lost days alone do not qualify: an absence that meets no lesson in hours 1 to 8 gets no
        // row.
        if (lost.hours > 0) {
            const QVariant mat = absences.field(s("Mat")).value();
            // The end is exclusive: for March, a notice of 31 March counts and one of 1 April does
            // not. Of two notices on one day, the higher Num wins.
            const QVariant notice = school.scalar(
                lastNotice, {{s("mat"), mat},
                             {s("numabs"), absences.field(s("NumAbs")).value()},
                             {s("end"), month.end}});
            school.execSql(insert, {{s("mat"), mat},
                                    {s("niv"), niv},
                                    {s("numclass"), numClass},
                                    {s("dateabs"), start},
                                    {s("nom"), absences.field(s("Nom")).value()},
                                    {s("prenom"), absences.field(s("Prenom")).value()},
                                    {s("datefin"), fin.isNull() ? QVariant() : fin.value()},
                                    {s("jours"), lost.days},
                                    {s("dure"), lost.hours},
                                    {s("avis"), notice}});
            ++stored;
        }
        // Skipped absences are reported too, so done reaches total however few rows are stored.
        // The test is needed because calling an empty std::function throws.
        if (progress)
            progress(++done, total);
    }

    db::Query classes(&school);
    classes.setSql(s("select distinct Niv, Numclass from Classes"));
    classes.open();
    for (classes.first(); !classes.eof(); classes.next()) {
        const QVariant niv = classes.field(s("Niv")).value();
        const QVariant numClass = classes.field(s("Numclass")).value();
        // Classes without absences are updated as well, and a class without lesson slots gets 0.
        school.execSql(s("update Classes set TOTAL = :t where Niv = :niv and Numclass = :c"),
                       {{s("t"), calendar.hoursDue(niv.toInt(), numClass.toInt(), month)},
                        {s("niv"), niv},
                        {s("c"), numClass}});
    }
    transaction.commit();
    return stored;
}

// Any text other than the five listed, an empty one included, falls to Personal. A new kind of
// sick or training leave has to be added here to be counted as such.
StaffLeave leaveOfType(const QString &type)
{
    const QString t = type.trimmed();
    if (t == s("مرضية") || t == s("أمومة"))
        return StaffLeave::Sick;
    if (t == s("تكوين") || t == s("ندوة") || t == s("مهمة"))
        return StaffLeave::Training;
    return StaffLeave::Personal;
}

// percent(30, 120) gives 25. The -1 cannot come from two counts that are not negative, so it stays
// distinct from a true rate of 0.
double percent(double part, double whole)
{
    return whole > 0 ? part / whole * 100 : -1;
}

int workingDays(const Calendar &calendar, const Month &month)
{
    int days = 0;
    for (QDate d = month.first; d < month.end; d = d.addDays(1)) {
        const int dow = d.dayOfWeek();
        // Qt numbers Monday 1 to Sunday 7, so Sunday needs its own test; the comparison covers
        // Monday to Thursday and leaves out Friday (5) and Saturday (6).
        const bool sundayToThursday = dow == Qt::Sunday || dow <= Qt::Thursday;
        if (sundayToThursday && !calendar.isHoliday(d))
            ++days;
    }
    return days;
}

int staffDays(const Calendar &calendar, const QDate &from, const QDate &to, const Month &month)
{
    int days = 0;
    if (!from.isValid() || !to.isValid())
        return days;
    const QDate last = earlier(to, month.last());
    for (QDate d = later(from, month.first); d <= last; d = d.addDays(1)) {
        // Fridays need their own test because isHoliday gives false for them. Thursday to Sunday
        // without a holiday makes 3 days.
        if (d.dayOfWeek() != Qt::Friday && !calendar.isHoliday(d))
            ++days;
    }
    return days;
}

int pupilHours(const Calendar &calendar, int niv, int numClass, const QDate &start,
               const QDate &end, int tickedHours, const Month &month)
{
    int hours = 0;
    if (!start.isValid() || !end.isValid())
        return hours;
    const QDate first = later(start, month.first);
    const QDate last = earlier(end, month.last());
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        if (calendar.isHoliday(d))
            continue;
        // The ticked hours stand in for the timetable on the first day of the clipped span. Monday
        // to Wednesday with 3 hours ticked, then days of 6 and 5 lessons, gives 14.
        hours += d == first ? tickedHours
                            : calendar.lessons(niv, numClass, data::timetableDay(d), 7);
    }
    return hours;
}

// An existing table is left alone, so the rows of other months survive.
void ensureRatesTable(db::Database &school)
{
    if (!school.tableExists(s("AbsTaux")))
        school.createTable(*schema::table(s("AbsTaux")));
}

namespace {

// Days of the staff of one kind (Nature 1 teachers, 2 administrative staff), by leave.
int staffCount(db::Database &school, int nature, const Calendar &calendar, const Month &month,
               double &sick, double &personal, double &training)
{
    db::Query absences(&school);
    // Keeps the absences that overlap the month: ended on or after its first day and begun before
    // its end. A null Debut or Fin fails the comparison and drops the row.
    absences.setSql(s("select a.Debut, a.Fin, a.Type from personns p join Absences a"
                      " on a.Mat = p.Mat where p.Nature = :nature and a.Fin >= :first"
                      " and a.Debut < :end"));
    absences.setParam(s("nature"), nature);
    absences.setParam(s("first"), month.first);
    absences.setParam(s("end"), month.end);
    absences.open();
    for (absences.first(); !absences.eof(); absences.next()) {
        const int days = staffDays(calendar, absences.field(s("Debut")).asDate(),
                                   absences.field(s("Fin")).asDate(), month);
        // The three counters are added to, never reset, so they must come in at zero, as the fresh
        // Rates in computeRates provides.
        switch (leaveOfType(absences.field(s("Type")).asString())) {
        case StaffLeave::Sick:
            sick += days;
            break;
        case StaffLeave::Training:
            training += days;
            break;
        case StaffLeave::Personal:
            personal += days;
            break;
        }
    }
    // Counted apart from the absences, since staff without any have no joined row.
    return school.scalar(s("select count(*) from personns where Nature = :nature"),
                         {{s("nature"), nature}})
        .toInt();
}

} // namespace

Rates computeRates(db::Database &school, int m, int ann1, int ann2, const QDate &schoolStart)
{
    const Month month = rateMonth(m, ann1, ann2, schoolStart);
    const Calendar calendar = Calendar::read(school);
    Rates r;
    r.mois = m;
    r.T = workingDays(calendar, month);

    db::Transaction transaction(school);
    r.ET = staffCount(school, 1, calendar, month, r.E1, r.E2, r.E3);
    r.PT = staffCount(school, 2, calendar, month, r.P1, r.P2, r.P3);

    db::Query classes(&school);
    // Without coalesce, one missing head count would turn the whole sum into null.
    classes.setSql(s("select Niv, Numclass,"
                     " coalesce(NgI,0)+coalesce(NgDI,0)+coalesce(NgE,0)+coalesce(NfI,0)"
                     "+coalesce(NfDI,0)+coalesce(NfE,0) as Total2 from Classes"));
    classes.open();
    for (classes.first(); !classes.eof(); classes.next()) {
        const int niv = int(classes.field(s("Niv")).asInteger());
        const int numClass = int(classes.field(s("Numclass")).asInteger());
        const int due = calendar.hoursDue(niv, numClass, month);
        const double pupils = classes.field(s("Total2")).asFloat();
        school.execSql(s("update Classes set TOTAL = :t where Niv = :niv and Numclass = :c"),
                       {{s("t"), due}, {s("niv"), niv}, {s("c"), numClass}});
        r.TE += pupils;
        // Each class weighs by its size: 100 hours due and 30 pupils add 3000 pupil-hours.
        r.VT += due * pupils;
    }

    // Closed absences of current pupils that reach into the month.
    db::Query absences(&school);
    absences.setSql(s("select e.Niv, e.NumClass, a.DateAbs, a.DateFin,"
                      " coalesce(a.H1,0)+coalesce(a.H2,0)+coalesce(a.H3,0)+coalesce(a.H4,0)"
                      "+coalesce(a.H5,0)+coalesce(a.H6,0)+coalesce(a.H7,0) as Ticked"
                      " from Eleves e join Abs a on a.Mat = e.Mat"
                      " where a.DateFin >= :first and a.DateAbs < :end"));
    absences.setParam(s("first"), month.first);
    absences.setParam(s("end"), month.end);
    absences.open();
    for (absences.first(); !absences.eof(); absences.next()) {
        r.V1 += pupilHours(calendar, int(absences.field(s("Niv")).asInteger()),
                           int(absences.field(s("NumClass")).asInteger()),
                           absences.field(s("DateAbs")).asDate(),
                           absences.field(s("DateFin")).asDate(),
                           int(absences.field(s("Ticked")).asInteger()), month);
    }

    ensureRatesTable(school);
    // Deleting first lets a second run for the month replace its row. The table has to exist by
    // now, hence the call above.
    school.execSql(s("delete from AbsTaux where Mois = :m"), {{s("m"), m}});
    school.execSql(s("insert into AbsTaux (Mois, T, PT, P1, P2, P3, ET, E1, E2, E3, VT, TE, V1)"
                     " values (:m, :t, :pt, :p1, :p2, :p3, :et, :e1, :e2, :e3, :vt, :te, :v1)"),
                   {{s("m"), m},
                    {s("t"), r.T},
                    {s("pt"), r.PT},
                    {s("p1"), r.P1},
                    {s("p2"), r.P2},
                    {s("p3"), r.P3},
                    {s("et"), r.ET},
                    {s("e1"), r.E1},
                    {s("e2"), r.E2},
                    {s("e3"), r.E3},
                    {s("vt"), r.VT},
                    {s("te"), r.TE},
                    {s("v1"), r.V1}});
    transaction.commit();
    return r;
}

} // namespace pupils::monthly
