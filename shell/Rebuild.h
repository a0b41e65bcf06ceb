#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

class QDateTime;

namespace db {
class Database;
struct TableDef;
} // namespace db

// The rebuild of the main tables of a data folder (F12 of the start dialog): the ten tables
// recreated from the layouts, their rows carried over, the rows that break the links between
// pupils, classes, grades and teachers removed. Runs before the data module exists.
namespace shell::rebuild {

// The ten tables, in the order their rows are carried over.
const QStringList &tables();

// The fields of a table's old rows that are not carried over (they start empty).
QStringList leftOut(const QString &table);

// Steps of the gauge: the safety copy, the first clean-up, the tables made in SAVE (three),
// rows carried (three), old tables replaced (three), the copy back.
constexpr int gaugeSteps = 12;

struct Progress
{
    std::function<void()> step;  // one step of the gauge done
    std::function<void()> reset; // gauge back to 0
};

// The safety copy could not be made: nothing was changed.
class SafetyCopyFailed : public std::runtime_error
{
public:
    explicit SafetyCopyFailed(const QString &reason);
    QString reason;
};

// A failure after the safety copy: the data folder is as it was, the safety copy stays.
class Failed : public std::runtime_error
{
public:
    Failed(const QString &reason, const QString &safetyCopy);
    QString reason;
    QString safetyCopy;
};

struct Outcome
{
    QString safetyCopy;          // base + "\S" + stamp
    bool safetyCopyKept = false; // the rebuilt database did not pass its integrity check
    QString integrity;           // "ok", else what the check found
};

// Rebuilds the tables of base + "\DATA" (Windows-style base folder, through the resolver):
// the safety copy base + "\S" + stamp first, then everything in one transaction of an
// exclusive connection; the safety copy is removed only once the rebuilt folder is stored and
// sound. base + "\SAVE" keeps a copy of the ten rebuilt tables.
Outcome run(const QString &base, const QDateTime &now, const Progress &progress = {});

// Carries the rows of table `def.name` of schema `from` into the same table of schema `to`
// of one connection, field by field of the same name, leaving out `skip` and what the old
// table lacks; an auto-increment field not carried is numbered afresh in the old key's order.
// Returns the number of rows.
int carryRows(db::Database &database, const QString &from, const QString &to,
              const db::TableDef &def, const QStringList &skip = {});

} // namespace shell::rebuild
