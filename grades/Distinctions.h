#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <array>

namespace db {
class Database;
}

// The distinctions of the class councils as the honours lists print them: the codes' names and
// titles, the counts per level of a term, and the photograph sheet's rows.
namespace grades::distinctions {

// Codes 7 to 4 are the awards, 3 none, 2 a warning, 1 a reprimand.
QString name(int code);
// The title of a list of code (a sanction's for 3 to 1).
QString listTitle(int code);
// The title of a certificate of code 7 to 4; empty for the others.
QString certificateTitle(int code);
// "الفصل الأول", "الفصل الثاني", "الفصل الثالث".
QString termName(int term);
// The term the honours dialogs open on: months 9 to 12 the first, 1 to 3 the second, 4 to 9
// the third (September falls in both and takes the third, the last rule).
int termOfMonth(int month);

// The counts of one level in a term, by code (index 1 to 7).
struct LevelCounts
{
    int level = 0;
    QString label;
    std::array<int, 8> byCode{};
};
// Every level of the school in the levels' order (highest first), with the results sheets of
// its pupils counted by their distinction code of term. Reads only.
QList<LevelCounts> countLevels(db::Database &school, int term);
// Keeps the counts in the work table "StatIjaza" of database (made anew), one row per level in
// that order: N, Niv, Label, Ijaza1 .. Ijaza7. The levels' own rows and head counts are left alone.
void storeCounts(db::Database &work, const QList<LevelCounts> &counts);

// A pupil of a photograph sheet.
struct SheetPupil
{
    QString name;
    QString className;
    QString mat;
    QVariant average;
};
// Makes the work table "PH" of database anew and fills it with rows of five pupils in order,
// numbered 1, 2, 3 ... across the rows. With a limit, a row is started only while its first
// number does not exceed it (so the limit is rounded up to a multiple of five). Returns the
// number of rows.
int fillPhotoSheet(db::Database &work, const QList<SheetPupil> &pupils, int limit = -1);
// Drops the photograph table; a missing one is no error.
void dropPhotoSheet(db::Database &work);

} // namespace grades::distinctions
