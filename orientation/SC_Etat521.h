#pragma once

#include "platform/db/Query.h"
#include "platform/report/Report.h"

#include <QList>

class TDataCalc1;

// The orientation forms of the fourth level. QuickRep3, the orientation statistics: one line
// per class of the data module's `classes` (the fourth level's while the caller filters Divs
// "Niv=4") with the counts of its queries, their sums, the repeaters table and the charts.
// Query0..Query6 count a class's admitted pupils (all of them, then by first wish, teachers'
// proposal and final stream, letters and science), with parameters Niv and NumClass from the
// current class; Query7 and Query8 count the school's fourth-level repeaters, all of them and
// those admitted. Each query gives its count in the field Total; a class where a query finds
// nobody gets no row from it (an empty cell).
//
// QuickRep1 and QuickRep2, made when the form is given the orientation data module: the stream
// rankings of its Lettre and Science queries (letters, science and technology), one line per
// row with the group score, the final orientation and the receiving school, and the note,
// print date and director after the last line.
class TSC_Etat521
{
public:
    explicit TSC_Etat521(TDataCalc1 *calc = nullptr);
    ~TSC_Etat521();
    TSC_Etat521(const TSC_Etat521 &) = delete;
    TSC_Etat521 &operator=(const TSC_Etat521 &) = delete;

    QList<db::Query *> queries();
    void openQueries();
    void closeQueries();

    db::Query Query0;
    db::Query Query1;
    db::Query Query2;
    db::Query Query3;
    db::Query Query4;
    db::Query Query5;
    db::Query Query6;
    db::Query Query7;
    db::Query Query8;
    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;

    // The final orientation and receiving school of both rankings left blank.
    void blankFinal();

private:
    void buildStatistics();
    void buildRanking(report::Report &page, db::Query &rows, const QString &title,
                      const char *finalCell, const char *schoolCell);
    void fillStatistics();
};

namespace orientation {

// Statis10Click, "إحصائيات خاصة بالتوجيه": the statistics of the fourth level's classes
// previewed, the levels unfiltered afterwards.
void printOrientationStatistics();

} // namespace orientation
