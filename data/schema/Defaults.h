#pragma once

#include "platform/db/Defaults.h"

#include <QStringList>

// The defaults of the layouts' fields: what a field of a new row holds when it is stored
// without a value in it.
namespace schema {

// The defaults of a table's layout (none for a table without a layout).
db::Defaults defaultsOf(const QString &table);

// Makes the table of that layout in database, its columns carrying their defaults.
void createTable(db::Database &database, const db::TableDef &layout);

// Gives each table of the data folder's database the defaults of its layout where its columns
// lack them (a folder made before they were given): the table is rebuilt with its own columns,
// indexes and rows. A table in use elsewhere is left for a later opening. Gives the names of
// the tables rebuilt.
QStringList giveDefaults(db::Database &database);

} // namespace schema
