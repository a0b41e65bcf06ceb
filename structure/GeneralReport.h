#pragma once

#include "platform/report/Page.h"

#include <QList>

// The documents of the general report on the running of the school, each printed on A4 or
// on A3 (a3). The hub calls them with the data module in the state they expect.
namespace genreport {

// Item 0: the service sheet of the subjects the subject list shows.
void printServiceSheet(bool a3);
// Item 1: the administrative staff list.
void printStaffList(bool a3);
// Item 2: the pupils present by class (the A4 front recounts the head counts first), and
// the window of the pupils' movement in early November, which prints the back.
void printPupilsPresent(bool a3);
void showPupilsMovement(bool a3);
// Item 3: the living-languages window, which prints the document.
void showLanguages(bool a3);
// Item 4: the application of the official timetables.
void printOfficialTimetables(bool a3);
// Item 5: the pedagogical distribution (one paper).
void printDistribution();
// Items 6 to 9: the timetable cards of the teachers, classes, ordinary and specialised rooms.
void printCards(int item);
// Item 11: the rooms table (one paper).
void printRooms();

// Every document's front on one paper, one after the other, laid out (the general back page
// first); nothing is previewed.
QList<report::Page> wholeReport(bool a3);

// The command of the main menu: the hub, with the text of Query200 put back afterwards.
void RGF04Click();

} // namespace genreport
