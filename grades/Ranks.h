#pragma once

#include "data/GradeLine.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace db {
class Database;
class Dataset;
class DataSource;
class Table;
} // namespace db

// Ranks of the pupils in their class, their level and each subject, the stored ranking key of
// the level and the best-tenth rule, written by the class-council preparation.
namespace grades {

// Competition ranks of rows walked in their order: a row whose tie text equals its
// neighbour's before it shares that rank, the next different one takes its position
// (1, 1, 3). Only neighbours are compared.
std::vector<int> competitionRanks(const QStringList &ties);

// The places of the best-tenth rule among `promoted` pupils: a tenth, rounded to the nearest
// whole number with halves to the even one (15 give 2, 25 give 2, 5 give 0).
int bestTenthPlaces(int promoted);

// The stored ranking key of a results sheet: twice the certificate-exam average when it is 10
// or more (so every such pupil comes first), else the stored admission average.
data::Value rankingKey(const data::Value &certificate, const data::Value &admission);

// The routines work on the grade-sheet window's own cursors over the results sheets and the
// grade lines; term is 1 to 3.

// Class ranks of term `term` (PosT<t>) and the yearly class rank (PosT) of the class current
// in `currentClass` (fields Niv, NumClass). Leaves sheets open on that class.
void classRanks(db::Table &sheets, db::DataSource &currentClass, int term);

// Subject ranks (P) of the grade lines of one class, each subject on its own (Amazigh, 120,
// is not ranked).
void subjectRanks(db::Database &school, int level, int classNumber, int term);

// The subject ranks of term `term` of one class as subjectRanks would write them, computed from
// the stored averages without writing, by subjectRankKey of each line: a card of an earlier
// term prints its own ranks, P holding those of the term last prepared.
QHash<QString, int> termSubjectRanks(db::Database &school, int level, int classNumber,
                                     int term);
QString subjectRankKey(db::Dataset &line);
// The same for the year, by the yearly subject averages (MA).
QHash<QString, int> yearSubjectRanks(db::Database &school, int level, int classNumber);

// The subject ranks of term `term` of a departed pupil's archived lines (ANote_Lig of code mat
// and school year `year`, in class level/classNumber), ranked by the same rule among the lines
// his class holds of that year: what he would have had in the class. Keyed by subjectRankKey.
// A line without the term's average has no rank, nor has one of a subject of which the class
// holds no line of his year.
QHash<QString, int> departedSubjectRanks(db::Database &school, const QString &mat, int level,
                                         int classNumber, const QVariant &year, int term);

// The counts printed beside the class rank (PosT<t>) and the level rank (PosA<t>) of a results
// sheet, a row of Notes or of the archive ANotes: the number of sheets the rank was taken among
// at its council, which the council keeps beside it (NbT<t>, NbA<t>), those who left since
// counted and those who came after not. A sheet ranked before the counts were kept has none:
// it counts the sheets of its class or level holding a rank of the term, the archived ones of
// its school year included, and never fewer than its rank. A sheet without the rank has no
// count (empty text). Those counts are made once per class or level and term.
class CouncilCounts
{
public:
    QString classCount(db::Dataset &sheet, int term);
    QString levelCount(db::Dataset &sheet, int term);
    // Forgets the counts made (a new print).
    void clear();

private:
    QString count(db::Dataset &sheet, int term, bool wholeLevel);

    QHash<QString, qint64> m_ranked;
};

// Level ranks of the level current in `currentLevel` (field Niv): PosA<t>, pos by the stored
// admission average, PosA by the yearly average; then the stored ranking key M_Pass of every
// sheet of the level.
void levelRanks(db::Table &sheets, db::DataSource &currentLevel, int term);

// The best tenth of the pupils proposed for promotion in the level, by certificate-exam
// average, get their first wish as final orientation.
void bestTenth(db::Table &sheets, db::DataSource &currentLevel);

} // namespace grades
