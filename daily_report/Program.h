#pragma once

#include <QString>

// The daily report program from its start to its end, once registerCommands() has run.
namespace daily_report {

// Makes the report data module, the main window (which opens the school named by PATCH.TXT of
// the working folder), the shared-dialog data module and the registered windows. The reason
// the school cannot be opened, in Arabic, with nothing left made; empty when all is there.
QString start(const QString &workingFolder);

// Posts the daily record being typed, then removes the windows and the data modules (the work
// tables go with the report data module). Never throws.
void closeDown();

// start, the main window maximised, the event loop, closeDown. A school that cannot be opened
// is said in the error box and the program ends with status 1.
//
// With QUENIL_START_PROBE set, "main" is written on the error output once the main window is
// painted, and the window closes: the benchmark's view of the start.
int runQuenil();

} // namespace daily_report
