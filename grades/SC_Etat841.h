#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/report/Report.h"

#include <array>
#include <memory>

// The averages of the nine main subjects, each page on a 210 x 297 mm sheet with its chart:
// QuickRep1 a class across the three terms, QuickRep3 a level across the terms, QuickRep2 a
// fourth-level class's yearly against certificate averages, QuickRep4 the same for a level.
class TSC_Etat841
{
public:
    struct Subject
    {
        int code;
        const char *row;   // the table's row
        const char *chart; // the series of the line chart
        const char *field; // the comparison's field of the page's class or level table
    };
    static const std::array<Subject, 9> subjects;

    TSC_Etat841();
    ~TSC_Etat841();
    TSC_Etat841(const TSC_Etat841 &) = delete;
    TSC_Etat841 &operator=(const TSC_Etat841 &) = delete;

    // Restricts the page's class table to a class, or its level table to a level, and opens
    // the queries of the page.
    void openClassEvolution(int niv, int numClass);
    void openLevelEvolution(int niv);
    void openClassComparison(int niv, int numClass);
    void openLevelComparison(int niv);
    // Closes every dataset and empties the filters.
    void closeAll();

    // The page's class and level tables.
    db::Table Classes;
    db::Table Divs;
    // Class evolution (Query10 .. Query70 and Query1, all subjects), level evolution (NIV10 ..
    // NIV70 and Query2), class comparison (BEF10 .., BEF10G ..), level comparison (NBEF10 ..),
    // each in the subjects' order.
    std::array<std::unique_ptr<db::Query>, 9> classTerms;
    db::Query Query1;
    std::array<std::unique_ptr<db::Query>, 9> levelTerms;
    db::Query Query2;
    std::array<std::unique_ptr<db::Query>, 9> yearly;
    std::array<std::unique_ptr<db::Query>, 9> certificate;
    std::array<std::unique_ptr<db::Query>, 9> levelComparison;

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;
    report::Report QuickRep4;

private:
    void buildEvolution(report::Report &page, bool level);
    void buildComparison(report::Report &page, bool level);
};
