#pragma once

#include <QList>
#include <QString>

namespace db {
class Database;
} // namespace db

// The school's fourth-year results beside the certificate exam's, subject by subject: the
// annual averages of the grade lines (`Note_Lig.MA`) and the exam marks (`BEF.Note`) of
// level 4, and the pupils' general annual and exam averages.
//
// Averages and rates divide by the values found, not by the head count: a pupil without a
// line, a mark or an average in a subject is left out of that subject's figures rather than
// counted as a 0. Nothing found: the average and the rate stay blank.
namespace orientation::comparison {

// The values found on one side of a row.
struct Side
{
    double sum = 0;
    int found = 0;      // values present
    int atLeastTen = 0; // of them, 10 or more
};

struct SubjectRow
{
    QString caption;
    int subject = 0; // Matieres code
    Side school;     // annual averages of the grade lines
    Side exam;       // exam marks
};

struct Evaluation
{
    int pupils = 0; // the fourth year's results records
    QList<SubjectRow> rows;
    Side annual;      // the pupils' annual averages, calculated from their term sums
    Side certificate; // the pupils' exam averages M_BEF
};

Evaluation compute(db::Database &school);

// "0.00" of sum / found; "00" of those at 10 or more; "0.00" of their share. An average or a
// rate without values is blank.
QString average(const Side &side);
QString atLeastTen(const Side &side);
QString rate(const Side &side);

} // namespace orientation::comparison
