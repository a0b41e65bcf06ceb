// A dataset's filter and order: set while it is open, the rows are read again.
#include "platform/db/Dataset.h"

#include "platform/db/DatasetPrivate.h"
#include "platform/db/DatasetShared.h"
#include "platform/db/Error.h"
#include "platform/db/Sqlite.h"
#include "platform/db/Filter.h"

#include <algorithm>

namespace db {

using detail::splitNames;

namespace {

// A filter's field in a message: its display label where the dataset has the field.
QString filterCaption(Dataset &ds, const QString &name)
{
    const Field *f = ds.findField(name);
    return f ? detail::fieldCaption(*f) : name;
}

} // namespace

void Dataset::Private::resolveOrder()
{
    // a detail re-read as its master moves keeps its order
    if (indexName.isEmpty() && !indexFieldNames.isEmpty() && !orderFrom.isEmpty()
        && orderFrom == indexFieldNames)
        return;
    orderFrom.clear();
    QStringList names;
    if (!indexName.isEmpty()) {
        names = q->indexFields(indexName);
        if (names.isEmpty())
            throw Error(QStringLiteral("الفهرس %1 غير موجود في %2").arg(indexName, name));
    } else if (!indexFieldNames.isEmpty()) {
        names = splitNames(indexFieldNames);
    } else {
        names = q->indexFields(QString());
    }
    order.clear();
    orderDesc.clear();
    for (const QString &n : names) {
        if (n.endsWith(QLatin1String(" DESC"))) {
            order << n.chopped(5);
            orderDesc.push_back(true);
        } else {
            order << n;
            orderDesc.push_back(false);
        }
    }
    if (indexName.isEmpty())
        orderFrom = indexFieldNames;
}

void Dataset::Private::bindFilter(detail::Filter &f)
{
    f.bind([this](const QString &fieldName, int &index, FieldType &type) {
        const int col = columnByName.value(fieldName.toLower(), -1);
        if (col < 0)
            return false;
        index = col;
        type = columns[size_t(col)].type;
        return true;
    }, [this](const QString &fieldName) { return filterCaption(*q, fieldName); });
}

QString Dataset::filter() const
{
    return d->filterText;
}

void Dataset::setFilter(const QString &filter)
{
    detail::Filter parsed = detail::Filter::parse(filter);
    const bool reread = d->active && d->filtered;
    if (reread) {
        if (!parsed.isEmpty())
            d->bindFilter(parsed);
        d->saveBeforeChange(); // a refused save keeps the old filter
    }
    d->filterText = filter;
    d->filter = parsed;
    if (reread)
        requery();
}

bool Dataset::isFiltered() const
{
    return d->filtered;
}

void Dataset::setFiltered(bool filtered)
{
    if (filtered == d->filtered)
        return;
    if (d->active) {
        if (filtered && !d->filter.isEmpty())
            d->bindFilter(d->filter);
        d->saveBeforeChange(); // a refused save keeps the rows as they were filtered
    }
    d->filtered = filtered;
    if (d->active)
        requery();
}

static void reorder(Dataset::Private &d, const QString &fields, const QString &index)
{
    if (d.active) {
        d.fresh();
        d.saveBeforeChange(); // a refused save keeps the old order
    }
    const QString oldFields = d.indexFieldNames;
    const QString oldIndex = d.indexName;
    d.indexFieldNames = fields;
    d.indexName = index;
    if (!d.active)
        return;
    const bool had = d.current >= 0;
    const qint64 key = had ? d.rows[size_t(d.current)].key : 0;
    try {
        d.load();
    } catch (...) {
        d.indexFieldNames = oldFields;
        d.indexName = oldIndex;
        d.load();
        throw;
    }
    d.current = d.rows.empty() ? -1 : 0;
    for (size_t i = 0; had && i < d.rows.size(); ++i) {
        if (d.rows[i].key == key) {
            d.current = int(i);
            break;
        }
    }
    d.bof = d.current <= 0;
    d.eof = d.rows.empty();
    d.scrolled();
}

QString Dataset::indexFieldNames() const
{
    return d->indexFieldNames;
}

void Dataset::setIndexFieldNames(const QString &fields)
{
    if (fields == d->indexFieldNames && d->indexName.isEmpty())
        return;
    reorder(*d, fields, QString());
}

QString Dataset::indexName() const
{
    return d->indexName;
}

void Dataset::setIndexName(const QString &name)
{
    if (name == d->indexName && d->indexFieldNames.isEmpty())
        return;
    reorder(*d, QString(), name);
}

QStringList Dataset::orderFields() const
{
    if (d->active)
        return d->order;
    if (!d->indexFieldNames.isEmpty())
        return splitNames(d->indexFieldNames);
    return d->order;
}

QStringList Dataset::indexFields(const QString &)
{
    return {};
}

std::vector<int> Dataset::prepareFilter(const std::vector<Column> &columns)
{
    std::vector<int> used;
    if (!d->filtered || d->filter.isEmpty() || onFilterRecord)
        return used;
    // A table gives the same column names at each read: their lower-case index is kept. The
    // names kept hold their texts, so the same text pointers are the same names.
    Private::FilterNames &kept = d->filterNames;
    const bool same = kept.names.size() == columns.size()
                      && std::equal(columns.begin(), columns.end(), kept.names.begin(),
                                    [](const Column &c, const QString &name) {
                                        return c.name.constData() == name.constData()
                                               && c.name.size() == name.size();
                                    });
    if (!same) {
        kept.names.clear();
        kept.byName.clear();
        for (size_t c = 0; c < columns.size(); ++c) {
            kept.names.push_back(columns[c].name);
            const QString key = columns[c].name.toLower();
            if (!kept.byName.contains(key))
                kept.byName.insert(key, int(c));
        }
    }
    const QHash<QString, int> &byName = kept.byName;
    d->filter.bind([&](const QString &fieldName, int &index, FieldType &type) {
        const int col = byName.value(fieldName.toLower(), -1);
        if (col < 0)
            return false;
        index = col;
        type = columns[size_t(col)].type;
        if (std::find(used.begin(), used.end(), col) == used.end())
            used.push_back(col);
        return true;
    }, [this](const QString &fieldName) { return filterCaption(*this, fieldName); });
    return used;
}

bool Dataset::passesFilter(const Row &row) const
{
    if (!d->filtered || d->filter.isEmpty())
        return true;
    return d->filter.matches([&row](int col) -> const QVariant & {
        return row.values[size_t(col)];
    });
}

} // namespace db
