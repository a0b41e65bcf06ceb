#pragma once

#include <QString>

#include <array>

namespace db {
class Table;
}

namespace staff {

// The class a teacher teaches at each of the day's eight hours, from his timetable view
// (fields J, H and the class label Class), empty where he teaches nothing. The view's filter
// is "J=" day while it is read and cleared afterwards; a database error is thrown (the filter
// cleared first).
std::array<QString, 8> dayClasses(db::Table &view, int day);

// "تعذر قراءة جدول التوقيت : " and the reason.
QString timetableErrorMessage(const QString &reason);

} // namespace staff
