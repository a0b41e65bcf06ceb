/*
 * Fills the Abs table with invented absences for the pupils of the demo school. For each pupil it
 * draws how many absences to try, then for each a school day, a kind and sometimes further days,
 * and works out the missed hours from the timetable of the pupil's class. The draws share the
 * school's random source, so adding, removing or moving one shifts all that come after it.
 */
#include "tools/demo-school/Generator.h"

#include <QSet>

namespace demoschool::detail {

namespace {

// Timetable day of a date: Saturday 1, Sunday 2 ... Friday 7.
int timetableDay(const QDate &date)
{
    // Saturday is 6 in Qt and becomes 1. The others follow from d % 7 + 2: Sunday 7 gives 0 + 2 =
    // 2, Monday 1 gives 3, Friday 5 gives 7.
    const int d = date.dayOfWeek(); // Monday 1 ... Sunday 7
    return d == 6 ? 1 : d % 7 + 2;
}

// Indexed by timetable hour minus one. Hours 1 to 4 are the morning, 5 to 8 the afternoon.
const char *const hourLabels[] = {"08:00-09:00", "09:00-10:00", "10:00-11:00", "11:00-12:00",
                                  "13:00-14:00", "14:00-15:00", "15:00-16:00", "16:00-17:00"};

} // namespace

void writeAbsences(School &school)
{
    Writer &w = school.writer;
    Random &r = school.random;
    const char *const reasons[] = {"مرضية", "مرضية", "مرضية", "خاصة", "وفاة", "زواج", "ختان"};
    // Runs on across pupils, so each row of the school gets its own number.
    int number = 0;

    for (const Pupil &p : school.pupils) {
        const SchoolClass &c = school.classes[size_t(p.classIndex)];
        // Most pupils miss little; a few miss a lot.
        const double roll = r.uniform();
        // The shares are 40 % none, 25 % one, 15 % two, 10 % three, 7 % four to six and 3 % eight
        // to fifteen. This is an upper limit, as a day drawn twice is skipped below.
        int count = roll < 0.4 ? 0 : roll < 0.65 ? 1 : roll < 0.8 ? 2 : roll < 0.9 ? 3
                  : roll < 0.97 ? r.range(4, 6) : r.range(8, 15);
        QSet<QDate> taken;
        for (int a = 0; a < count; ++a) {
            const QDate day = school.randomSchoolDay();
            if (taken.contains(day))
                continue;
            const double kind = r.uniform();
            // 0 is a whole day (55 %), 1 a morning, 2 an afternoon and 3 single hours (15 % each).
            int tp = kind < 0.55 ? 0 : kind < 0.7 ? 1 : kind < 0.85 ? 2 : 3;
            QDate last = day;
            if (tp == 0) {
                // About three whole-day absences in ten go on for one or two more school days.
                // Days without school are stepped over, and the extension stops at the end of the
                // year or at a day already taken.
                for (int extra = r.chance(0.3) ? r.range(1, 2) : 0; extra > 0; --extra) {
                    QDate next = last.addDays(1);
                    while (next <= school.lastDay && !school.isSchoolDay(next))
                        next = next.addDays(1);
                    if (next > school.lastDay || taken.contains(next))
                        break;
                    last = next;
                }
            }
            // Days without school inside the span are marked as well. Later draws for this pupil
            // cannot start on or extend into a marked day.
            for (QDate d = day; d <= last; d = d.addDays(1))
                taken.insert(d);

            // The hours missed on the first day, with the subjects the class had then.
            QList<int> lessonHours;
            // Nine entries so that hours 1 to 8 index it directly; entry 0 stays unused.
            QString names[9];
            for (const Placed &placed : c.timetable) {
                if (placed.slot.day == timetableDay(day)) {
                    lessonHours << placed.slot.hour;
                    names[placed.slot.hour] = shortSubjectName(placed.subject);
                }
            }
            QList<int> missed;
            for (int h : std::as_const(lessonHours)) {
                if (tp == 0 || (tp == 1 && h <= 4) || (tp == 2 && h >= 5))
                    missed << h;
            }
            if (tp == 3 && !lessonHours.isEmpty()) {
                missed << lessonHours.at(r.range(0, int(lessonHours.size()) - 1));
                // Drawn before the 40 % chance is tested, so it uses up a random number either
                // way. If it equals the first hour, only one is missed.
                const int second = lessonHours.at(r.range(0, int(lessonHours.size()) - 1));
                if (r.chance(0.4) && !missed.contains(second))
                    missed << second;
            }
            // A half day without lessons for the class (Tuesday afternoon) is no absence: the
            // pupil missed the lessons the class had that day.
            if (missed.isEmpty() && tp != 3) {
                // The span was settled earlier, so a half day turned into a whole day here still
                // covers a single date.
                tp = 0;
                missed = lessonHours;
            }
            QString dure;
            if (tp == 0)
                dure = QStringLiteral("يوم كامل");
            else if (tp == 1)
                dure = QStringLiteral("الفترة الصباحية");
            else if (tp == 2)
                dure = QStringLiteral("الفترة المسائية");
            const bool justified = r.chance(0.45);
            QVariantMap row = {{"Mat", p.mat},
                               {"Niv", p.niv},
                               {"Annee", school.yearLabel},
                               {"NumAbs", ++number},
                               {"DateAbs", day},
                               {"DateFin", last},
                               {"ABS", justified ? QStringLiteral("مبرر")
                                                 : QStringLiteral("غير مبرر")},
                               {"Cose", justified ? QString::fromUtf8(r.pick(reasons))
                                                  : QString()},
                               {"TP", tp}};
            // All eight H columns are written, ticked or not, but a C column only for a missed
            // hour. Going by hour also puts the labels in time order: hours drawn as 5 then 2 give
            // 09:00-10:00 before 13:00-14:00.
            for (int h = 1; h <= 8; ++h) {
                const bool ticked = missed.contains(h);
                row.insert(QStringLiteral("H%1").arg(h), ticked);
                if (ticked) {
                    row.insert(QStringLiteral("C%1").arg(h), names[h]);
                    if (tp == 3)
                        dure += ' ' + QString::fromLatin1(hourLabels[h - 1]);
                }
            }
            // Keeps at most 40 characters. Two hour labels with their spaces take 24, so they fit
            // whole.
            row.insert("Dure", dure.left(40));
            w.add(QStringLiteral("Abs"), row);
            ++school.summary.absences;
        }
    }
}

} // namespace demoschool::detail
