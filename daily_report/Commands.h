#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What the daily report program builds, registered from one place: the windows made at start
// and the main window's commands. Each window of the folder registers itself from
// registerCommands(); quenil's main() calls it once before the start.
namespace daily_report {

void registerCommands();

// Windows made at start, after the data modules and the main window, in startWindowOrder();
// each maker replaces the window it made before. Unregistered names are skipped.
void registerStartWindow(const QString &name, std::function<void()> make);
void unregisterStartWindow(const QString &name);
bool isStartWindowRegistered(const QString &name);
QStringList startWindowOrder();
void makeStartWindows();
// Deletes them, last made first (each registered remover), before the data modules go.
void registerStartWindowRemover(const QString &name, std::function<void()> remove);
void removeStartWindows();

// The main window's commands by handler name ("SpeedButton8Click"). An unwired one does
// nothing, and its button stays disabled.
void registerCommand(const QString &handler, std::function<void()> run);
void unregisterCommand(const QString &handler);
bool isWired(const QString &handler);
// Runs the command; false when it is not wired.
bool runCommand(const QString &handler);

} // namespace daily_report
