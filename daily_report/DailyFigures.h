#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <array>

namespace db {
class Database;
}

// The day's attendance figures of the school, computed from its database for one date: the
// absent pupils, the enrolled, present and absent pupils per level and class (all regimes and
// half-board), the teachers absent or late with the classes their hours take away, and the
// educational assistants absent. Reads only; nothing is written.
namespace daily_report {

// Regime of a half-boarder (Eleves.Sys).
constexpr int HalfBoard = 2;

struct AbsentPupil
{
    QString mat;
    int niv = 0;
    int numClass = 0;
    QString nom;
    QString prenom;
    int sys = 0;
    int numAbs = 0;
    QDate dateAbs;
    QDate dateFin;
    // Length so far ("3 يوم", "4 سا").
    QString dure;
    QString cose;
    // Kind of the last notice dated on the day, empty when none.
    QString avis;
};

struct ClassFigures
{
    int numClass = 0;
    QString label;
    int absent = 0;
    int absentHalfBoard = 0;
};

struct LevelFigures
{
    int niv = 0;
    QString label;
    QList<ClassFigures> classes;
    // On the day: today's pupils less those admitted after it, plus those who left after it.
    int enrolled = 0;
    int enrolledHalfBoard = 0;
    // Every absent pupil of the level, in a listed class or not.
    int absent = 0;
    int absentHalfBoard = 0;
    int present() const { return enrolled - absent; }
    int presentHalfBoard() const { return enrolledHalfBoard - absentHalfBoard; }
};

// Kinds of a teacher line.
inline const QString AbsenceKind = QStringLiteral("A");
inline const QString LatenessKind = QStringLiteral("R");

struct TeacherLine
{
    int mat = 0;
    QString tp; // AbsenceKind or LatenessKind
    QString nom;
    QString prenom;
    // The absence's kind; for a lateness its amount and unit ("10 دق").
    QString type;
    QString dure;
    QString unit;
    QString matiere;
    // The class or activity of hours 1 to 8 that the absence or lateness takes away.
    std::array<QString, 8> classes;
};

struct AssistantAbsence
{
    int mat = 0;
    QString nom;
    QString prenom;
    QDate debut;
    QDate fin;
    QString justif;
    QString dicision;
    QString type;
    int tp = 0;
};

struct StaffFigures
{
    int total = 0;
    // Distinct members absent; a late teacher is present.
    int absent = 0;
    int late = 0;
    int present() const { return total - absent; }
};

struct DailyFigures
{
    QDate date;
    QList<AbsentPupil> absentPupils;
    QList<LevelFigures> levels;
    QList<TeacherLine> teachers;
    QList<AssistantAbsence> assistants;
    StaffFigures teacherCounts;
    StaffFigures assistantCounts;

    // Over every level.
    int enrolled() const;
    int absent() const;
    int present() const { return enrolled() - absent(); }
    int enrolledHalfBoard() const;
    int absentHalfBoard() const;
    int presentHalfBoard() const { return enrolledHalfBoard() - absentHalfBoard(); }
};

// The whole day. A pupil with several absences covering the date counts once, with the one
// that began first; a teacher's absences (or lateness) of the day make one line per kind.
DailyFigures computeDay(db::Database &school, const QDate &date);

// The parts of computeDay.
QList<AbsentPupil> absentPupils(db::Database &school, const QDate &date);
QList<LevelFigures> levelFigures(db::Database &school, const QDate &date,
                                 const QList<AbsentPupil> &absent);
QList<TeacherLine> teacherLines(db::Database &school, const QDate &date);
QList<AssistantAbsence> assistantAbsences(db::Database &school, const QDate &date);

// The SQL of the educational assistants absent on :d, one row per member (the absence that
// began first), for the report's grid and computeDay alike.
QString assistantAbsencesSql();

} // namespace daily_report
