#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace db {
class Database;
} // namespace db

// The preliminary registrations of the pupils who will enter level 1 next school year
// (Eleves7): their provisional codes and their import from the primary schools' list.
namespace pupils::prelim {

// The running number the last registration took: the highest of Eleves7 when it has any;
// else that of the pupil with the greatest code when his code is of ann2's year; else 0.
qint64 lastRunningNumber(db::Database &school, int ann2);

// The code of a running number in the year of `year`: its last two digits, "/", four digits
// ("25/0311" for 2025 and 311).
QString codeOf(int year, qint64 num);

// One data row of the primary schools' sheet.
struct SheetRow
{
    QString nSecur;   // A, a national number kept with its sixteen digits
    QString nom;      // B
    QString prenom;   // C
    QString sex;      // D
    QDate dtness;     // E
    QString lieuness; // J
    QString niv;      // K, the level word
    QVariant numClass; // L, the primary school class
    QString sys;      // M, the regime word
    QVariant madm7;   // P, the admission average
};

// The rows of the first sheet from row 2 on, rows empty in every column read skipped. Throws
// office::Error when the file cannot be read.
QList<SheetRow> readSheet(const QString &fileName);

// The import work table ELV of the installation folder made anew with the rows.
void writeWorkTable(db::Database &install, const QList<SheetRow> &rows);

// The fifth-year rows (level word "خامسة"): the rows imported.
int fifthYears(const QList<SheetRow> &rows);
// What the user is told when the sheet holds none.
QString noFifthYearsMessage();

// Eleves7 replaced by the fifth-year pupils of the rows, in one transaction: the n-th row
// (imported or not) gets running number n, the code of (ann2 + 10) and the entry date
// 1 September ann2. Rows without any fifth-year pupil (an empty sheet, other columns) and
// any failure throw db::Error and change nothing. Returns the number of registrations.
int importRows(db::Database &school, const QList<SheetRow> &rows, int ann2);

} // namespace pupils::prelim
