#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Table.h"

#include <QString>

// The data of the free rooms table, never shown: the work table XTmp2 (one row per hour, the
// free rooms of each day in S1 … S6), the rooms, and each room's timetable slots.
class TSalleVide1
{
public:
    TSalleVide1();
    ~TSalleVide1();

    // The work table's layout: h, the hour (key), S1 … S8 of 250 characters.
    static db::TableDef workTableDefinition();

    // Recreates the work table empty and fills it: for each room, each day 1 to 6 and each
    // hour 1 to 8 whose label is set, a room that no timetable row holds at that slot is
    // added to the day's field of the hour's row, after " , ".
    void fill();

    db::Table Table1;
    db::Table Salles;
    db::Table XTmp3;
    db::DataSource S_Table1;
    db::DataSource S_Salles;
    db::DataSource S_XTmp3;

private:
    void Table1CalcFields(db::Dataset &table);
    void addFreeRoom(int hour, int day, const QString &room);
};
