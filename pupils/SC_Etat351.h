#pragma once

#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "pupils/HeadCounts.h"

#include <QStringList>

// The head-count tables: QuickRep1 table 01 (before the end-of-year councils) and QuickRep2
// table 02 (after them), both of the year that ended, read from the previous year's folder
// (the current data folder when it does not exist yet); QuickRep3 table 03 (summary for the
// new year), QuickRep4 table 04 (expected intake) and QuickRep5 table 05 (30 September), of
// the current year. Each page walks its query: the classes, each level's sums, the total.
class TSC_Etat351
{
public:
    // Chooses the folder and opens it; what cannot be read there is kept in problem.
    TSC_Etat351();

    pupils::headcounts::Source source;
    // Tables the chosen folder lacks (all when it could not be opened): the tables that read
    // them cannot be printed.
    QStringList missing;
    // Why: the message to show, empty when everything could be read.
    QString problem;

    db::Query Table01;
    db::Query Table02;
    db::Query Table03;
    db::Query Table04;
    db::Query Table05;

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;
    report::Report QuickRep4;
    report::Report QuickRep5;

    // The query of a page given its text and parameters, opened.
    static void openQuery(db::Query &query, const pupils::headcounts::Sql &sql);
};
