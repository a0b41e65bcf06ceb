/*
 * Turns table names and field maps into SQL for the other steps of the generator. Table and field
 * names are looked up in the schema and quoted, since identifiers cannot be bound as parameters,
 * while the values travel as named parameters. A name the schema lacks throws db::Error before the
 * statement runs.
 */
#include "tools/demo-school/Generator.h"

#include "data/schema/Schema.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"

namespace demoschool::detail {

namespace {

QString quoted(const QString &identifier)
{
    // Works on a copy, as replace changes the string in place. A name such as a"b becomes "a""b".
    return '"' + QString(identifier).replace('"', QStringLiteral("\"\"")) + '"';
}

const db::TableDef &layout(const QString &table)
{
    const db::TableDef *def = schema::table(table);
    if (!def)
        throw db::Error(QStringLiteral("Demo school: no table %1").arg(table));
    return *def;
}

QString column(const db::TableDef &def, const QString &field)
{
    const db::FieldDef *f = def.field(field);
    if (!f)
        throw db::Error(QStringLiteral("Demo school: no field %1 in %2").arg(field, def.name));
    // Uses the schema's spelling of the field, not the caller's.
    return quoted(f->name);
}

} // namespace

Writer::Writer(db::Database &database)
    : m_database(database)
{
}

void Writer::add(const QString &table, const QVariantMap &row)
{
    // Rows of a table mostly repeat the same fields: their statement text is built once.
    QString key = table;
    for (auto it = row.begin(); it != row.end(); ++it)
        key += '|' + it.key();
    QString &sql = m_inserts[key];
    // Also true after a failed build: the empty entry stays behind, and the next call checks the
    // names again.
    if (sql.isEmpty()) {
        const db::TableDef &def = layout(table);
        QStringList names;
        QStringList marks;
        int i = 0;
        for (auto it = row.begin(); it != row.end(); ++it, ++i) {
            names << column(def, it.key());
            marks << QStringLiteral(":p%1").arg(i);
        }
        // Fields Num and Label of Lycees give INSERT INTO "Lycees" ("Label", "Num") VALUES (:p0,
        // :p1).
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoted(def.name), names.join(", "), marks.join(", "));
    }
    QVariantMap params;
    int i = 0;
    for (auto it = row.begin(); it != row.end(); ++it, ++i)
        params.insert(QStringLiteral("p%1").arg(i), it.value());
    m_database.execSql(sql, params);
}

void Writer::update(const QString &table, const QVariantMap &values, const QVariantMap &where)
{
    const db::TableDef &def = layout(table);
    QStringList sets;
    QStringList terms;
    QVariantMap params;
    int i = 0;
    for (auto it = values.begin(); it != values.end(); ++it, ++i) {
        const QString param = QStringLiteral("v%1").arg(i);
        sets << column(def, it.key()) + " = :" + param;
        params.insert(param, it.value());
    }
    // The prefixes keep a field that is in both maps apart. The counter runs on, so two values and
    // one condition use v0, v1 and w2.
    for (auto it = where.begin(); it != where.end(); ++it, ++i) {
        const QString param = QStringLiteral("w%1").arg(i);
        terms << column(def, it.key()) + " = :" + param;
        params.insert(param, it.value());
    }
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(quoted(def.name), sets.join(", "));
    // With an empty where, the update reaches the whole table. A null in where matches no row,
    // since SQL's = is not true for NULL.
    if (!terms.isEmpty())
        sql += QStringLiteral(" WHERE ") + terms.join(" AND ");
    m_database.execSql(sql, params);
}

QVariant Writer::value(const QString &table, const QString &field, const QVariantMap &where)
{
    const db::TableDef &def = layout(table);
    QStringList terms;
    QVariantMap params;
    int i = 0;
    for (auto it = where.begin(); it != where.end(); ++it, ++i) {
        const QString param = QStringLiteral("w%1").arg(i);
        terms << column(def, it.key()) + " = :" + param;
        params.insert(param, it.value());
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(column(def, field), quoted(def.name));
    if (!terms.isEmpty())
        sql += QStringLiteral(" WHERE ") + terms.join(" AND ");
    // No order is given, so where should single out one row.
    return m_database.scalar(sql + QStringLiteral(" LIMIT 1"), params);
}

} // namespace demoschool::detail
