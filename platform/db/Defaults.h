#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace db {

class Database;
struct TableDef;

// Column defaults: what a field of a new row holds when the row is stored without a value in
// it. Field name (any case) → a number or a text.
using Defaults = QHash<QString, QVariant>;

// Creates the table as Database::createTable does, its columns carrying these defaults.
void createTable(Database &database, const TableDef &def, const Defaults &defaults);
// Rebuilds the table as Database::restructure does, its columns keeping their defaults and
// taking these besides.
void restructure(Database &database, const TableDef &def, const Defaults &added);
// The defaults the table's columns carry, by the names as the table spells them.
Defaults tableDefaults(Database &database, const QString &table);

} // namespace db
