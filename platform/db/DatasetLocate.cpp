// Searching a dataset's rows: locate, lookup and the key indexes that spare a scan.
#include "platform/db/Dataset.h"

#include "platform/db/DatasetPrivate.h"
#include "platform/db/DatasetShared.h"
#include "platform/db/Error.h"
#include "platform/db/Variants.h"

#include <cmath>
#include <cstring>

namespace db {

using detail::fire;
using detail::splitNames;
using detail::isEmptyKey;

static std::vector<int> columnsOf(Dataset::Private &d, const QString &list)
{
    std::vector<int> cols;
    for (const QString &n : splitNames(list)) {
        const int col = d.columnByName.value(n.toLower(), -1);
        if (col < 0)
            throw Error(QStringLiteral("الحقل «%1» غير موجود في %2").arg(n, d.name));
        cols.push_back(col);
    }
    return cols;
}

namespace {

bool isPlainNumber(const QVariant &v)
{
    return detail::isNumber(v) && typeIdOf(v) != QMetaType::Bool;
}

// Key parts that compare equal exactly when sameValue() finds the values equal.
quint64 numberBits(double x)
{
    if (x == 0)
        x = 0; // -0 and 0 are one key
    quint64 bits;
    memcpy(&bits, &x, sizeof bits);
    return bits;
}

void appendNumberKey(QString &key, double x)
{
    const quint64 bits = numberBits(x);
    key += QLatin1Char('n');
    for (int i = 0; i < 4; ++i)
        key += QChar(ushort(bits >> (16 * i)));
}

void appendTextKey(QString &key, const QString &text)
{
    key += QLatin1Char('s');
    key += QChar(ushort(text.size()));
    key += QChar(ushort(text.size() >> 16));
    key += text;
}

void buildKeyIndex(Dataset::Private &d, Dataset::Private::KeyIndex &index, const QString &form)
{
    QHash<QString, int> &map = index.byForm[form];
    map.reserve(qsizetype(d.rows.size()));
    QString key;
    for (size_t r = 0; r < d.rows.size(); ++r) {
        key.clear();
        bool possible = true;
        for (size_t i = 0; i < index.columns.size() && possible; ++i) {
            const QVariant &v = d.rows[r].values[size_t(index.columns[i])];
            if (isEmptyKey(v)) {
                key += QLatin1Char('e');
            } else if (form.at(qsizetype(i)) == QLatin1Char('n')) {
                // a text that is no number never equals a number
                const double x = v.toDouble(&possible);
                possible = possible && !std::isnan(x);
                if (possible)
                    appendNumberKey(key, x);
            } else {
                appendTextKey(key, v.toString());
            }
        }
        if (possible)
            if (!map.contains(key))
                map.insert(key, int(r)); // the first match wins
    }
}

// One numeric key field (a code, a number): the rows by the bits of their number, as the
// general index's form "n" finds them.
void buildNumberIndex(Dataset::Private &d, Dataset::Private::KeyIndex &index)
{
    index.byNumber.reserve(qsizetype(d.rows.size()));
    const size_t col = size_t(index.columns.front());
    for (size_t r = 0; r < d.rows.size(); ++r) {
        const QVariant &v = d.rows[r].values[col];
        if (isEmptyKey(v))
            continue;
        bool ok = false;
        const double x = v.toDouble(&ok);
        if (ok && !std::isnan(x) && !index.byNumber.contains(numberBits(x)))
            index.byNumber.insert(numberBits(x), int(r)); // the first match wins
    }
    index.numbersBuilt = true;
}

// The row found through an index; false when the search must scan the rows instead.
bool findIndexed(Dataset::Private &d, const QString &fields, const QVariantList &values,
                 int &row)
{
    // a locate in a loop that posts between searches never pays for building an index
    if (++d.searchesSinceChange < 2)
        return false;
    auto it = d.keyIndexes.find(fields);
    if (it == d.keyIndexes.end()) {
        Dataset::Private::KeyIndex index;
        index.columns = columnsOf(d, fields);
        for (int col : index.columns) {
            bool numbers = false;
            bool texts = false;
            for (const auto &r : d.rows) {
                const QVariant &v = r.values[size_t(col)];
                if (isEmptyKey(v))
                    continue;
                if (isPlainNumber(v))
                    numbers = true;
                else if (typeIdOf(v) == QMetaType::QString)
                    texts = true;
                else
                    index.usable = false;
            }
            index.usable = index.usable && !(numbers && texts);
            index.numeric.push_back(numbers);
        }
        it = d.keyIndexes.insert(fields, index);
    }
    Dataset::Private::KeyIndex &index = *it;
    if (!index.usable || index.columns.size() != size_t(values.size()))
        return false;
    if (index.columns.size() == 1 && index.numeric.front()) {
        const QVariant &w = values.front();
        if (!isEmptyKey(w) && isPlainNumber(w)) {
            const double y = w.toDouble();
            if (std::isnan(y))
                return false;
            if (!index.numbersBuilt)
                buildNumberIndex(d, index);
            row = index.byNumber.value(numberBits(y), -1);
            return true;
        }
    }
    QString form;
    QString key;
    for (size_t i = 0; i < index.columns.size(); ++i) {
        const QVariant &w = values.at(qsizetype(i));
        const bool numeric = index.numeric[i];
        if (isEmptyKey(w)) {
            form += QLatin1Char(numeric ? 'n' : 's');
            key += QLatin1Char('e');
        } else if (isPlainNumber(w) || (numeric && typeIdOf(w) == QMetaType::QString)) {
            bool ok = false;
            const double y = w.toDouble(&ok);
            if (std::isnan(y))
                return false;
            if (!ok) {
                row = -1; // a text that is no number against numbers
                return true;
            }
            form += QLatin1Char('n');
            appendNumberKey(key, y);
        } else if (typeIdOf(w) == QMetaType::QString) {
            form += QLatin1Char('s');
            appendTextKey(key, w.toString());
        } else {
            return false; // dates, logicals and others compare in their own ways
        }
    }
    if (!index.byForm.contains(form))
        buildKeyIndex(d, index, form);
    row = index.byForm.value(form).value(key, -1);
    return true;
}

} // namespace

static int findRow(Dataset::Private &d, const QString &fields, const QVariantList &values,
                   LocateOptions options)
{
    int found = -1;
    if (!options && findIndexed(d, fields, values, found))
        return found;
    const std::vector<int> cols = columnsOf(d, fields);
    if (cols.size() != size_t(values.size()))
        throw Error(QStringLiteral("%1 values for the fields %2").arg(values.size()).arg(fields));
    const bool ci = options.testFlag(LocateOption::CaseInsensitive);
    const bool partial = options.testFlag(LocateOption::PartialKey);
    for (size_t r = 0; r < d.rows.size(); ++r) {
        const auto &row = d.rows[r];
        bool all = true;
        for (size_t i = 0; i < cols.size() && all; ++i)
            all = detail::sameValue(row.values[size_t(cols[i])], values.at(qsizetype(i)), ci,
                                    partial);
        if (all)
            return int(r);
    }
    return -1;
}

bool Dataset::locate(const QString &fields, const QVariantList &values, LocateOptions options)
{
    d->checkActive();
    d->fresh();
    d->saveBeforeChange();
    const int r = findRow(*d, fields, values, options);
    if (r < 0)
        return false;
    fire(beforeScroll, *this);
    d->current = r;
    d->bof = d->eof = false;
    d->scrolled();
    return true;
}

bool Dataset::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    return locate(field, QVariantList{value}, options);
}

