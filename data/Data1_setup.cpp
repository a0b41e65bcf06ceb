// How the components are declared: tables, queries, links, data sources and extra fields.
#include "data/Data1.h"

#include "data/schema/Schema.h"
#include "platform/db/Error.h"

// Gives the set-up methods one short way to declare each kind of component. table() and query()
// tie a dataset to Data and record its address in m_datasets, so the dataset must outlive that
// list. lookup() only queues a request in m_lookups; addLookups() turns the queue into fields, and
// must run once the tables looked up in have their table names. calculated() adds its fields at
// once.
void TData1::table(db::Table &dataset, const QString &name, const QString &tableName,
                   const QString &indexFieldNames)
{
    dataset.setName(name);
    dataset.setDatabase(&Data);
    dataset.setTableName(tableName);
    if (!indexFieldNames.isEmpty())
        dataset.setIndexFieldNames(indexFieldNames);
    // Filtered with an empty filter: nothing hidden until some code sets one.
    dataset.setFiltered(true);
    m_datasets.append(&dataset);
}

void TData1::query(db::Query &dataset, const QString &name, const QStringList &lines)
{
    dataset.setName(name);
    dataset.setDatabase(&Data);
    // The line break keeps the last word of one line apart from the first word of the next.
    dataset.setSql(lines.join(QLatin1Char('\n')));
    m_datasets.append(&dataset);
}

void TData1::link(db::Dataset &detail, db::DataSource &master, const QString &masterFields)
{
    detail.setMasterSource(&master, masterFields);
}

void TData1::source(db::DataSource &source, db::Dataset &dataset, bool autoEdit)
{
    source.setDataset(&dataset);
    source.setAutoEdit(autoEdit);
}

void TData1::calculated(db::Dataset &dataset, const QStringList &fields)
{
    for (const QString &entry : fields) {
        // An entry is a name, a colon, a type letter and, for A, a size: "annee:A12" gives annee,
        // Alpha, 12. At least one letter must follow the colon, since at(0) is read without a
        // test.
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        const QString name = entry.left(colon);
        const QString type = entry.mid(colon + 1);
        switch (type.at(0).toLatin1()) {
        case 'A':
            dataset.addCalculatedField(name, db::FieldType::Alpha, type.mid(1).toInt());
            break;
        case 'N':
            dataset.addCalculatedField(name, db::FieldType::Number);
            break;
        case 'S':
            dataset.addCalculatedField(name, db::FieldType::Short);
            break;
        case 'I':
            dataset.addCalculatedField(name, db::FieldType::Long);
            break;
        case 'D':
            dataset.addCalculatedField(name, db::FieldType::Date);
            break;
        default:
            throw db::Error(QStringLiteral("calculated field %1: unknown type").arg(entry));
        }
    }
}

void TData1::lookup(db::Dataset &dataset, const QString &name, const QString &keyFields,
                    db::Dataset &from, const QString &lookupKeys, const QString &result,
                    db::FieldType type, int size)
{
    m_lookups.append({&dataset, name, keyFields, &from, lookupKeys, result, type, size});
}

void TData1::addLookups()
{
    for (PendingLookup &l : m_lookups) {
        // A type given by the caller is kept. An Unknown one is read from the schema, which needs
        // a table as the source; if the table or the field is not found there, it stays Unknown.
        if (l.type == db::FieldType::Unknown) {
            if (auto *t = dynamic_cast<db::Table *>(l.from)) {
                const db::TableDef *def = schema::table(db::tableNameOf(t->tableName()));
                const db::FieldDef *field = def ? def->field(l.result) : nullptr;
                if (field) {
                    // The field shows a number taken from another row, so it must not count up by
                    // itself.
                    l.type = field->type == db::FieldType::AutoInc ? db::FieldType::Long
                                                                   : field->type;
                    l.size = field->size;
                }
            }
        }
        l.dataset->addLookupField(l.name, l.type, l.size, l.from, l.keyFields, l.lookupKeys,
                                  l.result);
    }
    // A second call would otherwise add the same fields again.
    m_lookups.clear();
}
