/*
 * Turns the compact layout strings into table definitions and uses them to create or upgrade
 * databases. define splits a string into fields, expandName unrolls numbered names and parseType
 * reads the type codes, putting default values aside in a shared hash. layouts() joins the lists
 * of all areas once, and the lookups, createTables, giveDefaults and addColumns work from that one
 * list. The hash is filled only as a side effect of that parsing, so the layouts must be built
 * before defaults are read. createEmptySchool runs the whole sequence: folder, tables, seeded
 * rows.
 */
#include "data/schema/Build.h"
#include "data/schema/Defaults.h"

#include "platform/db/Database.h"
#include "platform/db/Error.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace schema {
namespace detail {

namespace {

// The defaults the layouts give their fields, by lower-case table name.
QHash<QString, db::Defaults> &layoutDefaults()
{
    // A function-local static exists from its first use, so parseType can fill it whenever the
    // layouts happen to be built.
    static QHash<QString, db::Defaults> defaults;
    return defaults;
}

// "Dm{1-3}T{1-3}" -> Dm1T1, Dm1T2, ... Dm3T3.
QStringList expandName(const QString &name)
{
    static const QRegularExpression brace(QStringLiteral("\\{(\\d+)-(\\d+)\\}"));
    const QRegularExpressionMatch m = brace.match(name);
    // A name without a range ends the recursion and stands for itself.
    if (!m.hasMatch())
        return {name};
    QStringList names;
    // Both ends are included; a range whose first number is above its last gives no names.
    const int first = m.captured(1).toInt();
    const int last = m.captured(2).toInt();
    for (int n = first; n <= last; ++n) {
        QString one = name;
        // Each pass starts from a fresh copy, so the match offsets, which belong to the original
        // name, still fit.
        one.replace(m.capturedStart(), m.capturedLength(), QString::number(n));
        // Only the leftmost range has been replaced, and the recursion unrolls the rest:
        // Dm{1-3}T{1-3} becomes Dm1T{1-3}, then Dm1T1 to Dm1T3. The leftmost number therefore
        // changes slowest.
        names << expandName(one);
    }
    return names;
}

// spec: the type code, with "=value" for a numeric field's default ("S=1").
db::FieldDef parseType(const QString &table, const QString &name, const QString &spec)
{
    db::FieldDef f;
    f.name = name;
    const qsizetype equals = spec.indexOf('=');
    const QString code = equals < 0 ? spec : spec.left(equals);
    // An empty code, as in "=1", gives a null character, which matches no type and is rejected
    // below.
    const QChar c = code.isEmpty() ? QChar() : code.at(0);
    // Despite its name this flag covers the whole spec: every code but A must be a single letter,
    // so "S2" fails.
    bool sizeOk = code.size() == 1;
    if (c == 'A') {
        f.type = db::FieldType::Alpha;
        // A30 gives size 30. A bare "A" fails the conversion, and sizes outside 1 to 255 are
        // refused.
        f.size = code.mid(1).toInt(&sizeOk);
        sizeOk = sizeOk && f.size > 0 && f.size <= 255;
    } else if (c == 'S') {
        f.type = db::FieldType::Short;
    } else if (c == 'I') {
        f.type = db::FieldType::Long;
    } else if (c == 'N') {
        f.type = db::FieldType::Number;
    } else if (c == 'D') {
        f.type = db::FieldType::Date;
    } else if (c == 'L') {
        f.type = db::FieldType::Logical;
    } else if (c == '+') {
        f.type = db::FieldType::AutoInc;
    } else if (c == 'M') {
        f.type = db::FieldType::Memo;
    } else if (c == 'F') {
        f.type = db::FieldType::FmtMemo;
    } else if (c == 'G') {
        f.type = db::FieldType::Graphic;
    } else if (c == 'B') {
        f.type = db::FieldType::Blob;
    } else {
        sizeOk = false;
    }
    if (sizeOk && equals >= 0) {
        const QString initial = spec.mid(equals + 1);
        QVariant value;
        if (f.type == db::FieldType::Short || f.type == db::FieldType::Long)
            value = initial.toLongLong(&sizeOk);
        else if (f.type == db::FieldType::Number)
            value = initial.toDouble(&sizeOk);
        else
            sizeOk = false;
        // Two layouts of the same table name in different homes share one entry here.
        if (sizeOk)
            layoutDefaults()[table.toLower()].insert(name, value);
    }
    // qFatal ends the program, so a mistyped layout shows at the first use of layouts(), before a
    // table is made from it.
    if (!sizeOk)
        qFatal("Layout of %s: bad type '%s' for %s", qPrintable(table), qPrintable(spec),
               qPrintable(name));
    return f;
}

} // namespace

// Builds one layout from its strings. Field order in the text becomes column order, and a range
// such as T{1-5} takes its place as five consecutive columns.
Layout define(const char *name, Home home, const char *key, const char *fields,
              std::initializer_list<Index> indexes)
{
    Layout layout;
    layout.home = home;
    layout.def.name = QString::fromUtf8(name);
    const QStringList items = QString::fromUtf8(fields).split(',', Qt::SkipEmptyParts);
    for (const QString &item : items) {
        // simplified() drops the blank left after each comma and folds repeated spaces, so an item
        // is exactly a name and a type; a field name cannot hold a space.
        const QStringList parts = item.simplified().split(' ');
        if (parts.size() != 2)
            qFatal("Layout of %s: cannot read '%s'", name, qPrintable(item));
        for (const QString &one : expandName(parts.at(0)))
            layout.def.fields << parseType(layout.def.name, one, parts.at(1));
    }
    const QString keyFields = QString::fromUtf8(key);
    // Without key fields the table gets no primary key, and nothing here then keeps its rows
    // distinct.
    if (!keyFields.isEmpty()) {
        db::IndexDef pk;
        pk.fields = keyFields.split(';');
        pk.primary = true;
        pk.unique = true;
        layout.def.indexes << pk;
    }
    for (const Index &index : indexes) {
        db::IndexDef def;
        def.name = QString::fromUtf8(index.name);
        def.fields = QString::fromUtf8(index.fields).split(';');
        def.unique = index.flags & Unique;
        def.descending = index.flags & Desc;
        // Secondary indexes ignore case unless flagged otherwise.
        def.caseInsensitive = !(index.flags & CaseSensitive);
        layout.def.indexes << def;
    }
    return layout;
}

} // namespace detail