QVariant Dataset::lookup(const QString &fields, const QVariantList &values,
                         const QString &resultFields)
{
    return d->lookupResult(d->lookupRow(fields, values), resultFields);
}

int Dataset::Private::lookupRow(const QString &fields, const QVariantList &values)
{
    checkActive();
    fresh();
    return findRow(*this, fields, values, {});
}

int Dataset::Private::storedColumn(const QString &resultField) const
{
    if (resultField.contains(QLatin1Char(';')))
        return -1;
    const QString key = resultField.trimmed().toLower();
    const Field *f = byName.value(key);
    if (!f || f->kind() != FieldKind::Data)
        return -1;
    return columnByName.value(key, -1);
}

QVariant Dataset::Private::lookupResult(int r, const QString &resultFields)
{
    Private *d = this;
    if (r < 0)
        return {};
    auto named = d->resultFields.find(resultFields);
    if (named == d->resultFields.end()) {
        std::vector<std::pair<int, Field *>> list;
        for (const QString &n : splitNames(resultFields)) {
            const QString key = n.toLower();
            list.emplace_back(d->columnByName.value(key, -1), d->byName.value(key));
        }
        named = d->resultFields.insert(resultFields, list);
    }
    // one result field, the usual lookup: its value alone, no list made
    const auto valueAt = [&](size_t i) -> QVariant {
        const int col = (*named)[i].first;
        Field *f = (*named)[i].second;
        if (f && f->kind() == FieldKind::Data && col >= 0)
            return d->rows[size_t(r)].values[size_t(col)];
        if (!f || f->index() < 0 || d->state != State::Browse)
            throw Error(QStringLiteral("الحقل «%1» غير موجود في %2")
                            .arg(splitNames(resultFields).value(qsizetype(i)), d->name));
        if (r == d->current)
            return d->calcValue(size_t(f->index()));
        if (const CalcValues *kept = d->keptRow(r))
            return kept->at(size_t(f->index()));
        // a calculated field of that row: computed there, then back (the current row's
        // values put back as they were, unless its handler must run on each move)
        const int keep = d->current;
        CalcValues saved;
        const bool stale = d->calcStale;
        if (!d->eagerCalc)
            saved = d->calcValues;
        d->current = r;
        try {
            d->calculate();
        } catch (...) {
            d->current = keep;
            d->calcStale = true;
            throw;
        }
        QVariant value = d->calcValues.at(size_t(f->index()));
        d->keepRow(r);
        d->current = keep;
        if (d->eagerCalc) {
            d->calculate();
        } else {
            d->calcValues = std::move(saved);
            d->calcStale = stale;
        }
        return value;
    };
    if (named->size() == 1)
        return valueAt(0);
    QVariantList result;
    for (size_t i = 0; i < named->size(); ++i)
        result << valueAt(i);
    return result;
}

} // namespace db
