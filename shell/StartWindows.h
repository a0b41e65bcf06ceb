#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// The long-lived windows the start dialog creates once the database is open, in a fixed
// order. Each subsystem registers the maker of its own windows (from the program's main(),
// before the start dialog runs); a window nobody registered is skipped.
namespace shell {

using WindowMaker = std::function<void()>;

// The names, in the order of creation (the home screen is last).
QStringList startWindowOrder();

void registerStartWindow(const QString &name, WindowMaker maker);
void unregisterStartWindow(const QString &name);
bool isStartWindowRegistered(const QString &name);

// Makes every registered window in order; step runs after each.
void createStartWindows(const std::function<void()> &step);

} // namespace shell

namespace shell {
// Runs the migration to the current subject codes when the subject table still holds code 52
// (set by the issue that builds it; nothing happens while it is empty).
extern std::function<void()> subjectCodeMigration;
} // namespace shell
