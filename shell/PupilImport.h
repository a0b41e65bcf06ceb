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
    int position = 0;      // among the list's filled rows, refused ones included (1 for the first)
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
    // Refused rows whose national number could not be read: any pupil may be theirs, so while
    // there is one, nobody is removed.
    int unreadable = 0;
};

// Reads the file's first sheet: national number A (a number becomes its 16-digit text, a text
// may group its digits with ','), Nom B, Prenom C, Sex D, birth date E, birthplace J, level K,
// class L, regime M. Rows empty in all of these are skipped; a row with a value that cannot be
// read (no or a malformed national number, a bad date or class number, an error cell) is
// refused with a line in errors, and so is every row of a national number the list holds
// twice. Throws office::Error when the file cannot be read at all.
PupilList readPupilList(const QString &fileName);

// One row of the 1-October state file, as read.
struct StateRow
{
    int line = 0; // from 7
    QString niv;  // level word
    QVariant numClass;
    QString sys;  // regime word
    QString sex;
    QString nom;
    QString prenom;
    QDate dtness;
    QString lieuness;
    QString adresse;
};

struct StateList
{
    QList<StateRow> rows;
    // Values that could not be read (the field is left empty), one text each for error.log.
    QStringList errors;
};

// Reads the first sheet of the 1-October state file ("etat_au_premier.xls"), from row 7: level
// B, class C, regime D, sex E, Nom F, Prenom G, birth date H, birthplace I, address K. Rows
// empty in all of these are skipped. Throws office::Error when the file cannot be read.
StateList readStateFile(const QString &fileName);

// The work table ELV2 of the installation folder made anew with the rows of the state file.
void writeStateTable(db::Database &install, const StateList &list);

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
    int kept = 0;       // pupils the list does not hold, kept
    int unreadable = 0; // refused rows without a readable national number
    QStringList errors; // the refused rows, as error.log has them
    QStringList removedCodes; // Mat of the pupils removed
};

// A pupil of the school the list does not hold.
struct Unlisted
{
    qint64 key = 0; // rowid
    QString mat;
    QString nom;
    QString prenom;
};

// The pupils the list does not hold (a pupil without a national number among them), in code
// order: those the import removes when asked to. None while a row's national number could not
// be read. Pupils of refused rows are held by the list.
QList<Unlisted> unlistedPupils(db::Database &school, const PupilList &list);

// Brings Eleves into line with the list in one transaction of school: known pupils (same
// national number) updated, the others added with a new code and running number (the highest
// Num plus the row's position: every row counts, refused ones too), the pupils of `remove` that
// the list still does not hold removed with every row of theirs that the pupil file's deletion
// removes (pupilRowTables; the user's answer to removalQuestion; the other unlisted ones are
// kept); then each level row of levels (Divs, Niv 1 to 4) gets as Div the highest class number
// of its level in the list, 0 when none, but never less than the highest class a pupil of the
// level is in after the import, posted through levels so its rules run (a class that still
// has pupils is never deleted). A list without any readable row, a code already taken or any
// failure throws db::Error and changes nothing.
Outcome importPupils(db::Database &school, const PupilList &list, int ann2, db::Dataset &levels,
                     const QList<Unlisted> &remove);

// The work table ELV of the installation folder made anew with the rows of the list.
void writeWorkTable(db::Database &install, const PupilList &list);

// The file error.log in the working folder: the reading errors, replaced at each import and
// removed when there are none.
void writeErrorLog(const QStringList &errors);

// The text shown when the import is done.
QString doneMessage(const Outcome &outcome);

// The tables whose rows of a pupil (by Mat) go with him, as in the pupil file's deletion.
QStringList pupilRowTables();

// Whether removing `unlisted` of the school's `total` pupils removes more than half of them:
// then the list may well not be this school's.
bool removesMostPupils(int unlisted, int total);

// The question asked before the unlisted pupils are removed: how many of the school's `total`
// pupils, and who; what each answer does; a plain warning when most of them would go.
QString removalQuestion(const QList<Unlisted> &pupils, int total);

// The menu command: the work tables emptied; the list asked for (cancelled: nothing more);
// the 1-October state file asked for (cancelled: "etat_au_premier.xls" of the working folder)
// and recorded in ELV2; the list read; a list without any readable row changes nothing and
// says so; the removal of the unlisted pupils asked for (Yes removes them, No keeps them,
// Cancel ends the command and the school's tables stay as they were; Cancel is the default
// when most pupils would go); the list imported, the removed pupils' photos deleted, the data
// module read again and the counts shown. A file that cannot be read is told and stops the
// command before any pupil is touched.
void MISEAJOUR1Click(QWidget *parent);

} // namespace shell::pupilimport
