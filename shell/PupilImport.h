#pragma once

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace db {
class Database;
class Dataset;
} // namespace db

// The school's pupil list as the ministry's platform exports it (".xls" or ".xlsx", first
// sheet, one pupil per row from row 2), brought into the pupils table by national number.
namespace shell::pupilimport {

// One pupil row of the file, as read.
struct ListRow
{
    int line = 0;          // the row's number in the sheet (2 for the first)
    QString nSecur;        // national number, 16 digits
    QString nom;
    QString prenom;
    QString sex;
    QDate dtness;          // invalid: empty
    QString lieuness;
    QString niv;           // level word ("أولى" … "رابعة")
    QVariant numClass;     // null: empty
    QString sys;           // regime word ("خارجي", "نصف داخلي")
};

struct PupilList
{
    QList<ListRow> rows;
    // Rows that could not be read, one text per row for error.log.
    QStringList errors;
    // National numbers of the refused rows that could be read: those pupils are kept as they
    // are, neither updated nor removed.
    QSet<QString> refusedNumbers;
};

// Reads the file's first sheet: national number A (a number becomes its 16-digit text), Nom
// B, Prenom C, Sex D, birth date E, birthplace J, level K, class L, regime M. Rows empty in
// all of these are skipped; a row with a value that cannot be read (no or a malformed
// national number, a bad date or class number, an error cell) is refused with a line in
// errors. Throws office::Error when the file cannot be read at all.
PupilList readPupilList(const QString &fileName);

// The level (1 to 4) and the regime (1 day pupil, 2 half-boarder) of the file's words; 0 for
// any other text.
int levelOfWord(const QString &word);
int regimeOfWord(const QString &word);

// The registration code of a new pupil: the third and fourth digits of ann2 plus 15, "/", the
// running number ("40/1201" for 2025). Empty when it would not fit the 7 characters of Mat.
QString newCode(int ann2, qint64 num);

struct Outcome
{
    int added = 0;
    int updated = 0;
    int removed = 0;
    int refused = 0;
};

// Brings Eleves into line with the list in one transaction of school: known pupils (same
// national number) updated, the others added with a new code and running number (counted from
// the highest Num, one per row of the list), the pupils the list does not hold removed (those
// of refused rows kept); then each level row of levels (Divs, Niv 1 to 4) gets as Div the
// highest class number of its level in the list, 0 when none, posted through levels so its
// rules run. A list without any pupil, a code already taken or any failure throws
// db::Error and changes nothing.
Outcome importPupils(db::Database &school, const PupilList &list, int ann2, db::Dataset &levels);

// The work table ELV of the installation folder made anew with the rows of the list.
void writeWorkTable(db::Database &install, const PupilList &list);

// The file error.log in the working folder: the reading errors, replaced at each import and
// removed when there are none.
void writeErrorLog(const QStringList &errors);

// The text shown when the import is done.
QString doneMessage(const Outcome &outcome);

// The menu command: the file asked for, read, imported, the data module read again and the
// counts shown. Cancelling the file dialog does nothing.
void MISEAJOUR1Click(QWidget *parent);

} // namespace shell::pupilimport
