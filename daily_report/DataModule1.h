#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QTemporaryDir>
#include <QVariantMap>

namespace daily_report {

// The report data module: the school database, the daily-report table QUENIL (one record per
// date), the two work tables of the day (absent pupils, teachers absent or late) and the
// datasets the main window and the pages read.
//
// The work tables live in a folder of this process alone, made with the module and removed
// with it, so that two copies of the program never share or delete each other's.
class TDataModule1
{
public:
    // DataModuleCreate: the work tables made empty. The school is not connected yet.
    TDataModule1();
    // DataModuleDestroy: closes everything and removes the work tables.
    ~TDataModule1();
    TDataModule1(const TDataModule1 &) = delete;
    TDataModule1 &operator=(const TDataModule1 &) = delete;

    // Connects to the school's data folder and opens the subjects, levels, classes, school
    // record, staff and options. Throws db::Error.
    void openSchool(const QString &dataFolder);
    // Opens QUENIL, making the table first in a data folder that lacks it. Throws db::Error.
    void openReport();
    // Makes the daily record of the date current and restricts QUENIL to it, storing a new
    // record when the date has none. The record another copy of the program stored since this
    // one read the table is taken as it is.
    void showDay(const QDate &date);
    // Stores what was typed into the daily record. Empty when it was stored (or nothing was
    // pending); otherwise the record is back as the database holds it and the text says why
    // and which of the typed texts were not stored.
    QString storeDay();
    // Empties both work tables (their datasets stay open).
    void emptyWorkTables();
    // Reads the educational assistants absent on the day.
    void openAssistants(const QDate &date);

    QString workFolder() const;

    db::Database SchoolData;
    // The work tables' own database, in the process's folder.
    db::Database Work;

    db::Table QUENIL;
    db::Table Qnl_Ligne;
    db::Table Qnl_Pers;
    db::Query AbsAdj;
    db::Table Matieres;
    db::Table Divs;
    db::Table Classes;
    db::Table Societe;
    db::Table Prefers;
    db::Table Personns;

    db::DataSource S_QUENIL;
    db::DataSource S_Qnl_Ligne;
    db::DataSource S_Qnl_Pers;
    db::DataSource S_AbsAdj;
    db::DataSource S_Divs;
    db::DataSource S_Classes;
    db::DataSource S_Societe;
    db::DataSource S_Prefers;

private:
    void createWorkTables();

    // The daily record as it was read when its edit began.
    QVariantMap m_editStart;

    QTemporaryDir m_workFolder;
};

// The one instance while the program runs.
extern TDataModule1 *DataModule1;

} // namespace daily_report
