#pragma once

// Inside the demo-school generator only: its random numbers, its row writer and the school it
// builds in memory before writing it.

#include "tools/demo-school/DemoSchool.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <vector>

namespace db {
class Database;
}

namespace demoschool::detail {

constexpr int pupilsPerClass = 30;

// A small generator of our own (xorshift64*), so that a seed gives the same school whatever the
// standard library.
class Random
{
public:
    explicit Random(quint64 seed);
    quint64 next();
    int range(int low, int high); // low..high, both included
    double uniform();             // [0, 1)
    double normal(double mean, double deviation);
    bool chance(double probability);
    template<typename T, std::size_t N>
    const T &pick(const T (&items)[N]) { return items[range(0, int(N) - 1)]; }

private:
    quint64 m_state;
};

// Appends rows through the dataset layer's connection. Every field name is checked against the
// table's layout, so that a misspelt field fails the generation instead of vanishing.
class Writer
{
public:
    explicit Writer(db::Database &database);
    void add(const QString &table, const QVariantMap &row);
    void update(const QString &table, const QVariantMap &values, const QVariantMap &where = {});
    // One field of the first row matching where.
    QVariant value(const QString &table, const QString &field, const QVariantMap &where);

private:
    db::Database &m_database;
    QHash<QString, QString> m_inserts; // statement text by table and fields
};

// A name in Arabic script and in Latin script.
struct Name
{
    const char *arabic;
    const char *latin;
};

struct Place
{
    const char *commune;
    int province; // Wilayas.Code
};

extern const Name boyNames[];
extern const int boyNameCount;
extern const Name girlNames[];
extern const int girlNameCount;
extern const Name familyNames[];
extern const int familyNameCount;
extern const Place birthPlaces[];
extern const int birthPlaceCount;
extern const char *const districts[];
extern const int districtCount;
extern const char *const fathersJobs[];
extern const int fathersJobCount;
extern const char *const mothersJobs[];
extern const int mothersJobCount;

struct Subject
{
    int code = 0;
    int order = 1;
    std::array<int, 4> hours{};        // weekly hours in levels 1..4
    std::array<int, 4> coefficients{}; // in levels 1..4
    int examCoefficient = 0;           // certificate exam; 0 when not examined
    double bias = 0;                   // how much easier than the pupil's level its marks are
    bool onlySomeClasses = false;      // Tamazight: the classes that chose it
    QList<int> teachers;               // staff codes
};

struct Lesson
{
    int subject = 0; // code
    int teacher = 0; // staff code
    int hours = 0;
};

// A slot of the timetable: day J (2 Sunday .. 6 Thursday) and hour H (1..8).
struct Slot
{
    int day = 0;
    int hour = 0;
    int number() const { return 10 * day + hour; }
};

struct Placed
{
    Slot slot;
    int subject = 0;
    int teacher = 0;
    QString room;
};

struct SchoolClass
{
    int niv = 0;
    int num = 0;
    QString label;   // "1.م.3"
    QString room;    // home room
    int head = 0;    // head teacher
    bool tamazight = false;
    QList<Lesson> lessons;
    QList<Placed> timetable;
    QList<int> pupils; // indexes into School::pupils
};

struct Pupil
{
    QString mat;
    int niv = 0;
    int numClass = 0;
    int classIndex = 0;
    bool girl = false;
    QString nom;
    QString prenom;
    QDate birth;
    bool birthDateKnown = true;
    bool repeater = false;
    bool exempt = false; // from physical education
    bool needy = false;
    int ordre = 0;
    double ability = 10;
    int optional = 0;    // level 4: 80 or 90
    QString nomFr;
    QString prenomFr;
    int entry = 0;       // the year of his first school year here, in his Mat
    int decision = 0;    // the year's decision his marks must reach (0: whatever they give)
};

struct Teacher
{
    int mat = 0;
    int subject = 0;
    QString nom;
    QString prenom;
    bool female = false;
    int hours = 0;
    QStringList classes;
};

struct School
{
    School(db::Database &database, const Options &options);

    Options options;
    Random random;
    Writer writer;
    Summary summary;

    QString yearLabel; // "2026-2025"
    QDate firstDay;    // of lessons
    QDate lastDay;
    QList<QPair<QDate, QDate>> holidays;

    std::vector<Subject> subjects;
    std::vector<Teacher> teachers;
    std::vector<SchoolClass> classes;
    std::vector<Pupil> pupils;

    // A past year's school takes its pupils, level by level, from here instead of drawing
    // them (empty: the pupils are drawn).
    std::array<std::vector<Pupil>, 4> roster;
    // The year the staff's ages are reckoned from: the same people in every year's folder.
    int staffYear = 0;

    Subject &subject(int code);
    bool isSchoolDay(const QDate &day) const;
    // A school day drawn evenly from the year.
    QDate randomSchoolDay();
};

// The steps, in the order generate() runs them.
void writeSettings(School &school);
void writeStaff(School &school);
void writeStructure(School &school);
void writeTimetable(School &school);
void writePupils(School &school);
void writeMarks(School &school);
void writeAbsences(School &school);
// The year's movements: codes and schools they refer to, admissions, departures, next year's
// registrations, last year's leavers and disciplinary cases.
void writeMovements(School &school);
// The staff scales (promotions, administrative marks, bonus and movement criteria), the clerks'
// list and the orientation council's members.
void writeScales(School &school);
// Once the school is written: the three terms' class councils, through the program's own
// preparation (ranks, remarks, distinctions, decisions, orientation), and the receiving
// high schools of the promoted fourth-years.
void holdCouncils(const QString &folder, Summary &summary);
// A whole school year written into the new school of folder, its councils held; the pupils
// come from roster where it has any. pupils, when given, receives the year's pupils.
Summary writeSchool(const QString &folder, const Options &options,
                    const std::array<std::vector<Pupil>, 4> &roster, int staffYear,
                    std::vector<Pupil> *pupils);
// The two previous school years' folders beside the school's ("2024-2025" and "2023-2024" for
// the school year 2025-2026): the same pupils one and two levels lower (a repeater at his
// level of last year), with the leavers of those years made up, their marks and the councils'
// decisions that brought them where they are now. Folders that exist are kept.
void writePastYears(const QString &folder, const Options &options,
                    const std::vector<Pupil> &pupils);

// The short subject names that absence rows keep for each missed hour.
QString shortSubjectName(int code);
// Rounding to two decimals, as the program rounds its averages.
double round2(double value);

} // namespace demoschool::detail
