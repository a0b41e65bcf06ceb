#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace db {
class Database;
} // namespace db

// Lesson hours lost by the pupils in one month of the school year, and the monthly absence
// rates of the staff and the pupils, counted from the weekly timetable and the holidays.
namespace pupils::monthly {

// "جانفي" … "ديسمبر": the month list of both windows, January first.
QStringList monthNames();

// A month's counted days: from first up to the day before end.
struct Month
{
    QDate first;
    QDate end;
    QDate last() const { return end.addDays(-1); }
};

// The month m (1 to 12) of the school year ann1-ann2: September to December of ann1, January
// to August of ann2.
Month schoolMonth(int m, int ann1, int ann2);
// The same, but September counts from the school's start date (1 September when it is empty).
Month rateMonth(int m, int ann1, int ann2, const QDate &schoolStart);

// The holidays and the lesson slots of every class: what the counts are made of.
class Calendar
{
public:
    // Conges and the timetable slots of XTmp whose subject code is at most 1000.
    static Calendar read(db::Database &school);

    void addHoliday(const QDate &from, const QDate &to);
    void addSlot(int niv, int numClass, int day, int hour);

    // Not a Friday and within a holiday period.
    bool isHoliday(const QDate &date) const;
    // Whether the class has a lesson at that timetable day (1 Saturday … 7 Friday) and hour.
    bool hasLesson(int niv, int numClass, int day, int hour) const;
    // Whether the class has any lesson that day.
    bool hasLessonDay(int niv, int numClass, int day) const;
    // Lessons of the class that day among hours 1 to lastHour.
    int lessons(int niv, int numClass, int day, int lastHour) const;
    // Lesson hours the class is due in the month: hours 1 to 7 of the days that are not
    // holidays.
    int hoursDue(int niv, int numClass, const Month &month) const;

private:
    struct Period
    {
        QDate from;
        QDate to;
    };
    QList<Period> m_holidays;
    // Per class (niv * 1000 + numClass), per day: the hours with a lesson.
    QHash<int, QHash<int, QSet<int>>> m_slots;
};

struct Lost
{
    int days = 0;
    int hours = 0;
};

// Days and hours one pupil's absence costs him in the month: every lesson of his class on each
// day of start … end (clipped to the month) that is not a holiday, hours 1 to 8.
Lost lostInMonth(const Calendar &calendar, int niv, int numClass, const QDate &start,
                 const QDate &end, const Month &month);

// Rebuilds AbsMois with one row per absence of a current pupil that costs lessons in the month
// (an open absence counts up to today), and writes every class's lesson hours due into
// Classes.TOTAL. All in one transaction: a failure (two absences with one key) throws
// db::Error and leaves AbsMois and Classes as they were. progress(done, total) follows the
// absences. Returns the number of rows stored.
int buildMonthTable(db::Database &school, int m, int ann1, int ann2, const QDate &today,
                    const std::function<void(int, int)> &progress = {});

// The kinds of staff absence as the rates count them.
enum class StaffLeave { Sick, Personal, Training };
StaffLeave leaveOfType(const QString &type);

// One month's AbsTaux row.
struct Rates
{
    int mois = 0;
    double T = 0;  // working days
    double PT = 0; // administrative staff
    double P1 = 0, P2 = 0, P3 = 0;
    double ET = 0; // teachers
    double E1 = 0, E2 = 0, E3 = 0;
    double VT = 0; // pupil-hours due
    double TE = 0; // pupils
    double V1 = 0; // pupil hours lost
};

// A rate in percent, or nothing (a negative value) when the denominator is not above zero.
double percent(double part, double whole);

// Working days: Sunday to Thursday, holidays left out.
int workingDays(const Calendar &calendar, const Month &month);
// Days of a staff absence in the month: holidays and Fridays left out, Saturdays counted.
int staffDays(const Calendar &calendar, const QDate &from, const QDate &to, const Month &month);
// Hours of a closed pupil absence in the month: the hours ticked on its first counted day, the
// class's lessons at hours 1 to 7 on the later ones, holidays left out.
int pupilHours(const Calendar &calendar, int niv, int numClass, const QDate &start,
               const QDate &end, int tickedHours, const Month &month);

// Makes AbsTaux from its layout when the data folder has none.
void ensureRatesTable(db::Database &school);

// Computes month m from the stored head counts, the staff and the absences, writes every
// class's hours due into Classes.TOTAL and stores the month's AbsTaux row (made when missing),
// in one transaction. Returns the row.
Rates computeRates(db::Database &school, int m, int ann1, int ann2, const QDate &schoolStart);

} // namespace pupils::monthly
