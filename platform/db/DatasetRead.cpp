// Reading a dataset's rows: binding its fields, sorting, and keeping the rows its filter passes.
#include "platform/db/Dataset.h"

#include "platform/db/DatasetPrivate.h"
#include "platform/db/DatasetShared.h"
#include "platform/db/Error.h"
#include "platform/db/Sqlite.h"
#include "platform/db/Variants.h"

#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <utility>

namespace db {

using detail::fire;

namespace detail {

// Gives the sign of a against b, smaller first. Two empties are equal, so empty rows tie and the
// next sort column decides between them. The type matters only for two non-numbers: numbers go by
// value whatever the column's type.
int compareValues(const QVariant &a, const QVariant &b, FieldType type)
{
    const bool an = isNullValue(a);
    const bool bn = isNullValue(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (isNumber(a) && isNumber(b)) {
        // Whole numbers are compared without going through double, which cannot tell
        // 9007199254740993 from 9007199254740992.
        if (typeIdOf(a) == QMetaType::LongLong && typeIdOf(b) == QMetaType::LongLong) {
            const qint64 x = a.toLongLong();
            const qint64 y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Stored dates are texts, compared character by character without the collation; year-first
    // text sorts in date order that way.
    if (type == FieldType::Date) {
        return QString::compare(a.toString(), b.toString());
    }
    // A text that reads as a number is compared by value: 5 against "12" gives -1. One that does
    // not, such as 5 against "abc", puts the number first.
    if (isNumber(a) != isNumber(b)) {
        // a number against a text: numbers first, as SQLite orders them
        bool ok = false;
        const double x = isNumber(a) ? a.toDouble() : a.toString().toDouble(&ok);
        const double y = isNumber(b) ? b.toDouble() : b.toString().toDouble(&ok);
        if (ok)
            return x < y ? -1 : (x > y ? 1 : 0);
        return isNumber(a) ? -1 : 1;
    }
    return compareArabic(a.toString(), b.toString());
}

bool sameValue(const QVariant &stored, const QVariant &wanted, bool caseInsensitive,
               bool partial)
{
    // An empty text counts as no value on both sides. This also settles an empty `wanted` with
    // `partial`: it finds empty values only, where startsWith() below would accept every text.
    const bool sn = isNullValue(stored) || (typeIdOf(stored) == QMetaType::QString
                                        && stored.toString().isEmpty());
    const bool wn = !wanted.isValid() || isNullValue(wanted)
                    || (typeIdOf(wanted) == QMetaType::QString && wanted.toString().isEmpty());
    if (sn || wn)
        return sn && wn;
    // When both sides convert, the numbers alone decide and `partial` is ignored: 12 is not found
    // by "1", while 7 equals "7". If either does not convert, the comparison goes on as text.
    if (isNumber(stored) || isNumber(wanted)) {
        bool ok1 = false;
        bool ok2 = false;
        const double x = stored.toDouble(&ok1);
        const double y = wanted.toDouble(&ok2);
        if (ok1 && ok2)
            return x == y;
    }
    // Only the first ten characters of the stored text count, so a time following the day does not
    // prevent a match.
    if (typeIdOf(wanted) == QMetaType::QDate)
        return stored.toString().left(10) == wanted.toDate().toString("yyyy-MM-dd");
    const QString s = stored.toString();
    const QString w = wanted.toString();
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    return partial ? s.startsWith(w, cs) : s.compare(w, cs) == 0;
}

} // namespace detail

// Rebuilds `fields` from `columns`: stored fields first, in column order, then calculated and
// lookup ones. Field objects are reused by name, since others hold references to them; only their
// index, type and size change. What was kept by column or field number is emptied first, as those
// numbers may now mean something else.
void Dataset::Private::bindFields()
{
    static std::atomic<quint64> layouts{0};
    // The counter is shared by all datasets and starts giving at 1, so two layouts never have the
    // same id and 0 matches none.
    layoutId = ++layouts;
    lookupKeys.clear();
    resultFields.clear();
    fields.clear();
    lookupIndexes.clear();
    fieldColumn.clear();
    columnByName.clear();
    hasCalc = false;
    for (size_t c = 0; c < columns.size(); ++c) {
        const Column &column = columns[c];
        const QString key = column.name.toLower();
        if (!columnByName.contains(key))
            columnByName.insert(key, int(c));
        Field *f = byName.value(key);
        if (f && f->kind() != FieldKind::Data)
            continue; // a calculated or lookup field in place of the column
        // An index may be left over from the layout before, so it counts only if that slot of the
        // new `fields` holds this very field.
        if (f && f->index() >= 0 && f->index() < int(fields.size())
            && fields[size_t(f->index())] == f)
            continue; // a second column of the same name (a join): the first one wins
        if (!f) {
            all.push_back(std::make_unique<Field>(q, column.name, column.type, column.size,
                                                  FieldKind::Data));
            f = all.back().get();
            byName.insert(key, f);
            forgetWrittenNames();
        } else {
            f->setType(column.type, column.size);
        }
        f->setIndex(int(fields.size()));
        fields.push_back(f);
        fieldColumn.push_back(int(c));
    }
    firstComputed = fields.size();
    for (const auto &owned : all) {
        Field *f = owned.get();
        if (f->kind() == FieldKind::Data) {
            // A stored field whose column is absent from this read stays alive but gets index -1;
            // its old index could now be another field's slot.
            const bool placed = f->index() >= 0 && f->index() < int(fields.size())
                                && fields[size_t(f->index())] == f;
            if (!placed)
                f->setIndex(-1);
            continue;
        }
        if (f->kind() == FieldKind::Lookup)
            lookupIndexes.push_back(int(fields.size()));
        f->setIndex(int(fields.size()));
        fields.push_back(f);
        fieldColumn.push_back(-1);
        hasCalc = true;
    }
    // Sized for every field, stored ones included, so that a field's own index reaches its value
    // without an offset.
    calcValues.reset(fields.size());
}

// Works on local rows that are bound, filtered and sorted before they replace `rows`, so a filter
// handler that throws leaves the old rows in place. `current` is not set here: the caller has to
// place the cursor for the new rows.
void Dataset::Private::load()
{
    detail::Operation doing("قراءة البيانات", name);
    // This read is the catching up: a filter handler reading a field of the row it is given
    // must not start another (it would never end). A failed read leaves it still to do.
    const bool wasStale = std::exchange(stale, false);
    bool loaded = false;
    const auto again = qScopeGuard([&] {
        if (!loaded)
            stale = wasStale;
    });
    resolveOrder();
    std::vector<Column> newColumns;
    std::vector<Row> newRows;
    q->readRows(newColumns, newRows);
    // a detail re-read on each master move keeps its layout: its fields stay bound
    // a table's read hands out the same names each time: most are the very same string
    const auto sameColumn = [](const Column &a, const Column &b) {
        return a.type == b.type && a.size == b.size
               && ((a.name.constData() == b.name.constData() && a.name.size() == b.name.size())
                   || a.name == b.name);
    };
    // Must be worked out before `columns` is replaced, as it compares the new columns with the
    // old. A different number of columns makes std::equal false.
    const bool sameLayout = layoutBound && boundVersion == layoutVersion
                            && std::equal(newColumns.begin(), newColumns.end(), columns.begin(),
                                          columns.end(), sameColumn);
    columns = std::move(newColumns);
    if (sameLayout) {
        calcValues.clear();
    } else {
        bindFields();
        layoutBound = true;
        boundVersion = layoutVersion;
    }

    // ties keep the primary key's order
    const QStringList keyFields = q->indexFields(QString());
    // a detail re-read as its master moves keeps its order: the columns found stay
    if (!sameLayout || !sortFor || order != sortFor->order || orderDesc != sortFor->desc
        || keyFields != sortFor->keyFields) {
        // Emptied before the search: if an order field is missing and the error is thrown, the
        // next read finds no `sortFor` and starts over instead of using a half-filled list.
        sortFor.reset();
        sortColumns.clear();
        sortDesc.clear();
        for (size_t i = 0; i < size_t(order.size()); ++i) {
            // Only columns can be ordered by; a calculated field without a column of its name ends
            // in the error.
            const int col = columnByName.value(order.at(qsizetype(i)).toLower(), -1);
            if (col < 0)
                throw Error(QStringLiteral("حقل الترتيب %1 غير موجود في %2")
                                .arg(order.at(qsizetype(i)), name));
            sortColumns.push_back(col);
            sortDesc.push_back(orderDesc[i]);
        }
        // A key field that was not read is skipped, and one already in the order keeps its
        // direction there. Order "Class" descending (column 2) with key "Id" (column 0) gives
        // columns {2, 0} and directions {true, false}.
        for (const QString &k : keyFields) {
            const int col = columnByName.value(k.toLower(), -1);
            if (col >= 0 && std::find(sortColumns.begin(), sortColumns.end(), col)
                                == sortColumns.end()) {
                sortColumns.push_back(col);
                sortDesc.push_back(false);
            }
        }
        sortFor = SortFor{order, orderDesc, keyFields};
    }

    if (filtered && !filter.isEmpty())
        bindFilter(filter);
    // Query rows honour a master link here; a table's come restricted from SQL.
    const auto range = q->masterRange();
    loadedRange = range;
    std::vector<std::pair<int, QVariant>> memoryRange;
    if (!range.isEmpty() && !q->rangeInSql()) {
        for (const auto &r : range) {
            const int col = columnByName.value(r.first.toLower(), -1);
            if (col >= 0)
                memoryRange.emplace_back(col, r.second);
        }
    }
    const bool filtering = (filtered && !filter.isEmpty()) || (filtered && q->onFilterRecord)
                           || !memoryRange.empty();
    if (filtering) {
        std::vector<Row> kept;
        kept.reserve(newRows.size());
        for (Row &row : newRows) {
            bool ok = true;
            for (const auto &r : memoryRange) {
                if (detail::compareValues(row.values[size_t(r.first)], r.second,
                                          columns[size_t(r.first)].type)
                    != 0) {
                    ok = false;
                    break;
                }
            }
            // The range is tested first, so onFilterRecord never runs for a row outside the
            // master's link.
            if (ok && passes(row))
                kept.push_back(std::move(row));
        }
        newRows = std::move(kept);
    }
    // Rows restricted in SQL are not sorted here: they keep the order readRows() gave them.
    if (!sortColumns.empty() && !q->rangeInSql()) {
        std::stable_sort(newRows.begin(), newRows.end(),
                         [this](const Row &a, const Row &b) { return compareRows(a, b) < 0; });
    }
    for (Row &row : rows)
        dropValues(row.values);
    rows = std::move(newRows);
    // Key indexes hold row positions, which the new rows make meaningless.
    rowsChanged();
    loaded = true;
    stale = false;
    readMaster = master ? master->dataset() : nullptr;
    readWrites = q->tableWriteCount();
}

// The filter text is tried before the handler, and both are ignored while `filtered` is off. A
// handler that does not touch `accept` keeps the row.
bool Dataset::Private::passes(const Row &row)
{
    if (!filtered)
        return true;
    if (!filter.isEmpty()
        && !filter.matches([&row](int col) -> const QVariant & {
               return row.values[size_t(col)];
           }))
        return false;
    if (q->onFilterRecord) {
        bool accept = true;
        // While `probe` is set, fieldValue() leaves its short path for the current row. It is
        // cleared on the throwing way too, since the row it points to may not outlive the read.
        probe = &row;
        try {
            fire(q->onFilterRecord, *q, accept);
        } catch (...) {
            probe = nullptr;
            throw;
        }
        probe = nullptr;
        return accept;
    }
    return true;
}

// Tests one row against the master's values as they are now, by the same comparison as load().
// With no link, or for a linked field without a column, nothing is refused.
bool Dataset::Private::inMasterRange(const Row &row) const
{
    const auto range = q->masterRange();
    for (const auto &r : range) {
        const int col = columnByName.value(r.first.toLower(), -1);
        if (col >= 0
            && detail::compareValues(row.values[size_t(col)], r.second,
                                     columns[size_t(col)].type)
                   != 0)
            return false;
    }
    return true;
}

int Dataset::Private::compareRows(const Row &a, const Row &b) const
{
    for (size_t i = 0; i < sortColumns.size(); ++i) {
        const size_t col = size_t(sortColumns[i]);
        const int c = detail::compareValues(a.values[col], b.values[col], columns[col].type);
        // Negating turns the whole order round, so empty values come last in a descending column.
        if (c != 0)
            return sortDesc[i] ? -c : c;
    }
    // The row key settles what is left, ascending whatever the directions above.
    return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0);
}

// Needs `rows` already sorted by compareRows(). The place is after equal rows: among keys 1, 3, 5
// with no sort columns, key 4 gives 2, key 9 gives 3, and an empty dataset gives 0.
int Dataset::Private::positionFor(const Row &row) const
{
    const auto it = std::upper_bound(rows.begin(), rows.end(), row,
                                     [this](const Row &a, const Row &b) {
                                         return compareRows(a, b) < 0;
                                     });
    return int(it - rows.begin());
}

// Answers false for any key and leaves the Row untouched.
bool Dataset::readRow(qint64, Row &)
{
    return false;
}

} // namespace db
