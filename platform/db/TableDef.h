#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {

// The table layouts' type codes. Kept as the SQLite declared type of each column (see
// README.md) so that a table read back knows its field types.
enum class FieldType {
    Unknown,
    Alpha,   // A n: text of at most n characters
    Short,   // S
    Long,    // I
    Number,  // N: a double
    Date,    // D: 'yyyy-mm-dd' text ('yyyy-mm-dd hh:mm:ss' when given a time)
    Logical, // L: 0 / 1
    AutoInc, // +: read-only, numbered by the layer on insert
    Memo,    // M
    FmtMemo, // formatted memo
    Graphic, // G
    Blob     // B
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Alpha;
    int size = 0; // characters for Alpha, else 0
};

struct IndexDef
{
    QString name;       // empty for the primary key
    QStringList fields;
    bool primary = false;
    bool unique = false;
    bool descending = false;
    bool caseInsensitive = true;
};

struct TableDef
{
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;

    const FieldDef *field(const QString &name) const; // case-insensitive, nullptr if none
    const IndexDef *index(const QString &name) const; // case-insensitive; "" = primary
    const IndexDef *primaryKey() const;
};

// The declared SQLite type of a field ("ALPHA CHAR(20)", "SHORT", "DATE" ...).
QString declaredType(FieldType type, int size = 0);
// Reads a declared type back. Also understands the SQL types the data code adds with
// ALTER TABLE (CHAR(n), SMALLINT, INTEGER, BOOLEAN, FLOAT, DATE ...).
FieldType fieldTypeFromDeclared(const QString &declared, int *size = nullptr);
bool isTextType(FieldType type);
bool isNumericType(FieldType type); // Short, Long, Number, AutoInc

} // namespace db
