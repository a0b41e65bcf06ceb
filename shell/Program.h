#pragma once

#include <QString>
#include <QStringList>

class TMain1;

// The program once every folder has registered its commands: the main window, the start
// dialog, the event loop and the close-down. Nothing escapes it: an error of any layer is
// shown, and the program ends.
namespace shell {

// Runs VESKAN; returns the exit status.
int runVeskan();

// The message for a base folder whose DATA cannot be reached (the working folder has none and
// the file server's share gives none): the folders looked in and how to set the server. Empty
// when the data folder is there.
QString missingDataMessage(const TMain1 &main);

// The quit's last saves, before the exit backup: what the user put in rows still in edit is
// stored (a refused value left out, as closing its window leaves it); a row holding only the
// program's defaults is dropped. What cannot be stored is told by closeDown. Never throws.
void saveEditsQuietly();

// Ends the data module after the event loop. Rows still being edited with the user's input
// are stored first, the others dropped; what could not be stored is listed (one line each)
// and shown. Never throws.
QStringList closeDown();

} // namespace shell
