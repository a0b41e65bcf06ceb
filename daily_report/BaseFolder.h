#pragma once

#include <QString>

// Where the daily report finds the school: the one line of PATCH.TXT in the working folder,
// the base folder whose Data folder holds the school database.
namespace daily_report {

struct BaseFolder
{
    // As written in PATCH.TXT, trimmed.
    QString base;
    // The data folder on this machine (base + "\Data" through the path resolver).
    QString dataFolder;
    // Why the school cannot be opened, in Arabic; empty when it can.
    QString error;
};

// Reads PATCH.TXT of the working folder; a folder without one gets it first, holding the
// working folder's path alone (no line break). Blanks, line breaks and a byte-order mark around
// the folder are dropped; an empty file, several lines, or a folder without the school's
// database give an error.
BaseFolder readBaseFolder(const QString &workingFolder);

} // namespace daily_report
