#pragma once

#include "platform/db/TableDef.h"

#include <QList>
#include <QString>

namespace db {
class Database;
}

// The layouts of every table the programs use, as data, and the making of a new school.
namespace schema {

// Where a table lives: the school data folder (school.db), the installation folder
// "D:\VESKAN" (install.db) or the working folder (work.db).
enum class Home { Data, Install, Work };

struct Layout
{
    db::TableDef def;
    Home home = Home::Data;
};

// Every table, in a fixed order. A table that has a copy in two homes appears once per home.
const QList<Layout> &layouts();
// The layout of a table (case-insensitive; the first home when it has two), nullptr if unknown.
const db::TableDef *table(const QString &name);
// The home of a table; Home::Data when unknown.
Home homeOf(const QString &name);

// Creates every table of that home missing from the database; existing tables stay untouched.
void createTables(db::Database &database, Home home);
// Writes the first row of the one-row tables and the rows of the code tables, each only into a
// table that is still empty.
void seed(db::Database &database);
// Adds to the table of an older data folder those of the named columns of its layout it lacks
// (ALTER TABLE … ADD, typed as the layout types them; empty in every row). Nothing for a
// missing table. Gives the columns added.
QStringList addColumns(db::Database &database, const QString &table, const QStringList &columns);
// Makes dataFolder a new, empty school: school.db with every data table and the seeded rows.
// Fails (db::Error) when the folder already holds a school.db; on failure nothing is left behind.
void createEmptySchool(const QString &dataFolder);

} // namespace schema
