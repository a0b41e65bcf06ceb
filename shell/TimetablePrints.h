#pragma once

#include <functional>

// The weekly timetable sheets the print windows show, given by the folder that builds them
// (each previews one page per record of the data module's classes or staff in their current
// filter). Giving them wires the two print commands of the main window.
namespace shell {

void setTimetableSheets(std::function<void()> classSheets, std::function<void()> teacherSheets);
void previewClassSheets();
void previewTeacherSheets();

} // namespace shell
