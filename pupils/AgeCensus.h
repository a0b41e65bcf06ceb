#pragma once

#include <QDate>
#include <QString>

// The age census: every class's pupils counted by sex and age band into the age columns of
// Classes, which the age tables add up.
namespace pupils::census {

// Whole years from birth to today: one less while this year's birthday is still to come.
int age(int birthYear, int birthMonth, int birthDay, const QDate &today);
// The band of an age: 0 up to 10, 1..7 for 11..17, 8 for 18..30; -1 outside every band.
int band(int age);
// The stored column of a band for boys ("Ming", "A11g" .. "A17g", "Maxg") or girls.
QString column(int band, bool boys);

// Recounts every class of the data module's classes3 with the main window's own pupils
// cursor, in one transaction; both cursors are left unlinked and the pupils cursor closed.
void run(const QDate &today);

// The four items of the age census menu.
void registerCommands();

} // namespace pupils::census
