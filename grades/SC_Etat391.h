#pragma once

#include "platform/db/Query.h"
#include "platform/report/Report.h"

// The first-years' term and annual averages beside their admission average: QuickRep1 the
// pupils from one primary school (Query1, parameter num), QuickRep3 a first-year class or the
// whole first level over the data module's results records (Table1).
class TSC_Etat391
{
public:
    TSC_Etat391();
    ~TSC_Etat391();
    TSC_Etat391(const TSC_Etat391 &) = delete;
    TSC_Etat391 &operator=(const TSC_Etat391 &) = delete;

    // QuickRep3 for a class (master the data module's Classes2, the repeated class in the
    // class column) or for a level (Table1 alone, the current class in the class column);
    // caption and value head the page.
    void setClassMode(const QString &value);
    void setLevelMode(const QString &value);

    db::Query Query1;
    report::Report QuickRep1;
    report::Report QuickRep3;

private:
    void buildBySchool();
    void buildByClass();
    report::Band *m_master = nullptr;
};
