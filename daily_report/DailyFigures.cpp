// The pupils' side of the day: who is absent, and the head counts per level and class.
#include "daily_report/DailyFigures.h"

#include "daily_report/Labels.h"
#include "platform/db/Db.h"

#include <QHash>
#include <QSet>

namespace daily_report {

namespace {

// Gives the year, month and day padded with zeros, the form the queries compare as text with the
// first ten characters of a stored date. The padding makes text order equal date order: day 09
// sorts before day 10.
QString iso(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// Starts at zero, so a level that a query does not return adds and subtracts nothing in
// levelFigures.
struct LevelCount
{
    int all = 0;
    int halfBoard = 0;
};

// Pupils per level of a SELECT Niv, count, half-board count.
QHash<int, LevelCount> countsByLevel(db::Database &school, const QString &sql, const QDate &date)
{
    db::Query query(&school, sql);
    query.setParam(QStringLiteral("d"), iso(date));
    query.open();
    QHash<int, LevelCount> counts;
    for (query.first(); !query.eof(); query.next()) {
        LevelCount &count = counts[int(query.field(0).asInteger())];
        count.all += int(query.field(1).asInteger());
        count.halfBoard += int(query.field(2).asInteger());
    }
    return counts;
}

} // namespace

// Summed from levels at each call and not stored, so the total follows a change to the list. The
// three sums below work the same way.
int DailyFigures::enrolled() const
{
    int sum = 0;
    for (const LevelFigures &level : levels)
        sum += level.enrolled;
    return sum;
}

// Can be lower than the length of absentPupils: levels holds one entry per row of Divs, so an
// absent pupil whose level has no such row is listed but not counted here.
int DailyFigures::absent() const
{
    int sum = 0;
    for (const LevelFigures &level : levels)
        sum += level.absent;
    return sum;
}

int DailyFigures::enrolledHalfBoard() const
{
    int sum = 0;
    for (const LevelFigures &level : levels)
        sum += level.enrolledHalfBoard;
    return sum;
}

int DailyFigures::absentHalfBoard() const
{
    int sum = 0;
    for (const LevelFigures &level : levels)
        sum += level.absentHalfBoard;
    return sum;
}

QList<AbsentPupil> absentPupils(db::Database &school, const QDate &date)
{
    // The kind of the last notice of each pupil dated on the day.
    QHash<QString, QString> notices;
    {
        // The rows of a pupil come oldest first and insert overwrites, so the last notice of the
        // day remains. Num and rowid settle the order of notices with the same DateAvis.
        db::Query query(&school, QStringLiteral(
            "SELECT Mat, Avis FROM Avis WHERE substr(DateAvis, 1, 10) = :d"
            " ORDER BY Mat, DateAvis, Num, rowid"));
        query.setParam(QStringLiteral("d"), iso(date));
        query.open();
        for (query.first(); !query.eof(); query.next())
            notices.insert(query.field(0).asString(), query.field(1).asString());
    }

    // Absences covering the day, an open one (no end) included; a pupil's rows are together and
    // the one that began first leads.
    db::Query query(&school, QStringLiteral(
        "SELECT a.Mat, e.Niv, e.NumClass, e.Nom, e.Prenom, e.Sys, a.NumAbs, a.DateAbs,"
        " a.DateFin, a.Cose, a.H1, a.H2, a.H3, a.H4, a.H5, a.H6, a.H7, a.H8"
        " FROM Abs a JOIN Eleves e ON e.Mat = a.Mat"
        " WHERE a.DateAbs IS NOT NULL AND substr(a.DateAbs, 1, 10) <= :d"
        " AND (a.DateFin IS NULL OR substr(a.DateFin, 1, 10) >= :d)"
        " ORDER BY e.Niv, e.NumClass, e.Nom, e.Prenom, a.Mat, a.DateAbs, a.NumAbs"));
    query.setParam(QStringLiteral("d"), iso(date));
    query.open();
    QList<AbsentPupil> pupils;
    QSet<QString> listed;
    for (query.first(); !query.eof(); query.next()) {
        AbsentPupil pupil;
        pupil.mat = query.field(0).asString();
        // Two absences that both cover the day, begun on the 3rd and on the 5th, give one entry:
        // the row of the 3rd is taken and the other is skipped here. Equal start dates are settled
        // by the lower NumAbs.
        if (listed.contains(pupil.mat))
            continue;
        listed.insert(pupil.mat);
        pupil.niv = int(query.field(1).asInteger());
        pupil.numClass = int(query.field(2).asInteger());
        pupil.nom = query.field(3).asString();
        pupil.prenom = query.field(4).asString();
        pupil.sys = int(query.field(5).asInteger());
        pupil.numAbs = int(query.field(6).asInteger());
        pupil.dateAbs = query.field(7).asDate();
        pupil.dateFin = query.field(8).asDate();
        pupil.cose = query.field(9).asString();
        int hours = 0;
        // H1 to H8 are columns 10 to 17 of the SELECT, counted from 0. A column added before them
        // shifts these indexes.
        for (int k = 0; k < 8; ++k)
            hours += query.field(10 + k).asBoolean() ? 1 : 0;
        pupil.dure = absenceLength(absenceDays(pupil.dateAbs, pupil.dateFin, date), hours);
        pupil.avis = notices.value(pupil.mat);
        pupils.append(pupil);
    }
    return pupils;
}

QList<LevelFigures> levelFigures(db::Database &school, const QDate &date,
                                 const QList<AbsentPupil> &absent)
{
    // The pupils as they stand now, from which the enrolment of the day is worked back. The
    // comparison Sys = 2 yields 1 or 0, so its sum counts the half-boarders.
    const QHash<int, LevelCount> pupils = countsByLevel(
        school,
        QStringLiteral("SELECT Niv, count(*), sum(Sys = 2) FROM Eleves GROUP BY Niv"), date);
    // Admitted after the day: not yet there; left after it: still there.
    const QHash<int, LevelCount> admitted = countsByLevel(
        school,
        QStringLiteral("SELECT Niv, count(*), sum(Sys = 2) FROM Entrees"
                       " WHERE Valid = 1 AND substr(DateEntree, 1, 10) > :d GROUP BY Niv"),
        date);
    // The comparison is strict in both queries, so a move dated on the day itself has already
    // taken effect: a pupil admitted that day is counted and one who left that day is not.
    const QHash<int, LevelCount> left = countsByLevel(
        school,
        QStringLiteral("SELECT Niv, count(*), sum(Sys = 2) FROM Sorties"
                       " WHERE Valid = 1 AND substr(DateSortie, 1, 10) > :d GROUP BY Niv"),
        date);

    // Class numbers grouped by level in one pass, already sorted, so that the loop over Divs needs
    // no query of its own for each level.
    QHash<int, QList<int>> classesOf;
    {
        db::Query query(&school, QStringLiteral(
            "SELECT DISTINCT Niv, Numclass FROM Classes WHERE Numclass > 0"
            " ORDER BY Niv, Numclass"));
        query.open();
        for (query.first(); !query.eof(); query.next())
            classesOf[int(query.field(0).asInteger())].append(int(query.field(1).asInteger()));
    }

    QList<LevelFigures> levels;
    db::Query divs(&school, QStringLiteral("SELECT Niv, Label FROM Divs ORDER BY Niv"));
    divs.open();
    for (divs.first(); !divs.eof(); divs.next()) {
        LevelFigures level;
        level.niv = int(divs.field(0).asInteger());
        level.label = divs.field(1).asString();
        // With 120 pupils now, 3 admitted after the day and 2 who left after it, the day had 120 -
        // 3 + 2 = 119. The same sum is made for the half-boarders.
        level.enrolled = pupils.value(level.niv).all - admitted.value(level.niv).all
                         + left.value(level.niv).all;
        level.enrolledHalfBoard = pupils.value(level.niv).halfBoard
                                  - admitted.value(level.niv).halfBoard
                                  + left.value(level.niv).halfBoard;
        for (int numClass : classesOf.value(level.niv)) {
            ClassFigures figures;
            figures.numClass = numClass;
            figures.label = classLabel(level.niv, numClass);
            level.classes.append(figures);
        }
        for (const AbsentPupil &pupil : absent) {
            if (pupil.niv != level.niv)
                continue;
            const bool halfBoard = pupil.sys == HalfBoard;
            // Counted before the class is looked for. A level with 5 absent pupils, one of them in
            // a class that is not listed, shows 5 while its classes add up to 4.
            ++level.absent;
            level.absentHalfBoard += halfBoard ? 1 : 0;
            for (ClassFigures &figures : level.classes) {
                if (figures.numClass == pupil.numClass) {
                    ++figures.absent;
                    figures.absentHalfBoard += halfBoard ? 1 : 0;
                }
            }
        }
        levels.append(level);
    }
    return levels;
}

// The absent pupils are read first because levelFigures counts from that same list instead of
// querying again, which keeps the list and the counts in agreement.
DailyFigures computeDay(db::Database &school, const QDate &date)
{
    DailyFigures day;
    day.date = date;
    day.absentPupils = absentPupils(school, date);
    day.levels = levelFigures(school, date, day.absentPupils);
    day.teachers = teacherLines(school, date);
    day.assistants = assistantAbsences(school, date);

    day.teacherCounts.total = int(
        school.scalar(QStringLiteral("SELECT count(*) FROM personns WHERE Nature = 1")).toInt());
    // Sets of staff numbers, so that several lines of one teacher count once within a kind. A
    // teacher with both an absence line and a lateness line enters both figures, and present()
    // subtracts only the absences.
    QSet<int> absentTeachers;
    QSet<int> lateTeachers;
    for (const TeacherLine &line : day.teachers)
        (line.tp == LatenessKind ? lateTeachers : absentTeachers).insert(line.mat);
    day.teacherCounts.absent = int(absentTeachers.size());
    day.teacherCounts.late = int(lateTeachers.size());

    day.assistantCounts.total = int(school.scalar(QStringLiteral(
        "SELECT count(*) FROM personns WHERE Nature = 2 AND Profess >= 11 AND Profess <= 13"))
                                        .toInt());
    // No set is needed here: the list holds one row per member, so its length is the number of
    // absent assistants.
    day.assistantCounts.absent = int(day.assistants.size());
    return day;
}

} // namespace daily_report
