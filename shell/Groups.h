#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace db {
class Database;
} // namespace db

// The two half-class groups (Eleves.Groupe 1 and 2) of every class, balanced by sex and
// repeater status and, inside each of those bands, by last year's averages in natural sciences
// (20) and physics (30); the first-years by their admission average.
namespace shell::groups {

// A pupil's code and the group he was given, in the order the pupils were dealt.
using Dealt = QList<std::pair<QString, int>>;

// Which group takes the first pupil of the next turn. It is carried over from band to band,
// class to class, level to level and from one formation to the next.
struct Alternation
{
    bool groupOneFirst = true;
};

// One band of a class from its two rankings (best average first): each turn the first pupil
// left in the science ranking goes to the group whose turn it is, then the first left in the
// physics ranking to the other group; every turn flips the alternation, the last one (which
// finds both rankings spent) included. A pupil dealt from one ranking drops out of the other.
Dealt dealBand(const QStringList &science, const QStringList &physics, Alternation &alternation);

// One band of a first-year class, lowest admission average first: each turn two pupils, to the
// group whose turn it is, then to the other; every turn flips the alternation, the one that
// finds the ranking spent included.
Dealt dealFirstYears(const QStringList &ranking, Alternation &alternation);

// The group of a pupil left after the bands (no line last year in either subject), given how
// many pupils of his class are outside group 2 (group 1 and those still unplaced, himself
// included) and in group 2.
int groupAfterBands(int outsideGroupTwo, int inGroupTwo);

struct Outcome
{
    int pupils = 0;     // pupils of the classes dealt
    int afterBands = 0; // levels 2 to 4: pupils placed after the bands
};

// The whole formation, in one transaction: every pupil back to group 0, then levels 2 to 4
// class by class from last year's grade lines (the year folder previousYear, read only when a
// class of those levels exists), then level 1 by admission average. progress is told the bar's
// value (0 to 100, then 0 at the end). A failure (last year's grade lines missing) throws
// db::Error and every pupil keeps the group he had.
Outcome formGroups(db::Database &school, const QString &previousYear, Alternation &alternation,
                   const std::function<void(int)> &progress = {});

// The schema under which the year folder's grade lines are read; throws db::Error with the
// message to show when the folder holds no grade lines.
QString previousYearSchema(db::Database &school, const QString &previousYear);

} // namespace shell::groups
