#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Table.h"

#include <QDate>

#include <functional>

namespace staff {
struct EntrySources;
}

namespace daily_report {

class TDataModule1;

// The daily report's data module of shared dialogs: levels, classes and pupils with their
// absences and notices, the staff with their absences, lateness and timetable, the options,
// holidays, document preparers and print date. Its datasets bear the main program's names so
// that the absence, notice and quick-search dialogs of the pupils and the absence and lateness
// dialogs of the staff work over them unchanged. It keeps few rules: none on a staff member's
// justification or dates.
class TData1
{
public:
    // On the report data module's school database; opens the datasets the start opens and
    // stamps the print date.
    explicit TData1(TDataModule1 &report);
    ~TData1();
    TData1(const TData1 &) = delete;
    TData1 &operator=(const TData1 &) = delete;

    // "Today" of the computed fields (tests set it).
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    // What the staff absence and lateness dialogs edit through, the daily report's variant.
    staff::EntrySources absenceSources();
    staff::EntrySources latenessSources();

    db::Table Divs;
    db::Table classes;
    db::Table eleves;
    db::Table ElevesTous;
    db::Table AbsEleves;
    db::Table Avis;
    db::Table Personnels;
    db::Table Absences;
    db::Table Retards;
    db::Table XTmp1;
    db::Table XTmp2;
    db::Table Prefers;
    db::Table Conges;
    db::Table charges;
    db::Table Foncs;
    db::Table IMP;

    db::DataSource S_Divs;
    db::DataSource S_classes;
    db::DataSource S_eleves;
    db::DataSource S_ElevesTous;
    db::DataSource S_AbsEleves;
    db::DataSource S_Avis;
    db::DataSource S_Personnels;
    db::DataSource S_Absences;
    db::DataSource S_Retards;
    db::DataSource S_XTmp1;
    db::DataSource S_XTmp2;
    db::DataSource S_Prefers;
    db::DataSource S_Conges;
    db::DataSource S_charges;
    db::DataSource S_IMP;

private:
    void stampPrintDate();

    TDataModule1 &m_report;
};

// The one instance while the program runs.
extern TData1 *Data1;

} // namespace daily_report
