/*
 * Moves the rows of a dataset into a table by appending, updating, or both, or by recreating the
 * table from the source. batchMove() runs each attempt in its own transaction and commits only
 * after the last row; if the first field list fails, it can start again with a second one. move()
 * pairs the fields by name, prepares the SQL texts once, then converts each row, looks for its key
 * where the mode asks for it, and updates or inserts.
 */
#include "platform/db/BatchMove.h"

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Sqlite.h"
#include "platform/db/Table.h"

#include <memory>

namespace db {

using detail::quoted;

namespace {

// Returns the number of rows inserted or updated. It opens no transaction and relies on the
// caller's.
int move(Dataset &source, Table &destination, Database &db, BatchMode mode,
         const QStringList &fields)
{
    // Read from the database itself, so in Copy mode the table must already have been recreated.
    const TableDef def = db.tableDef(tableNameOf(destination.tableName()));
    // pairs of (source field, destination field definition)
    QList<QPair<Field *, FieldDef>> mapping;
    // Without a list, source fields that the destination lacks are left out silently. With a list,
    // a name missing on either side is an error.
    if (fields.isEmpty()) {
        for (Field *f : source.fields()) {
            if (f->kind() != FieldKind::Data)
                continue;
            if (const FieldDef *fd = def.field(f->name()))
                mapping.append({f, *fd});
        }
    } else {
        for (const QString &name : fields) {
            const FieldDef *fd = def.field(name);
            Field *f = source.findField(name);
            if (!fd || !f)
                throw Error(QStringLiteral("الحقل %1 غير موجود في %2 و%3 معا")
                                .arg(name, source.name(), def.name));
            mapping.append({f, *fd});
        }
    }
    if (mapping.isEmpty())
        throw Error(QStringLiteral("لا يوجد أي حقل مشترك بين %1 و%2")
                        .arg(source.name(), def.name));

    // destination autoincrement fields that nothing fills are numbered here
    QList<FieldDef> counters;
    for (const FieldDef &fd : def.fields) {
        bool mapped = false;
        for (const auto &m : mapping)
            mapped = mapped || m.second.name == fd.name;
        if (!mapped && fd.type == FieldType::AutoInc)
            counters << fd;
    }
    // The mapped fields come first and the counters after them; the values are bound further down
    // in the same order.
    QStringList names;
    QStringList marks;
    for (const auto &m : mapping) {
        names << quoted(m.second.name);
        marks << QStringLiteral("?");
    }
    for (const FieldDef &fd : counters) {
        names << quoted(fd.name);
        marks << QStringLiteral("?");
    }
    const QString insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(quoted(def.name), names.join(", "), marks.join(", "));
    QStringList sets;
    for (const auto &m : mapping)
        sets << quoted(m.second.name) + QStringLiteral(" = ?");
    const QString updateSql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                  .arg(quoted(def.name), sets.join(", "));
    QString findSql;
    QList<int> keyPositions;
    // In other modes findSql stays empty, so no row is looked up and each one is inserted.
    if (mode == BatchMode::Update || mode == BatchMode::AppendUpdate) {
        const IndexDef *pk = def.primaryKey();
        if (!pk)
            throw Error(QStringLiteral("ليس للجدول %1 مفتاح أساسي تعدل به سجلاته")
                            .arg(def.name));
        QStringList where;
        for (const QString &k : pk->fields) {
            int pos = -1;
            for (int i = 0; i < mapping.size(); ++i) {
                if (mapping.at(i).second.name.compare(k, Qt::CaseInsensitive) == 0)
                    pos = i;
            }
            if (pos < 0)
                throw Error(QStringLiteral("حقل المفتاح %1 للجدول %2 غير منقول").arg(k, def.name));
            // Holds positions in the mapping, which are also positions in a row's values. The test
            // uses IS and not =, because in SQLite only IS matches a null key with a null.
            keyPositions << pos;
            where << quoted(k) + QStringLiteral(" IS ?");
        }
        findSql = QStringLiteral("SELECT rowid FROM %1 WHERE %2")
                      .arg(quoted(def.name), where.join(QStringLiteral(" AND ")));
    }

    // converts to the destination's types, cutting texts to its sizes
    std::vector<std::unique_ptr<Field>> converters;
    for (const auto &m : mapping)
        converters.push_back(std::make_unique<Field>(nullptr, m.second.name, m.second.type,
                                                     m.second.size, FieldKind::Data));
    source.open();
    int moved = 0;
    for (source.first(); !source.eof(); source.next()) {
        // Conversion comes before the key lookup, so keys are compared as they are stored: a text
        // cut to 10 characters is searched by those 10.
        QVariantList values;
        for (int i = 0; i < mapping.size(); ++i)
            values << converters[size_t(i)]->convert(mapping.at(i).first->value());
        // Stays -1 when the mode needs no lookup or no row has the key.
        qint64 existing = -1;
        if (!findSql.isEmpty()) {
            detail::Statement find(db, findSql);
            for (int i = 0; i < keyPositions.size(); ++i)
                find.bind(i + 1, values.at(keyPositions.at(i)));
            if (find.step())
                existing = sqlite3_column_int64(find.handle(), 0);
        }
        // Rows written earlier in this loop are found too, so if the source repeats a key, its
        // last row wins and each one is counted.
        if (existing >= 0) {
            detail::Statement up(db, updateSql);
            // SQL parameters count from 1: with three mapped fields the values take 1 to 3 and the
            // rowid 4.
            int i = 1;
            for (const QVariant &v : values)
                up.bind(i++, v);
            up.bind(i, existing);
            up.run();
            ++moved;
            continue;
        }
        // Update never adds rows; a source row without a match is skipped and not counted.
        if (mode == BatchMode::Update)
            continue;
        detail::Statement ins(db, insertSql);
        int i = 1;
        for (const QVariant &v : values)
            ins.bind(i++, v);
        // The maximum is read again for each row, so it includes the row just inserted: after 41
        // comes 42. In an empty table max() is null, which coalesce turns into 0, giving 1.
        for (const FieldDef &fd : counters) {
            detail::Statement next(db, QStringLiteral("SELECT coalesce(max(%1), 0) + 1 FROM %2")
                                           .arg(quoted(fd.name), quoted(def.name)));
            next.step();
            ins.bind(i++, qint64(sqlite3_column_int64(next.handle(), 0)));
        }
        ins.run();
        ++moved;
    }
    return moved;
}

} // namespace

int batchMove(Dataset &source, Table &destination, BatchMode mode, const QStringList &fields,
              const QStringList &fallbackFields)
{
    // The transaction belongs to the destination's database, or to the work database when the
    // table names none.
    Database &db = destination.database() ? *destination.database() : Database::work();
    auto attempt = [&](const QStringList &list) {
        Transaction t(db);
        // The new table gets only the names, types and sizes of the source's data fields, limited
        // to the list if there is one. A field of unknown type becomes a Memo.
        if (mode == BatchMode::Copy) {
            TableDef def;
            def.name = tableNameOf(destination.tableName());
            for (Field *f : source.fields()) {
                if (f->kind() == FieldKind::Data
                    && (list.isEmpty() || list.contains(f->name(), Qt::CaseInsensitive)))
                    def.fields << FieldDef{f->name(),
                                           f->type() == FieldType::Unknown ? FieldType::Memo
                                                                           : f->type(),
                                           f->size()};
            }
            // The table is about to be dropped, so the destination must not still be open on it.
            destination.close();
            db.deleteTable(def.name);
            db.createTable(def);
        }
        // A table just recreated is empty and has nothing to update, so Copy continues as Append.
        const int n = move(source, destination, db,
                           mode == BatchMode::Copy ? BatchMode::Append : mode, list);
        t.commit();
        return n;
    };
    // Needed before the first attempt, because Copy reads the source's fields before move() opens
    // it.
    source.open();
    int n = 0;
    try {
        n = attempt(fields);
    } catch (const Error &) {
        // Any db::Error leads here, not only a missing field. An empty fallback list means no
        // second attempt, although an empty first list means the common fields. The retry starts
        // again from the first source row, and its own error goes to the caller.
        if (fallbackFields.isEmpty())
            throw;
        n = attempt(fallbackFields);
    }
    // The rows were written by SQL and not through the table object, so an open destination has to
    // read them again.
    if (destination.isActive())
        destination.refresh();
    return n;
}

} // namespace db
