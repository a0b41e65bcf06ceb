#pragma once

#include <QString>

// A generated school for trying the program and for the benchmarks: always the same school for
// the same options.
namespace demoschool {

struct Options
{
    int year = 2025;          // Societe.Ann1 of the school year
    quint64 seed = 20250921;  // the same seed gives the same school
    int size = 1;             // n times the school: 10n classes a level, 60n teachers
    bool pastYears = true;    // last year's and the year before's folders beside it
};

// What was written.
struct Summary
{
    int levels = 0;
    int classes = 0;
    int pupils = 0;
    int staff = 0;
    int teachers = 0;
    int assignments = 0;
    int lessonSlots = 0;  // timetable rows
    int missedSlots = 0;  // lesson hours the timetable could not place
    int gradeLines = 0;
    int resultsSheets = 0;
    int examMarks = 0;    // certificate-exam marks of level 4
    int absences = 0;     // of pupils
    int staffAbsences = 0;
    int lateness = 0;
    int councils = 0;     // terms whose class councils were prepared
    int admissions = 0;
    int departures = 0;
    int registrations = 0; // next year's first-years
    int leavers = 0;
    int disciplinaryCases = 0;
};

// Makes dataFolder a new school (schema::createEmptySchool) and fills it in one transaction:
// 4 levels of 10 classes, 1,200 pupils, 80 staff (`size` n: 10n classes, 1,200n pupils, 60n
// teachers), subjects and coefficients, assignments, a timetable, marks of three terms with
// results sheets, the certificate exam of level 4, a year of absences and movements, the three
// terms' class councils held, and the two previous years' folders beside dataFolder, each a
// school of its own with the same pupils one and two levels lower. Throws db::Error when
// the folder already holds a school or a write fails; a failed fill leaves the new school
// empty. The councils run afterwards through a data module of their own (one the caller has
// open is set aside meanwhile).
Summary generate(const QString &dataFolder, const Options &options = {});

// One line per figure, for the program's output.
QString describe(const Summary &summary);

} // namespace demoschool