const QList<Layout> &layouts()
{
    // Built on the first call and kept afterwards, so pointers into it, such as those table()
    // returns, stay valid while the program runs.
    static const QList<Layout> all = [] {
        QList<Layout> list;
        list << detail::settingsLayouts() << detail::structureLayouts()
             << detail::codeLayouts() << detail::pupilLayouts() << detail::gradeLayouts()
             << detail::orientationLayouts() << detail::staffLayouts()
             << detail::workLayouts();
        return list;
    }();
    return all;
}

// Scans in list order and stops at the first match, which decides the home when a table has two.
static const Layout *find(const QString &name)
{
    for (const Layout &layout : layouts()) {
        if (layout.def.name.compare(name, Qt::CaseInsensitive) == 0)
            return &layout;
    }
    return nullptr;
}

const db::TableDef *table(const QString &name)
{
    const Layout *layout = find(name);
    return layout ? &layout->def : nullptr;
}

// An unknown name looks the same as a data table here; use table() to tell them apart.
Home homeOf(const QString &name)
{
    const Layout *layout = find(name);
    return layout ? layout->home : Home::Data;
}

void createTables(db::Database &database, Home home)
{
    // createEmptySchool already holds a transaction when it calls this, so the two nest. A throw
    // while creating a table skips the commit.
    db::Transaction transaction(database);
    for (const Layout &layout : layouts()) {
        if (layout.home == home && !database.tableExists(layout.def.name))
            createTable(database, layout.def);
    }
    transaction.commit();
}

