#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Database;
} // namespace db

// The five statistics of the certificate exam and of the admission to the first year of
// secondary school, counted over the results records of levels 4 and 9 (9 is the former
// number of the same year).
//
// A girl is a pupil whose `Eleves.Sex` is "أنثى", as in the orientation minutes and the head
// counts: a pupil without a sex is counted with all pupils but with neither sex. The girls'
// count of a cell takes exactly the records its pupils' count takes, the girls among them, so
// it never exceeds it.
namespace orientation::examstats {

// One line of a table: its counts (all pupils and girls, or the four exam bands of the cross
// table) and the share of each, "0.00"; a count of 0 and its share print blank.
struct Line
{
    QString caption;
    QList<int> counts;
    QStringList shares;
};

// A block of lines, under a heading spanning the table (none for the first block).
struct Section
{
    QString heading;
    QList<Line> lines;
};

// A pie of the closing band: the lines of a section as slices, column 0 (all pupils) or 1
// (girls).
struct Pie
{
    QString title;
    int section = 0;
    int column = 0;
};

struct Statistic
{
    int number = 0;       // 1..5, "جدول رقم n"
    QString title;
    // Over the count columns: "المجموع العام" and "من بينهم إناث", or the exam bands.
    QStringList columns;
    QList<Section> sections;
    QList<Pie> pies;
};

constexpr int count = 5;

// The value of `Eleves.Sex` that makes a girl.
QString girl();

// The statistic's captions and layout, every count 0 (what its page is built from).
Statistic shape(int number);
// The statistic counted in the school's database; a failing count throws db::Error.
Statistic compute(db::Database &school, int number);

// part × 100 / whole with two decimals; blank when part is 0 or there is no whole.
QString share(int part, int whole);

} // namespace orientation::examstats
