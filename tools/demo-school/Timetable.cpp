/*
 * Writes who teaches what to which class, then builds a weekly timetable and writes it out. The
 * lessons that writeStructure gave the classes are placed one hour at a time, greedily, in the
 * cheapest slot free for both class and teacher, with a single repair move when there is none.
 * Occupancy is held in boolean lists for classes, teachers and shared rooms, all indexed by
 * position in the same week list. Timetable rows go to the database after the last hour is placed,
 * since a repair may still shift an earlier one.
 */
#include "tools/demo-school/Generator.h"

#include <QHash>

#include <algorithm>

namespace demoschool::detail {

namespace {

// Sunday to Thursday, eight hours a day, Tuesday afternoon free.
QList<Slot> weekSlots()
{
    // Four days of 8 hours and one of 4 make 36 slots, against the 29 or 31 weekly hours of a
    // class.
    QList<Slot> week;
    for (int day = 2; day <= 6; ++day) {
        for (int hour = 1; hour <= 8; ++hour) {
            if (day != 4 || hour <= 4)
                week << Slot{day, hour};
        }
    }
    return week;
}

} // namespace

void writeTimetable(School &school)
{
    Writer &w = school.writer;
    Random &r = school.random;

    // Assignments.
    int n = 0;
    for (const SchoolClass &c : school.classes) {
        for (const Lesson &l : c.lessons) {
            // Order is the number writeStructure read from the database, so that step must come
            // first. N runs on across classes: at size 1, 32 classes with 13 lessons and 8 with 14
            // make 528.
            w.add(QStringLiteral("Affect"), {{"NumProf", l.teacher},
                                             {"Niv", c.niv},
                                             {"NumClass", c.num},
                                             {"NumMat", l.subject},
                                             {"Order", school.subject(l.subject).order},
                                             {"Groupe", 0},
                                             {"N", ++n},
                                             {"Class", c.label},
                                             {"Nombre", pupilsPerClass},
                                             {"Heures", double(l.hours)}});
        }
    }
    school.summary.assignments = n;

    // The week, placed lesson hour by lesson hour, the busiest teachers first and one hour of
    // each lesson in turn: a free hour of the class, its teacher and its room, preferring days
    // without that subject, lighter days and mornings. When the class and the teacher have no
    // free hour in common, another class's lesson of that teacher moves to make one.
    const QList<Slot> week = weekSlots();
    const int slotCount = int(week.size());
    QHash<int, QList<bool>> teacherBusy;
    QHash<QString, QList<bool>> roomBusy;
    std::vector<QList<bool>> classBusy(school.classes.size(), QList<bool>(slotCount, false));
    const QStringList labs = {QStringLiteral("مخبر 1"), QStringLiteral("مخبر 2")};
    const QString computers = QStringLiteral("قاعة الإعلام");
    QHash<int, int> load;
    // Each teacher gets a full-length list up front, because the code below indexes it by slot
    // without checking its size.
    for (const Teacher &t : school.teachers) {
        load.insert(t.mat, t.hours);
        teacherBusy.insert(t.mat, QList<bool>(slotCount, false));
    }
    struct Unit
    {
        int classIndex;
        Lesson lesson;
    };
    QList<Unit> units;
    for (size_t ci = 0; ci < school.classes.size(); ++ci) {
        for (const Lesson &l : school.classes[ci].lessons)
            units << Unit{int(ci), l};
    }
    // Teachers with many hours have the fewest slots to spare, so they choose while the week is
    // still open. The stable sort keeps equal units in class order.
    std::stable_sort(units.begin(), units.end(), [&load](const Unit &a, const Unit &b) {
        if (load.value(a.lesson.teacher) != load.value(b.lesson.teacher))
            return load.value(a.lesson.teacher) > load.value(b.lesson.teacher);
        return a.lesson.hours > b.lesson.hours;
    });

    // Returns how many hours the class already has that day and, through sameSubject, how many of
    // those are in the given subject.
    auto dayLoad = [](const SchoolClass &c, int day, int subject, int *sameSubject) {
        int n = 0;
        *sameSubject = 0;
        for (const Placed &p : c.timetable) {
            if (p.slot.day == day) {
                ++n;
                *sameSubject += p.subject == subject;
            }
        }
        return n;
    };
    // Expects a slot already found free for the class and the teacher; it marks both busy without
    // checking again.
    auto place = [&](int ci, const Lesson &l, int s) {
        SchoolClass &c = school.classes[size_t(ci)];
        QString room = c.room;
        auto takeRoom = [&](const QString &name) {
            QList<bool> &busy = roomBusy[name];
            // The first use of a room name creates an empty list, which is stretched to the whole
            // week here before it is indexed.
            if (busy.isEmpty())
                busy = QList<bool>(slotCount, false);
            if (busy[s])
                return false;
            busy[s] = true;
            room = name;
            return true;
        };
        if (l.subject == 20 || l.subject == 30) {
            // Takes the first free laboratory. When both are busy, room still holds the home room
            // and the lesson goes there; subject 110 falls back the same way.
            for (const QString &lab : labs) {
                if (takeRoom(lab))
                    break;
            }
        } else if (l.subject == 110) {
            takeRoom(computers);
        } else if (l.subject == 100) {
            // Not entered in roomBusy, so several classes can share the sports ground in one hour.
            // Home rooms need no entry either, as each belongs to one class.
            room = QStringLiteral("الملعب");
        }
        classBusy[size_t(ci)][s] = true;
        teacherBusy[l.teacher][s] = true;
        c.timetable << Placed{week[s], l.subject, l.teacher, room};
    };
    auto slotIndex = [&week](const Slot &slot) {
        for (int s = 0; s < week.size(); ++s) {
            if (week[s].day == slot.day && week[s].hour == slot.hour)
                return s;
        }
        return -1;
    };
    // Moves a lesson hour of the teacher out of slot s (in another class, in its home room or
    // on the sports ground) to a free hour; true when done.
    auto freeTeacher = [&](int teacher, int s, int except) {
        for (size_t ci = 0; ci < school.classes.size(); ++ci) {
            if (int(ci) == except)
                continue;
            SchoolClass &other = school.classes[ci];
            for (Placed &p : other.timetable) {
                // Lessons in a laboratory or the computer room stay where they are, because the
                // move below does not update roomBusy.
                if (p.teacher != teacher || slotIndex(p.slot) != s
                    || (p.room != other.room && p.subject != 100))
                    continue;
                for (int to = 0; to < slotCount; ++to) {
                    // Slot s is still marked busy for the teacher, so the target found is a
                    // different slot.
                    if (classBusy[ci][to] || teacherBusy[teacher][to])
                        continue;
                    classBusy[ci][s] = false;
                    teacherBusy[teacher][s] = false;
                    classBusy[ci][to] = true;
                    teacherBusy[teacher][to] = true;
                    p.slot = week[to];
                    return true;
                }
            }
        }
        return false;
    };

    int longest = 0;
    for (const Unit &u : std::as_const(units))
        longest = qMax(longest, u.lesson.hours);
    // Round k places hour k + 1 of the lessons that have one: a 5-hour lesson takes part in rounds
    // 0 to 4, a 1-hour lesson in round 0 alone.
    for (int k = 0; k < longest; ++k) {
        for (const Unit &u : std::as_const(units)) {
            if (u.lesson.hours <= k)
                continue;
            const SchoolClass &c = school.classes[size_t(u.classIndex)];
            const QList<bool> &busy = classBusy[size_t(u.classIndex)];
            int best = -1;
            double bestScore = 0;
            for (int s = 0; s < slotCount; ++s) {
                if (busy[s] || teacherBusy[u.lesson.teacher][s])
                    continue;
                int same = 0;
                const int n = dayLoad(c, week[s].day, u.lesson.subject, &same);
                // The lowest score wins. One hour of the same subject weighs more than all the
                // other fixed terms together, which reach 4 * 7 + 3 + 4 = 35 at most. On an empty
                // day, hour 1 costs 0.5 and hour 5 costs 3 + 2.5 = 5.5, before the random draw
                // that varies the choice.
                const double score = 50.0 * same + 4.0 * n + (week[s].hour > 4 ? 3.0 : 0.0)
                                     + 0.5 * week[s].hour + r.uniform();
                if (best < 0 || score < bestScore) {
                    best = s;
                    bestScore = score;
                }
            }
            // Runs when the search above found nothing, so in any slot the class has free the
            // teacher is busy. The first slot that can be vacated is taken, without scoring.
            for (int s = 0; best < 0 && s < slotCount; ++s) {
                if (!busy[s] && freeTeacher(u.lesson.teacher, s, u.classIndex))
                    best = s;
            }
            // The hour is dropped and counted; the assignment row written earlier keeps the full
            // hours.
            if (best < 0)
                ++school.summary.missedSlots;
            else
                place(u.classIndex, u.lesson, best);
        }
    }
    for (SchoolClass &c : school.classes) {
        for (const Placed &p : std::as_const(c.timetable)) {
            w.add(QStringLiteral("XTmp"), {{"Niv", c.niv},
                                           {"Numclass", c.num},
                                           {"GROUPE", 0},
                                           {"Num", p.slot.number()},
                                           {"ProfMat", p.teacher},
                                           {"NumMat", p.subject},
                                           {"NumSall", p.room},
                                           {"J", p.slot.day},
                                           {"H", p.slot.hour},
                                           {"G", 0},
                                           {"Tp", 0}});
            ++school.summary.lessonSlots;
        }
    }
}

} // namespace demoschool::detail
