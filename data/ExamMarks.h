#pragma once

#include "data/GradeLine.h"

#include <QString>

#include <optional>
#include <vector>

namespace db {
class Database;
} // namespace db

// The certificate-exam marks of the fourth-year pupils (table BEF, one row per pupil and exam
// subject): the subjects prepared for a class, the exam average M_BEF they give, the check of a
// typed mark and the emptying of every mark.
namespace data::exam {

// Display order of an exam subject in the marks lists (Arabic 1 … physical education 10, the
// optional subjects 11); empty for a subject that has none.
std::optional<int> subjectOrder(int subject);

// The optional subjects (art 80, music 90): a pupil takes one at most, and it counts only
// through its bonus, never with a coefficient.
bool isOptionalSubject(int subject);
// The subjects whose mark can give the bonus: the optional ones and computing (110).
bool isBonusSubject(int subject);

// One exam row of a pupil.
struct Row
{
    int subject = 0;   // Matiere
    Value mark;        // Note
    Value coefficient; // CoofBef
};

struct Average
{
    double coefficients = 0; // the coefficients of the rows that have a mark
    double weighted = 0;     // mark x coefficient of those rows, the bonus added
    Value average;           // M_BEF; empty when no marked row has a coefficient
};

// The exam average of a pupil. A row counts once it has both a coefficient and a mark (a
// prepared row not yet marked does not lower the average). The bonus is the mark of the
// pupil's own optional subject above 10 (optionalSubject is N_DesisFinal; 0 or another code:
// no bonus), whatever rows of other optional subjects remain.
Average examAverage(const std::vector<Row> &rows, int optionalSubject);

// The message a refused mark shows.
QString markMessage();
// A typed mark or exam average: empty text empties it; else a number from 0 to 20 (decimal
// point or comma). Text, a non-finite number or a number out of range throws db::Error with
// markMessage().
Value parseMark(const QString &text);
// The same check of a value given by code (a mark stored in the table).
void checkMark(const Value &mark);

// Prepares the exam subjects of every pupil of a class (results records of the level and
// class): a row per exam subject of the subjects table, the coefficient from the subject, none
// for the pupil's optional subject (80 or 90, only his own) and for physical education of an
// exempt pupil; rows of an optional subject he does not take are removed. Marks already there
// stay. Each pupil's exam average is then recomputed. One transaction: a failure changes
// nothing.
struct Preparation
{
    int pupils = 0;
    int added = 0;
    int updated = 0;
    int removed = 0;
};
Preparation prepareClass(db::Database &database, int level, int classNumber);

// Reads a pupil's rows and optional subject.
Average pupilAverage(db::Database &database, const QString &mat);
// Recomputes a pupil's exam average and stores it in his results record; an empty average
// (no marked row with a coefficient) leaves the stored one as it is. Returns the average.
Value storePupilAverage(db::Database &database, const QString &mat);

// Empties every exam mark (the table made again from its layout) and, with it, the exam
// averages that came from marks (pupils that had a marked row with a coefficient); averages
// typed without marks stay. One transaction: on failure nothing changes and db::Error is
// thrown with an Arabic message. Returns the number of averages emptied.
int emptyMarks(db::Database &database);

} // namespace data::exam

namespace data {
// The alphabetical key of every results record (Notes.Nom, 20 characters): the pupil's
// surname, a blank and his first name. One statement; records without a pupil keep theirs.
void rebuildAlphabeticalKey(db::Database &database);
} // namespace data
