#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/report/Report.h"

#include <array>
#include <memory>

// "معدلات الأقسام": the new first-years of each first-level class with their admission
// average, then for every level the class averages of last year's subject annual averages of
// the pupils who were in the school last year (this year's data when last year's folder is
// missing).
class TSC_Etat481
{
public:
    // lastYearFolder: the previous school year's folder (read when it holds the grade lines).
    explicit TSC_Etat481(const QString &lastYearFolder);
    ~TSC_Etat481();
    TSC_Etat481(const TSC_Etat481 &) = delete;
    TSC_Etat481 &operator=(const TSC_Etat481 &) = delete;

    void open();
    void close();

    // Whether the subject queries read last year's folder (false: this year's lines).
    bool readsLastYear() const { return m_lastYear; }

    db::Table Divs;
    db::DataSource S_Divs;
    // The first level's classes (new first-years) and every level's classes.
    db::Table Table0;
    db::Table Table1;
    db::Query Query1;
    // Query2 .. Query8: mathematics, sciences, technology, Arabic, French, English,
    // history-geography.
    std::array<std::unique_ptr<db::Query>, 7> subjectQueries;

    report::Report QuickRep1;

private:
    void build();
    bool m_lastYear = false;
};
