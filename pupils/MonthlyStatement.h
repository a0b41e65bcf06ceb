#pragma once

#include "pupils/HeadCounts.h"

#include <QDate>
#include <array>

namespace db {
class Database;
}

// The monthly detailed statement of present pupils: the month's period, the movement grid of
// model 3 and the queries of its pages.
namespace pupils::monthly {

// The month's period [from, to): September to December of ann1 (December ends on 1 January
// of ann2), January to August of ann2.
struct Period
{
    QDate from;
    QDate to;
};
Period period(int month, int ann1, int ann2);
// The year printed after the month's name: ann1 for September to December, else ann2.
int yearOf(int month, int ann1, int ann2);

// Rows A (present at the end of the previous month), B (admissions of the month), C (A + B),
// D (departures of the month), E (present now); columns external girls, boys, sum,
// half-board girls, boys, sum, boarding girls, boys, sum, general total.
using Grid = std::array<std::array<int, 10>, 5>;
// Present now counts every current pupil (a pupil without a sex as a boy); the movement
// counts the admissions and departures of the period whose sex is given.
Grid movementGrid(db::Database &school, int month, int ann1, int ann2);

// Model 1: each level's classes from their stored head counts, with the repeaters; the
// level's sums, the school's. Columns as table 01 of the head counts, then RF RG RT.
headcounts::Sql model1();
// Models 2 and 3: one row per level (Label), then "المجموع".
headcounts::Sql levels();
// The primary schools of the school map: per school its pupils (E0F..E6G, ETF, ETG) and its
// groups over pupils (X0..X6, XT), then a row of the sums (Kind 2).
headcounts::Sql primarySchools();

} // namespace pupils::monthly