db::Defaults defaultsOf(const QString &table)
{
    layouts(); // the layouts read, with their defaults
    return detail::layoutDefaults().value(table.toLower());
}

// Defaults are looked up by the table's name, not carried in the definition passed in.
void createTable(db::Database &database, const db::TableDef &layout)
{
    db::createTable(database, layout, defaultsOf(layout.name));
}

// Adds to existing data tables the defaults their layouts declare but the database lacks, and
// gives the names of the tables rebuilt. A default already present is kept even if its value
// differs.
QStringList giveDefaults(db::Database &database)
{
    QStringList rebuilt;
    for (const Layout &layout : layouts()) {
        const db::Defaults wanted = defaultsOf(layout.def.name);
        if (layout.home != Home::Data || wanted.isEmpty())
            continue;
        // Caught per table: a database error leaves that table out of the result and the loop goes
        // on to the next.
        try {
            if (!database.tableExists(layout.def.name))
                continue;
            const db::TableDef current = database.tableDef(layout.def.name);
            const db::Defaults present = db::tableDefaults(database, current.name);
            db::Defaults missing;
            for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
                const db::FieldDef *field = current.field(it.key());
                // Columns the table lacks are not added here; that is the work of addColumns.
                if (!field)
                    continue;
                bool has = false;
                // Compared one by one because the stored spelling may differ in case from the
                // layout's.
                for (auto p = present.cbegin(); p != present.cend() && !has; ++p)
                    has = p.key().compare(it.key(), Qt::CaseInsensitive) == 0;
                if (!has)
                    missing.insert(field->name, it.value());
            }
            if (missing.isEmpty())
                continue;
            // The table as it stands, its columns, indexes and rows, with the defaults added.
            db::restructure(database, current, missing);
            rebuilt << current.name;
        } catch (const db::Error &) {
        }
    }
    return rebuilt;
}

QStringList addColumns(db::Database &database, const QString &table, const QStringList &columns)
{
    QStringList added;
    // The parameter hides the function of the same name, hence the qualifier.
    const db::TableDef *layout = schema::table(table);
    if (!layout || !database.tableExists(table))
        return added;
    // Read once before the loop, so each column should be named only once per call. No transaction
    // is opened here; a caller that wants all columns or none must hold one.
    const db::TableDef current = database.tableDef(table);
    for (const QString &column : columns) {
        const db::FieldDef *field = layout->field(column);
        if (!field || current.field(column))
            continue;
        // Names come from the layouts, never from the user.
        database.execSql(QStringLiteral("ALTER TABLE \"%1\" ADD \"%2\" %3")
                             .arg(current.name, field->name,
                                  db::declaredType(field->type, field->size)));
        added << field->name;
    }
    return added;
}

void createEmptySchool(const QString &dataFolder)
{
    const QString folder = db::Database::resolvePath(dataFolder);
    if (!QDir().mkpath(folder))
        throw db::Error(QStringLiteral("Cannot create the folder %1").arg(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("school.db"));
    // This check must stay ahead of the try block, whose handler deletes the file: inside it, an
    // existing school would be removed.
    if (QFile::exists(file))
        throw db::Error(QStringLiteral("The folder already holds a school: %1").arg(file));
    try {
        db::Database database(QStringLiteral("NewSchool"), folder);
        database.open();
        // Tables and seeded rows are committed together.
        db::Transaction transaction(database);
        createTables(database, Home::Data);
        seed(database);
        transaction.commit();
        database.close();
    } catch (...) {
        // Unwinding has already destroyed the transaction and the database object, so neither is
        // in use when the files are removed.
        QFile::remove(file);
        QFile::remove(file + QStringLiteral("-journal"));
        throw;
    }
}

} // namespace schema
