#include "tools/demo-school/DemoSchool.h"
#include "tools/demo-school/Generator.h"

#include "data/schema/Schema.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"

#include <QDir>
#include <QFile>

namespace demoschool {

namespace detail {

School::School(db::Database &database, const Options &o)
    : options(o)
    , random(o.seed)
    , writer(database)
    , staffYear(o.year)
{
    const int y = o.year;
    yearLabel = QStringLiteral("%1-%2").arg(y + 1).arg(y);
    firstDay = QDate(y, 9, 21);
    lastDay = QDate(y + 1, 6, 4);
    // Winter and spring holidays, then the public holidays that fall on school days.
    holidays = {{QDate(y, 12, 18), QDate(y + 1, 1, 4)},
                {QDate(y + 1, 3, 19), QDate(y + 1, 4, 5)},
                {QDate(y, 11, 1), QDate(y, 11, 1)},
                {QDate(y + 1, 1, 12), QDate(y + 1, 1, 12)},
                {QDate(y + 1, 5, 1), QDate(y + 1, 5, 1)}};
}

Subject &School::subject(int code)
{
    for (Subject &s : subjects) {
        if (s.code == code)
            return s;
    }
    throw db::Error(QStringLiteral("Demo school: no subject %1").arg(code));
}

bool School::isSchoolDay(const QDate &day) const
{
    // Lessons run from Sunday to Thursday.
    if (day < firstDay || day > lastDay || day.dayOfWeek() == 5 || day.dayOfWeek() == 6)
        return false;
    for (const auto &[from, to] : holidays) {
        if (day >= from && day <= to)
            return false;
    }
    return true;
}

QDate School::randomSchoolDay()
{
    const int span = int(firstDay.daysTo(lastDay));
    QDate day;
    do {
        day = firstDay.addDays(random.range(0, span));
    } while (!isSchoolDay(day));
    return day;
}

} // namespace detail

namespace detail {

Summary writeSchool(const QString &folder, const Options &options,
                    const std::array<std::vector<Pupil>, 4> &roster, int staffYear,
                    std::vector<Pupil> *pupils)
{
    db::Database database(QStringLiteral("DemoSchool"), folder);
    database.open();
    Summary summary;
    {
        db::Transaction transaction(database);
        School school(database, options);
        school.roster = roster;
        school.staffYear = staffYear;
        writeSettings(school);
        writeStructure(school);
        writeStaff(school);
        writeTimetable(school);
        writePupils(school);
        writeMarks(school);
        writeAbsences(school);
        writeMovements(school);
        writeScales(school);
        transaction.commit();
        summary = school.summary;
        if (pupils)
            *pupils = school.pupils;
    }
    database.close();
    holdCouncils(folder, summary);
    return summary;
}

} // namespace detail

Summary generate(const QString &dataFolder, const Options &options)
{
    schema::createEmptySchool(dataFolder);
    const QString folder = db::Database::resolvePath(dataFolder);
    try {
        std::vector<detail::Pupil> pupils;
        const Summary summary = detail::writeSchool(folder, options, {}, options.year, &pupils);
        if (options.pastYears)
            detail::writePastYears(folder, options, pupils);
        return summary;
    } catch (...) {
        const QString file = QDir(folder).filePath(QStringLiteral("school.db"));
        QFile::remove(file);
        QFile::remove(file + QStringLiteral("-journal"));
        throw;
    }
}

QString describe(const Summary &s)
{
    QStringList lines;
    lines << QStringLiteral("levels: %1").arg(s.levels)
          << QStringLiteral("classes: %1").arg(s.classes)
          << QStringLiteral("pupils: %1").arg(s.pupils)
          << QStringLiteral("staff: %1 (teachers: %2)").arg(s.staff).arg(s.teachers)
          << QStringLiteral("assignments: %1").arg(s.assignments)
          << QStringLiteral("timetable slots: %1 (hours left unplaced: %2)")
                 .arg(s.lessonSlots)
                 .arg(s.missedSlots)
          << QStringLiteral("grade lines: %1").arg(s.gradeLines)
          << QStringLiteral("results sheets: %1").arg(s.resultsSheets)
          << QStringLiteral("certificate-exam marks: %1").arg(s.examMarks)
          << QStringLiteral("pupil absences: %1").arg(s.absences)
          << QStringLiteral("staff absences: %1, lateness: %2")
                 .arg(s.staffAbsences)
                 .arg(s.lateness)
          << QStringLiteral("class councils: %1 terms").arg(s.councils)
          << QStringLiteral("admissions: %1, departures: %2, registrations: %3, leavers: %4")
                 .arg(s.admissions)
                 .arg(s.departures)
                 .arg(s.registrations)
                 .arg(s.leavers)
          << QStringLiteral("disciplinary cases: %1").arg(s.disciplinaryCases);
    return lines.join('\n');
}

} // namespace demoschool
