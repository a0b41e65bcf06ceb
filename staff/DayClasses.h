#pragma once

#include <QString>

#include <array>

class QCheckBox;
class QDate;
class QWidget;

namespace db {
class Dataset;
class Table;
} // namespace db

namespace staff {

// The class a teacher teaches at each of the day's eight hours, from his timetable view
// (fields J, H and the class label Class), empty where he teaches nothing. The view's filter
// is "J=" day while it is read and cleared afterwards; a database error is thrown (the filter
// cleared first).
std::array<QString, 8> dayClasses(db::Table &view, int day);

// The hours of a member's absence or lateness being edited (row: C1..C8, H1..H8), for a
// teacher (member's Nature 1) only: false for anyone else, and nothing done. On one day (day
// valid) C1..C8 take the classes he teaches then, from his timetable view, and only those
// hours' boxes stay selectable, in both programs; over several days or none, every box is
// selectable and every label "X". A timetable error is said over parent, and the labels and
// boxes stay as they were.
bool offerTeacherHours(db::Dataset *member, db::Dataset &row,
                       const std::array<QCheckBox *, 8> &boxes, db::Table *timetable,
                       const QDate &day, QWidget *parent);

// "تعذر قراءة جدول التوقيت : " and the reason.
QString timetableErrorMessage(const QString &reason);

} // namespace staff
