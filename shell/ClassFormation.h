#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace db {
class Database;
} // namespace db

// Re-forming the classes of a level for the new year, placing the incoming first-years and
// registering them for good. Each step writes in one transaction: when it fails, every pupil
// keeps the class (and the first-years the codes) they had before.
namespace shell::formation {

// The main subjects whose yearly averages rank the pupils: mathematics, natural sciences,
// physics, Arabic, French, English.
inline constexpr std::array<int, 6> rankedSubjects = {10, 20, 30, 40, 60, 70};

// The pupils of one band still to be dealt, one list per ranked subject (same order as
// rankedSubjects), best yearly average first; a pupil without a grade line in a subject is
// missing from its list.
using Rankings = std::array<QStringList, 6>;

// Deals one band over classes 1..classes: rounds of twelve passes alternating the subjects and
// the direction, at most one pupil per class per pass, until every ranking is spent. Returns
// the class of every pupil dealt (a pupil in no ranking gets none).
QHash<QString, int> dealBand(const Rankings &rankings, int classes);

// The classes of count rows dealt in turns over classes 1..classes: an ascending pass, then a
// descending one, and so on (4 classes: 1, 2, 3, 4, 4, 3, 2, 1, 1, 2, ...).
QList<int> dealInTurns(int count, int classes);

// What the progress bar of the window is told: the maximum once, then steps to add.
struct Progress
{
    std::function<void(int maximum)> start;
    std::function<void(int step)> advance;
};

struct Outcome
{
    // The level's number of classes; 0 (or less) means nothing was done.
    int classes = 0;
    // Pupils of the level, and those left without a class (no grade line in any ranked
    // subject).
    int pupils = 0;
    int unplaced = 0;
    // Incoming first-years placed (level 1 only).
    int firstYears = 0;
};

// The number of classes of a level (Div of its Divs row), 0 when the level has none.
int levelClasses(db::Database &database, int level);

// Takes every pupil of the level out of his class and deals the level again, band by band
// (boys repeating, girls repeating, boys, girls), then gives each pupil's results record and
// grade lines his new class. For level 1 the incoming first-years are placed too. Nothing is
// changed when the level has no class.
Outcome formLevel(db::Database &database, int level, const Progress &progress = {});

// Deals the preliminary registrations over classes 1..classes of level 1, boys then girls,
// each in the order of their admission average, best first. Returns the rows placed.
int placeFirstYears(db::Database &database, int classes);

// The final codes of the year ann2 + 2 ("22/1", "22/2", ... for 2020), in level, class,
// surname and first-name order: every preliminary registration is renumbered, appended to the
// pupils and the preliminary table emptied; empty regimes become day pupils and an empty
// repeater or exemption mark "لا". A code that already exists stops it with nothing changed.
// Returns the pupils registered.
int registerFirstYears(db::Database &database, int ann2);

// The pupil fields a preliminary registration hands over to the pupil table.
const QStringList &registrationFields();

} // namespace shell::formation
