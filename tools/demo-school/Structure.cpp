/*
 * Builds the skeleton of the demo school: subjects, classes, teachers, who teaches which class,
 * head teachers and rooms. The classes come first, because their number sets a subject's weekly
 * hours, the hours set how many teachers it needs, and those teachers are then spread over the
 * classes as lessons. All of it gathers in the shared School object, while the subject and room
 * rows go out through its writer. The subject rows must already be in the database, since they are
 * read and updated here, not inserted.
 */
#include "tools/demo-school/Generator.h"

#include "platform/db/Error.h"

#include <algorithm>
#include <cmath>

namespace demoschool::detail {

namespace {

// Must stay in step with the four hours and four coefficients of a subject, which are indexed by
// level minus one.
constexpr int levels = 4;
constexpr int classesPerLevel = 10; // of a school of size 1
// A minimum for size 1, not a ceiling: when rounding up per subject already needs more teachers,
// none is taken away.
constexpr int teacherCount = 60;
constexpr int serviceHours = 20;

// Weekly hours, coefficients by level, certificate-exam coefficient, how much easier its marks
// run than a pupil's level. Tamazight is taught to the classes that chose it.
std::vector<Subject> subjectPlan()
{
    // The same weekly hours go to all four levels; coefficients may differ, as 2, 2, 2 and 3 for
    // subject 50.
    auto make = [](int code, int hours, std::array<int, 4> coefficients, int exam,
                   double bias) {
        Subject s;
        s.code = code;
        s.hours = {hours, hours, hours, hours};
        s.coefficients = coefficients;
        s.examCoefficient = exam;
        s.bias = bias;
        return s;
    };
    std::vector<Subject> list = {
        make(40, 5, {5, 5, 5, 5}, 5, 0.0),   make(60, 4, {3, 3, 3, 3}, 3, -1.5),
        make(70, 3, {2, 2, 2, 2}, 2, -0.5),  make(120, 2, {2, 2, 2, 2}, 2, 0.5),
        make(10, 4, {4, 4, 4, 4}, 4, -1.0),  make(20, 2, {2, 2, 2, 2}, 2, 0.0),
        make(30, 2, {2, 2, 2, 2}, 2, -0.5),  make(110, 1, {1, 1, 1, 1}, 0, 1.5),
        make(41, 1, {2, 2, 2, 2}, 2, 1.5),   make(51, 1, {1, 1, 1, 1}, 1, 1.0),
        make(50, 2, {2, 2, 2, 3}, 2, 0.0),   make(80, 1, {1, 1, 1, 1}, 0, 2.0),
        make(90, 1, {1, 1, 1, 1}, 0, 2.0),   make(100, 2, {1, 1, 1, 1}, 1, 3.0),
    };
    // Goes by position: entry 3 is subject 120, so reordering the list would move the flag to
    // another subject.
    list[3].onlySomeClasses = true;
    return list;
}

bool takes(const SchoolClass &c, const Subject &s)
{
    return !s.onlySomeClasses || c.tamazight;
}

QString roomName(int n)
{
    // Pads to two digits, 7 giving 07. Home rooms and room rows both get their names here, which
    // keeps them matching.
    return QStringLiteral("ق%1").arg(n, 2, 10, QChar('0'));
}

} // namespace

void writeStructure(School &school)
{
    Writer &w = school.writer;
    Random &r = school.random;
    school.subjects = subjectPlan();

    const int size = std::max(1, school.options.size);
    for (int niv = 1; niv <= levels; ++niv) {
        for (int num = 1; num <= classesPerLevel * size; ++num) {
            SchoolClass c;
            c.niv = niv;
            c.num = num;
            c.label = QString::number(niv) + QStringLiteral(".م.") + QString::number(num);
            c.room = roomName(int(school.classes.size()) + 1);
            // Classes 1 and 2 of each level, so 8 of the 40 classes at size 1.
            c.tamazight = num <= 2;
            school.classes.push_back(c);
        }
    }

    // Teachers per subject: enough for its hours, the rest to the subjects with the most hours
    // per teacher.
    std::vector<int> hoursOf(school.subjects.size(), 0);
    std::vector<int> countOf(school.subjects.size(), 0);
    int total = 0;
    for (size_t s = 0; s < school.subjects.size(); ++s) {
        for (const SchoolClass &c : school.classes) {
            if (takes(c, school.subjects[s]))
                hoursOf[s] += school.subjects[s].hours[size_t(c.niv - 1)];
        }
        // Rounds up, so a subject with hours gets at least one teacher: 16 hours give (16 + 19) /
        // 20 = 1 and 200 give 219 / 20 = 10. The divisions by countOf below rely on it not being
        // zero.
        countOf[s] = (hoursOf[s] + serviceHours - 1) / serviceHours;
        total += countOf[s];
    }
    // At size 1 the rounding gives 59 teachers, so one is added. Subject 40 stands at 200 / 10 =
    // 20 hours per teacher; others tie with it, but the strict comparison keeps the first, which
    // gets an eleventh teacher.
    while (total < teacherCount * size) {
        size_t busiest = 0;
        for (size_t s = 1; s < school.subjects.size(); ++s) {
            if (double(hoursOf[s]) / countOf[s] > double(hoursOf[busiest]) / countOf[busiest])
                busiest = s;
        }
        ++countOf[busiest];
        ++total;
    }

    int mat = 101;
    for (size_t s = 0; s < school.subjects.size(); ++s) {
        Subject &subject = school.subjects[s];
        // Positions rather than pointers, since school.teachers keeps growing and may move its
        // elements.
        std::vector<int> mine;
        for (int k = 0; k < countOf[s]; ++k) {
            Teacher t;
            t.mat = mat++;
            t.subject = subject.code;
            t.female = r.chance(0.6);
            const Name &family = familyNames[r.range(0, familyNameCount - 1)];
            const Name &first = t.female ? girlNames[r.range(0, girlNameCount - 1)]
                                         : boyNames[r.range(0, boyNameCount - 1)];
            t.nom = QString::fromUtf8(family.arabic);
            t.prenom = QString::fromUtf8(first.arabic);
            subject.teachers << t.mat;
            mine.push_back(int(school.teachers.size()));
            school.teachers.push_back(t);
        }
        // Consecutive classes to each teacher, in equal shares.
        std::vector<int> taught;
        for (size_t c = 0; c < school.classes.size(); ++c) {
            if (takes(school.classes[c], subject))
                taught.push_back(int(c));
        }
        for (size_t i = 0; i < taught.size(); ++i) {
            // Scales the place among the classes to a place among the teachers. With 40 classes
            // and 11 teachers, i = 3 gives 33 / 40 = 0 and i = 4 gives 44 / 40 = 1, so the first
            // teacher takes four classes. Shares differ by one class at most.
            Teacher &t = school.teachers[size_t(mine[i * mine.size() / taught.size()])];
            SchoolClass &c = school.classes[size_t(taught[i])];
            const int hours = subject.hours[size_t(c.niv - 1)];
            c.lessons << Lesson{subject.code, t.mat, hours};
            t.hours += hours;
            t.classes << c.label;
        }
    }

    // A head teacher for each class: its Arabic teacher when free, else the next subject's.
    const int preference[] = {40, 10, 60, 70, 50, 20, 30, 41, 51, 110, 120, 80, 90, 100};
    QList<int> heads;
    for (SchoolClass &c : school.classes) {
        for (int code : preference) {
            for (const Lesson &l : c.lessons) {
                // The test on c.head keeps the first match. Teacher 101 gives subject 40 to the
                // first four classes: the first class gets 101 as head, the second moves on to its
                // teacher of subject 10. A class whose teachers all head others already is left
                // without one.
                if (l.subject == code && !heads.contains(l.teacher) && !c.head) {
                    c.head = l.teacher;
                    heads << l.teacher;
                }
            }
        }
    }

    // Subjects: coefficients, hours, certificate exam, coordinator.
    for (Subject &s : school.subjects) {
        const QVariant order = w.value(QStringLiteral("Matieres"), QStringLiteral("Order"),
                                       {{"NumMat", s.code}});
        // Checked before the update below, because an UPDATE that matches no row raises no SQL
        // error. The order number kept here is used again by writeTimetable.
        if (order.isNull())
            throw db::Error(QStringLiteral("Demo school: the new school lacks subject %1")
                                .arg(s.code));
        s.order = order.toInt();
        QVariantMap values = {{"P6", s.code},
                              {"Bef", s.examCoefficient > 0 ? QStringLiteral("نعم")
                                                            : QStringLiteral("لا")},
                              {"CoofBef", s.examCoefficient},
                              {"Hdut", 22.0},
                              {"Poste", int(s.teachers.size())},
                              {"Resp", s.teachers.value(0)},
                              {"Langue", s.code == 40 || s.code == 60 || s.code == 70
                                             || s.code == 120}};
        for (int n = 1; n <= 4; ++n) {
            values.insert(QStringLiteral("A%1").arg(n), double(s.hours[size_t(n - 1)]));
            values.insert(QStringLiteral("Coof%1").arg(n), s.coefficients[size_t(n - 1)]);
        }
        w.update(QStringLiteral("Matieres"), values, {{"NumMat", s.code}});
    }

    // Rooms: one per class, two laboratories, the computer room and the sports ground.
    for (size_t i = 0; i < school.classes.size(); ++i)
        w.add(QStringLiteral("Salles"), {{"Numsall", roomName(int(i) + 1)},
                                         {"Service", QStringLiteral("56 م2")},
                                         {"Capas", 36},
                                         {"Type", QStringLiteral("عادية")}});
    // The names must equal those writeTimetable puts lessons in, or its rows would point at rooms
    // that are not listed.
    const struct
    {
        const char *name;
        const char *kind;
        int places;
    } special[] = {{"مخبر 1", "مخبر", 32},
                   {"مخبر 2", "مخبر", 32},
                   {"قاعة الإعلام", "ورشة", 30},
                   {"الملعب", "تربية بدنية", 80}};
    for (const auto &s : special)
        w.add(QStringLiteral("Salles"), {{"Numsall", QString::fromUtf8(s.name)},
                                         {"Service", QStringLiteral("80 م2")},
                                         {"Capas", s.places},
                                         {"Type", QString::fromUtf8(s.kind)}});
}

} // namespace demoschool::detail
