#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Whole data folders: the year folders, the safety copies, what the backups archive and the
// return of a saved year all copy a folder file by file. A database file is never copied as a
// file: its copy is taken through SQLite's backup interface, so that it is consistent even while
// this or another workstation writes to it, and it is written into its target in one transaction,
// so that a copy stopped half-way (a kill, a full disk) leaves the target as it was.
namespace db {

// True when the file is an SQLite database (its header says so).
bool isDatabaseFile(const QString &path);

// Copies every file of the folder from (not its sub-folders) into the folder to, created when
// missing, under the same names, replacing files already there; files of to that from lacks
// stay. Database files are copied as above; SQLite's journal files are left out; other files
// are written under a temporary name and renamed over their target. Windows-style folders go
// through the path resolver. The first failure throws db::Error; the files copied before it
// stay copied, each of them whole. Returns the names copied.
QStringList copyDataFolder(const QString &from, const QString &to);

// The result of SQLite's integrity check of a database file ("ok" when sound).
QString integrityCheck(const QString &databaseFile);

// How a message names a file or folder. Defaults to the local path, isolated left to right; the
// program start installs platform/sys's, which shows it as the user writes it ("C:\\AutoSave").
void setPathShower(std::function<QString(const QString &)> shower);
QString shownPath(const QString &localPath);

class Database;
// SQLite's quick check of a connection's database, stopped at the first fault: empty when
// sound, else what is damaged. A database another connection holds throws db::Error (busy).
QString quickCheck(Database &database);

} // namespace db
