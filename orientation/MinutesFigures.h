#pragma once

#include <QString>

#include <array>

namespace db {
class Database;
} // namespace db

// The figures of the orientation and admission minutes: the fourth-year pupils by sex, final
// stream and decision, and the shares of each row.
namespace orientation::minutes {

// Index 0 girls ("أنثى"), 1 boys ("ذكر").
using BySex = std::array<int, 2>;

struct Counts
{
    BySex lettersPassed{};    // decision 1, final stream 11, exam average 10 or more
    BySex sciencesPassed{};   // the same, stream 12
    BySex lettersAdmitted{};  // decision 1, stream 11, exam average below 10 (none: neither)
    BySex sciencesAdmitted{}; // the same, stream 12
    BySex repeat{};           // decision 2
    BySex leave{};            // decision 3 or more
    BySex struckOff{};        // level-4 departures taken off the roll
    BySex onRoll{};           // level-4 pupils on the roll
};

// Every count in one read; a count that matches nobody is 0.
Counts readCounts(db::Database &school);

// The denominators of the percentage column: the pupils present, or the pupils admitted for
// the stream rows.
enum class Mode { Present, Admitted };

// Eleven rows (0 registered, 1..6 the admitted by stream and exam, 7 all admitted, 8 repeat,
// 9 vocational, 10 struck off) of girls, boys, total and percentage ("0.00"). Row 0 is every
// registered pupil (on the roll or struck off), also those without a decision or stream. A
// share whose denominator is 0 is left empty; row 0 has none.
struct Grid
{
    std::array<int, 11> girls{};
    std::array<int, 11> boys{};
    std::array<int, 11> total{};
    std::array<QString, 11> share;
};
Grid grid(const Counts &counts, Mode mode);

// The statistics page's last row: the pupils present (registered minus struck off) and their
// share of the registered.
struct Present
{
    int girls = 0;
    int boys = 0;
    int total = 0;
    QString share;
};
Present present(const Grid &grid);

// part * 100 / whole, "0.00"; empty when whole is 0.
QString share(int part, int whole);

} // namespace orientation::minutes
