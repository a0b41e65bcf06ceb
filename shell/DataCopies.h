#pragma once

#include <QString>

// Copies and archives of the data folder: the backups, the year folders, the year end's
// safety copy and archive. Each goes through the data layer's folder copy, so a database is
// copied consistently (SQLite's backup interface), never as a file being written.
namespace shell {

// Brings the zip archive up to date with a consistent copy of the data folder; returns its
// file. Throws what failed.
QString archiveDataFolder(const QString &archive, const QString &dataFolder);

// A school year typed or stored as text, checked before any path is built from it: both four
// digits, the second the first plus one. Empty when sound, else the message to show.
QString schoolYearError(const QString &ann1, const QString &ann2);

// The year folder of the school year (checked first): base folder + "\" + a + "-" + b.
// Throws sys::Error with schoolYearError's message when the years are not a school year.
QString yearFolder(const QString &base, const QString &ann1, const QString &ann2);

} // namespace shell
