#pragma once

// Inside the layer only: the state of a dataset.

#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/Filter.h"

#include <QHash>
#include <QMetaObject>
#include <QPointer>

#include <memory>
#include <vector>

namespace db {

struct Dataset::Private
{
    explicit Private(Dataset *owner)
        : q(owner)
    {
    }

    Dataset *q;
    QString name;
    Database *database = nullptr;
    Database *openedOn = nullptr;
    bool active = false;
    State state = State::Inactive;

    // Every field object ever made (never destroyed before the dataset: handlers and controls
    // keep references); `fields` holds those of the open layout, in order.
    std::vector<std::unique_ptr<Field>> all;
    std::vector<Field *> fields;
    QHash<QString, Field *> byName; // lower-case name → field (of `all`)
    // names as the code writes them → byName's field; cleared whenever byName grows
    QHash<QString, Field *> byWrittenName;
    bool layoutBound = false; // fields bound to `columns` since the last open
    std::vector<int> fieldColumn;   // per field: its column, -1 for calculated and lookup
    std::vector<QVariant> calcValues;
    bool hasCalc = false;

    std::vector<Column> columns;
    QHash<QString, int> columnByName; // lower-case
    std::vector<Row> rows;
    int current = -1;
    bool eof = true;
    bool bof = true;

    Row buffer;       // the row being edited or inserted
    bool modified = false;
    int insertAt = 0; // where an inserted row shows until it is posted
    const Row *probe = nullptr; // row under test by onFilterRecord, or read by a grid
    bool readRow = false;       // probe set by setReadRow()
    std::vector<QVariant> savedCalc;
    bool calculating = false;

    QString filterText;
    detail::Filter filter;
    bool filtered = false;

    QString indexFieldNames;
    QString indexName;
    QStringList order;          // fields of the current order
    std::vector<bool> orderDesc;
    std::vector<int> sortColumns; // order + tie fields, as columns
    std::vector<bool> sortDesc;

    QPointer<DataSource> master;
    QString masterFields;
    QMetaObject::Connection masterState;

    bool cachedUpdates = false;
    qint64 nextCachedKey = -1; // keys of rows inserted in memory only

    // Indexes for lookup and locate, keyed by the key fields' text: built on the second search
    // since the rows last changed, dropped whenever they change.
    struct KeyIndex
    {
        std::vector<int> columns;
        bool usable = true;        // false: a column mixes numbers and texts, or holds others
        std::vector<bool> numeric; // per column: numbers (else texts)
        QHash<QString, QHash<QString, int>> byForm; // per key form: key → first row
    };
    QHash<QString, KeyIndex> keyIndexes;
    // Names parsed once per layout: the key fields of each lookup field, and lookup()'s result
    // fields (column, field).
    struct LookupKeys
    {
        QString text;
        std::vector<Field *> fields;
    };
    QHash<const Field *, LookupKeys> lookupKeys;
    QHash<QString, std::vector<std::pair<int, Field *>>> resultFields;
    int searchesSinceChange = 0;
    void rowsChanged()
    {
        keyIndexes.clear();
        searchesSinceChange = 0;
    }

    QList<DataSource *> sources;
    int disabled = 0;
    bool pendingChange = false;

    // Values
    const QVariant &fieldValue(int index) const;
    void setFieldValue(Field *field, const QVariant &value);
    const QVariant &rowColumn(const Row &row, int column) const
    {
        return row.values[size_t(column)];
    }

    // Layout and rows
    void load(); // reads, binds fields and filter, sorts, filters
    void bindFields();
    void bindFilter(detail::Filter &filter);
    void resolveOrder();
    bool passes(const Row &row);
    bool inMasterRange(const Row &row) const;
    int compareRows(const Row &a, const Row &b) const;
    int positionFor(const Row &row) const; // where row goes in the order

    // Cursor
    void scrolled(); // calc fields, afterScroll, notify
    void calculate();
    void notifyData(Field *field);
    void notifyState();
    void checkActive() const;
    void masterChanged(Field *field);
};

namespace detail {
// Compares two stored values of a type: empty lowest, numbers, texts with the ARABIC collation.
int compareValues(const QVariant &a, const QVariant &b, FieldType type);
// Equality for locate/lookup across types (a float key against a short field).
bool sameValue(const QVariant &stored, const QVariant &wanted, bool caseInsensitive,
               bool partial);
} // namespace detail

} // namespace db
