#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The weekly timetable as every reader of XTmp sees it: the slot code and the texts of the
// three views (by class, by teacher, by room). Pure code over the values of one XTmp row.
namespace data {

// Hours of the day: 1..8 the ordinary hours, then the three extra hours.
constexpr int HourH09 = 9;
constexpr int HourH10 = 10;
constexpr int HourH11 = 11;

// Day of the timetable of a calendar date: 1 Saturday .. 7 Friday.
int timetableDay(const QDate &date);

// Num of the slot of day 1..7 and hour 1..11 (see the constants above); 0 for an hour out of
// range.
int slotCode(int day, int hour);

enum class TimetableView { Class, Teacher, Room };

// The fields of an XTmp row the texts are made of, with the names the lookups give.
struct SlotRow
{
    int niv = 0;
    int numClass = 0;
    int groupe = 0; // 1 or 2; 0 (or empty) for the whole class
    int g = 0;      // 1: the teacher view shows class123
    QString class123;
    int tp = 0; // kind of activity
    std::optional<int> numMat;
    std::optional<int> gNumMat; // second occupant's subject
    std::optional<int> yNumMat; // third occupant's subject
    QString numSall;
    QString gNumSall;
    QString yNumSall;
    // Teacher names found through the staff lookups (empty when the teacher is unknown).
    QString nomProf;       // first teacher, by which "the teacher exists" is told
    QString nomPrenomProf; // first teacher's full name
    QString aNomProf;      // first teacher's name in a shared slot
    QString gNomProf;
    QString yNomProf;
    QString matiere2; // subject name from the subjects table
};

// Class text: "1.م.3", with ".أ"/".ب" for a group; empty for a slot outside any class.
QString slotClassText(const SlotRow &row, TimetableView view);

struct SlotSubjects
{
    QString mat1;
    QString mat2;
    QString mat3;
};
// Subject names of the class and room views: short, medium or full names by the number of
// occupants of the slot.
SlotSubjects slotSubjects(const SlotRow &row);

// Subject text of a view.
QString slotSubjectText(const SlotRow &row, TimetableView view);
// Teacher text of the class and room views.
QString slotTeacherText(const SlotRow &row, TimetableView view);
// Room text of the class view.
QString slotRoomText(const SlotRow &row);

} // namespace data
