#include "platform/db/Dataset.h"

#include "platform/db/BidiControls.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetPrivate.h"
#include "platform/db/RowCalcs.h"
#include "platform/db/Error.h"
#include "platform/db/Sqlite.h"
#include "platform/db/Table.h"
#include "platform/db/Variants.h"

#include <QMetaMethod>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_set>
#include <utility>
#include <cstring>
#include <type_traits>
#include <optional>
#include <unordered_map>

namespace db {

namespace {

const QVariant nullValue;

// Calls a handler through a copy: a handler may replace or clear itself while it runs.
template<typename F, typename... A>
void fire(const F &handler, A &&...args)
{
    if (handler) {
        F copy = handler;
        copy(std::forward<A>(args)...);
    }
}

QStringList splitNames(const QString &list)
{
    QStringList names;
    for (const QString &n : list.split(';', Qt::SkipEmptyParts)) {
        const QString t = n.trimmed();
        if (!t.isEmpty())
            names << t;
    }
    return names;
}

// A filter's field in a message: its display label where the dataset has the field.
QString filterCaption(Dataset &ds, const QString &name)
{
    const Field *f = ds.findField(name);
    return f ? detail::fieldCaption(*f) : name;
}

// A key no row's value equals but an empty one's, of whatever type.
bool isEmptyKey(const QVariant &v)
{
    return !v.isValid() || isNullValue(v)
           || (typeIdOf(v) == QMetaType::QString
               && static_cast<const QString *>(v.constData())->isEmpty());
}

struct Flag
{
    explicit Flag(bool &f)
        : flag(f)
    {
        flag = true;
    }
    ~Flag() { flag = false; }
    bool &flag;
};

} // namespace

namespace detail {

static bool isNumber(const QVariant &v)
{
    switch (typeIdOf(v)) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

int compareValues(const QVariant &a, const QVariant &b, FieldType type)
{
    const bool an = isNullValue(a);
    const bool bn = isNullValue(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (isNumber(a) && isNumber(b)) {
        if (typeIdOf(a) == QMetaType::LongLong && typeIdOf(b) == QMetaType::LongLong) {
            const qint64 x = a.toLongLong();
            const qint64 y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (type == FieldType::Date) {
        return QString::compare(a.toString(), b.toString());
    }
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
    const bool sn = isNullValue(stored) || (typeIdOf(stored) == QMetaType::QString
                                        && stored.toString().isEmpty());
    const bool wn = !wanted.isValid() || isNullValue(wanted)
                    || (typeIdOf(wanted) == QMetaType::QString && wanted.toString().isEmpty());
    if (sn || wn)
        return sn && wn;
    if (isNumber(stored) || isNumber(wanted)) {
        bool ok1 = false;
        bool ok2 = false;
        const double x = stored.toDouble(&ok1);
        const double y = wanted.toDouble(&ok2);
        if (ok1 && ok2)
            return x == y;
    }
    if (typeIdOf(wanted) == QMetaType::QDate)
        return stored.toString().left(10) == wanted.toDate().toString("yyyy-MM-dd");
    const QString s = stored.toString();
    const QString w = wanted.toString();
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    return partial ? s.startsWith(w, cs) : s.compare(w, cs) == 0;
}

} // namespace detail

// Private

const QVariant &Dataset::Private::calcValue(size_t index) const
{
    // a row read by a grid (probe) has its values computed already
    if (calcStale && !calculating && !probe)
        const_cast<Private *>(this)->calculate();
    return calcValues.at(index);
}

const QVariant &Dataset::Private::CalcValues::empty()
{
    return nullValue;
}

namespace {

// Writes value over what slot holds, a T as well, in the variant's own space: texts and numbers
// always lie there, never shared, so QVariant::data()'s out-of-line look for a share is not
// needed. As data() does, the slot is then marked as holding a value.
template<typename T>
void writeInPlace(QVariant &slot, const QVariant &value)
{
    static_assert(QVariant::Private::CanUseInternalSpace<T>);
    QVariant::Private &to = slot.data_ptr();
    to.is_null = false;
    const T &from = value.data_ptr().get<T>();
    if constexpr (std::is_same_v<T, QString>) {
        if (to.get<QString>().isSharedWith(from))
            return;
    }
    to.set(from);
}

} // namespace

void Dataset::Private::CalcValues::assign(size_t i, const QVariant &value)
{
    QVariant &slot = values[i];
    setIn[i] = generation;
    const int type = typeIdOf(value);
    if (type == typeIdOf(slot)) {
        switch (type) {
        case QMetaType::QString:
            writeInPlace<QString>(slot, value);
            return;
        case QMetaType::Double:
            writeInPlace<double>(slot, value);
            return;
        case QMetaType::LongLong:
            writeInPlace<qint64>(slot, value);
            return;
        default:
            break;
        }
    }
    slot = value;
}

void Dataset::Private::setCalcValue(Field *field, const FieldFacts &facts, const QVariant &value)
{
    const size_t index = size_t(facts.index);
    // a value of a type holding nothing (a null double) is empty, as convert() has it
    if (isNullValue(value)) {
        calcValues.set(index, QVariant());
        return;
    }
    // The handlers give doubles to numbers and texts to texts: those need no conversion.
    switch (typeIdOf(value)) {
    case QMetaType::Double: {
        const double x = *static_cast<const double *>(value.constData());
        // an undefined result (a mean over no coefficients) shows as empty: it is never stored
        if (!std::isfinite(x)) {
            calcValues.set(index, QVariant());
            return;
        }
        if (facts.type != FieldType::Number)
            break;
        calcValues.assign(index, value);
        return;
    }
    case QMetaType::Float:
        if (!std::isfinite(value.toDouble())) {
            calcValues.set(index, QVariant());
            return;
        }
        break;
    case QMetaType::QString: {
        if (facts.type != FieldType::Alpha)
            break;
        if (!keptAsItIs(*static_cast<const QString *>(value.constData()), facts.size))
            break;
        calcValues.assign(index, value);
        return;
    }
    default:
        break;
    }
    // converted before it counts: a refused value leaves the field as it was
    calcValues.set(index, field->convert(value));
}

void Dataset::Private::invalidate()
{
    if (eagerCalc) {
        calculate();
        return;
    }
    calcStale = true;
}

const QVariant &Dataset::Private::anyFieldValue(int index) const
{
    fresh();
    if (index < 0 || size_t(index) >= fields.size())
        return nullValue;
    const int col = fieldColumn[size_t(index)];
    if (col < 0)
        return calcValue(size_t(index));
    if (probe)
        return probe->values[size_t(col)];
    if (state == State::Edit || state == State::Insert)
        return buffer.values[size_t(col)];
    if (current < 0)
        return nullValue;
    return rows[size_t(current)].values[size_t(col)];
}

void Dataset::Private::checkActive() const
{
    if (!active)
        throw Error(QStringLiteral("البيانات %1 مغلقة").arg(name));
}

namespace {

// In a new row a field nothing gave a value holds an invalid variant, and one set empty holds
// this typed empty one: only the first takes the table's default when the row is stored.
QVariant emptiedInNewRow(const QVariant &value, bool inserting)
{
    if (!inserting || value.isValid())
        return value;
    return QVariant(QMetaType::fromType<QString>());
}

} // namespace

void Dataset::Private::setFieldValue(Field *field, const FieldFacts &facts,
                                      const QVariant &value)
{
    checkActive();
    const int index = facts.index;
    if (index < 0)
        throw Error(QStringLiteral("الحقل %1 غير موجود في %2").arg(field->name(), name));
    if (facts.kind != FieldKind::Data) {
        // the row's other values first, so that this one is not overwritten on a later read
        if (calcStale && !calculating && !probe)
            calculate();
        setCalcValue(field, facts, value);
        if (!calculating)
            notifyData(field);
        return;
    }
    if (calculating)
        throw Error(QStringLiteral("لا يمكن تعديل الحقل %1 أثناء حساب %2")
                        .arg(field->name(), name));
    if (field->readOnly || field->type() == FieldType::AutoInc)
        throw Error(QStringLiteral("لا يمكن تعديل «%1».").arg(detail::fieldCaption(*field)));
    if (state == State::Browse)
        q->edit();
    if (state != State::Edit && state != State::Insert)
        return;
    const QVariant v = emptiedInNewRow(field->convert(value), state == State::Insert);
    if (!field->customConstraint.isEmpty() && !isNullValue(v)) {
        detail::Filter constraint = detail::Filter::parse(field->customConstraint);
        const FieldType type = field->type();
        constraint.bind([type](const QString &, int &i, FieldType &t) {
            i = 0;
            t = type;
            return true;
        });
        if (!constraint.matches([&v](int) -> const QVariant & { return v; }))
            throw Error(field->constraintErrorMessage.isEmpty()
                            ? QStringLiteral("القيمة غير مقبولة في «%1».")
                                  .arg(detail::fieldCaption(*field))
                            : field->constraintErrorMessage);
    }
    const size_t col = size_t(fieldColumn[size_t(index)]);
    QVariant old = buffer.values[col];
    buffer.values[col] = v;
    if (field->onValidate) {
        try {
            fire(field->onValidate, *field);
        } catch (...) {
            if ((state == State::Edit || state == State::Insert) && col < buffer.values.size())
                buffer.values[col] = old;
            throw;
        }
    }
    modified = true;
    invalidate();
    fire(field->onChange, *field);
    // the handler may have cancelled the whole row
    if (state == State::Edit || state == State::Insert)
        notifyData(field);
}

quint64 Dataset::Private::nextRowsVersion()
{
    static std::atomic<quint64> versions{0};
    return ++versions;
}

void Dataset::Private::bindFields()
{
    static std::atomic<quint64> layouts{0};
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
    calcValues.reset(fields.size());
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

const QStringList &Dataset::Private::splitMasterFields()
{
    if (masterNamesOf != masterFields) {
        masterNames = splitNames(masterFields);
        masterNamesOf = masterFields;
    }
    return masterNames;
}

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
        sortFor.reset();
        sortColumns.clear();
        sortDesc.clear();
        for (size_t i = 0; i < size_t(order.size()); ++i) {
            const int col = columnByName.value(order.at(qsizetype(i)).toLower(), -1);
            if (col < 0)
                throw Error(QStringLiteral("حقل الترتيب %1 غير موجود في %2")
                                .arg(order.at(qsizetype(i)), name));
            sortColumns.push_back(col);
            sortDesc.push_back(orderDesc[i]);
        }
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
            if (ok && passes(row))
                kept.push_back(std::move(row));
        }
        newRows = std::move(kept);
    }
    if (!sortColumns.empty() && !q->rangeInSql()) {
        std::stable_sort(newRows.begin(), newRows.end(),
                         [this](const Row &a, const Row &b) { return compareRows(a, b) < 0; });
    }
    for (Row &row : rows)
        dropValues(row.values);
    rows = std::move(newRows);
    rowsChanged();
    loaded = true;
    stale = false;
    readMaster = master ? master->dataset() : nullptr;
}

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
        if (c != 0)
            return sortDesc[i] ? -c : c;
    }
    return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0);
}

int Dataset::Private::positionFor(const Row &row) const
{
    const auto it = std::upper_bound(rows.begin(), rows.end(), row,
                                     [this](const Row &a, const Row &b) {
                                         return compareRows(a, b) < 0;
                                     });
    return int(it - rows.begin());
}

// Keys a search is given that find the same row: of one type each, equal.
static bool sameKeys(const QVariantList &a, const QVariantList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QVariant &x = a.at(i);
        const QVariant &y = b.at(i);
        if (typeIdOf(x) != typeIdOf(y) || isNullValue(x) != isNullValue(y) || !(x == y))
            return false;
    }
    return true;
}

// A single key's value as a number or a text that finds the same rows as any value of the
// same kind and form: 0 when it cannot be kept (empty, several keys, dates, logicals).
static int keptKeyType(const QVariant &key)
{
    const int type = typeIdOf(key);
    switch (type) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        return type;
    case QMetaType::QString:
        return static_cast<const QString *>(key.constData())->isEmpty() ? 0 : type;
    default:
        return 0;
    }
}

// A number key of keptKeyType() as a double, without the meta-type system's conversion.
static double keptNumber(const QVariant &key, int type)
{
    switch (type) {
    case QMetaType::Double:
        return *static_cast<const double *>(key.constData());
    case QMetaType::LongLong:
        return double(*static_cast<const qint64 *>(key.constData()));
    case QMetaType::Int:
        return *static_cast<const int *>(key.constData());
    default:
        return key.toDouble();
    }
}

// A lookup field's settings against what was kept of them, a key against the last one: mostly
// the very same characters (a copy, or a copy of a literal, which shares no data block and so
// is never isSharedWith()), which need no comparing.
[[gnu::always_inline]] static inline bool sameText(const QString &kept, const QString &now)
{
    return (kept.data_ptr().data() == now.data_ptr().data() && kept.size() == now.size())
           || kept == now;
}

static quint64 keptNumberKey(double x)
{
    if (x == 0)
        x = 0; // -0 and 0 find the same rows
    quint64 bits;
    memcpy(&bits, &x, sizeof bits);
    return bits;
}

// The lookup key fields of a search and of a field taking it are the same: found equal before
// (each the very same characters as then), or now.
static bool sameKeyFields(Dataset::Private::LookupKeys &lk, const QString &by,
                          const QString &own)
{
    if (sameText(lk.takenBy, by) && sameText(lk.takenOwn, own))
        return true;
    if (by != own)
        return false;
    lk.takenBy = by;
    lk.takenOwn = own;
    return true;
}

// A key's place in LookupKeys::bySmall, -1 when it has none.
static int smallKey(double x)
{
    // within the range, a whole number is its own truncation (no call to floor())
    return x >= 0 && x < 1024 && x == double(int(x)) ? int(x) : -1;
}

// A calculated result just read on a row of `in`: kept with the generation of the row's kept
// values it came from, when it came from them.
static void keepCalculated(Dataset::Private::LookupKeys::Found &found,
                           const Dataset::Private &in, const Field &field,
                           const QVariant &value)
{
    found.fromKept = 0;
    if (field.type() == FieldType::Logical || !in.keptCalcs.contains(found.row)
        || !in.keptStill(in.keptGeneration, found.row))
        return;
    found.value = value;
    found.fromKept = in.keptGeneration;
}

void Dataset::Private::calculate()
{
    calcStale = false;
    if (!hasCalc && !q->onCalcFields)
        return;
    calcValues.clear();
    if (state == State::Browse && current < 0)
        return;
    Flag flag(calculating);
    struct Searched
    {
        Private *in;
        QString fields;
        QVariantList keys;
        int row;
    };
    std::vector<Searched> searched;
    // The last search of a stored single key field on this row: the lookup fields after it
    // reading the same rows by the same fields (a pupil's name, first name and exemption; a
    // subject's coefficients) take its row instead of finding their key again.
    struct KeySearch
    {
        const Field *key = nullptr;
        const QString *keyFields = nullptr; // the lookup key fields it searched by
        const Private *in = nullptr;
        quint64 rows = 0;
        quint64 search = 0;
        int slot = -1;
        int row = -1;
    } keySearch;
    // A value kept for a key, given again.
    const auto keptValue = [this](size_t i, Field *f, const LookupKeys &lk, Private &in,
                                  LookupKeys::Found &found) __attribute__((always_inline)) {
        if (found.valueKept) {
            calcValues.assign(i, found.value);
        } else if (lk.column >= 0) {
            calcValues.set(i, f->convert(in.rows[size_t(found.row)].values[size_t(lk.column)]));
        } else if (in.keptStill(found.fromKept, found.row)) {
            calcValues.assign(i, found.value);
        } else {
            calcValues.set(i, f->convert(in.lookupResult(found.row, lk.result)));
            keepCalculated(found, in, *f, calcValues.at(i));
        }
    };
    // The value on a row just searched for (-1: none), kept for the key where it may be.
    const auto searchedValue = [this](size_t i, Field *f, const LookupKeys &lk, Private &in,
                                      int row, LookupKeys::Found *found) {
        if (row >= 0 && lk.column >= 0)
            calcValues.set(i, f->convert(in.rows[size_t(row)].values[size_t(lk.column)]));
        else
            calcValues.set(i, f->convert(in.lookupResult(row, f->lookupResultField)));
        if (found) {
            found->row = row;
            // a logical made from a text depends on its display values, which may change at
            // any time
            found->valueKept = row < 0
                               || (lk.column >= 0 && f->type() != FieldType::Logical);
            if (found->valueKept)
                found->value = calcValues.at(i);
            else if (lk.column < 0)
                keepCalculated(*found, in, *f, calcValues.at(i));
        }
    };
    if (lookupKeys.size() != fields.size())
        lookupKeys.assign(fields.size(), LookupKeys());
    for (const int index : lookupIndexes) {
        const size_t i = size_t(index);
        Field *f = fields[i];
        if (!f->lookupDataset || !f->lookupDataset->d->active)
            continue;
        LookupKeys &lk = lookupKeys[i];
        if (lk.fields.empty() || !sameText(lk.text, f->keyFields)) {
            lk.fields.clear();
            for (const QString &k : splitNames(f->keyFields))
                lk.fields.push_back(&q->field(k));
            lk.text = f->keyFields;
            // fields are placed anew only by bindFields(), which drops every LookupKeys
            lk.keyIndex = lk.fields.size() == 1 ? lk.fields.front()->index() : -1;
        }
        Private &in = *f->lookupDataset->d;
        in.fresh();
        if (lk.in != &in || lk.inLayout != in.layoutId
            || !sameText(lk.result, f->lookupResultField)) {
            lk.in = &in;
            lk.inLayout = in.layoutId;
            lk.result = f->lookupResultField;
            lk.column = in.storedColumn(lk.result);
            lk.foundIn = nullptr;
            lk.taken.clear();
        }
        if (keySearch.key && lk.keyIndex >= 0 && lk.fields.front() == keySearch.key
            && keySearch.in == &in && keySearch.rows == in.rowsVersion
            && sameKeyFields(lk, *keySearch.keyFields, f->lookupKeyFields)) {
            if (size_t(keySearch.slot) >= lk.taken.size())
                lk.taken.resize(size_t(keySearch.slot) + 1);
            LookupKeys::Found &taken = lk.taken[size_t(keySearch.slot)];
            if (taken.search == keySearch.search) {
                keptValue(i, f, lk, in, taken);
            } else {
                taken.search = 0; // until its value is made
                searchedValue(i, f, lk, in, keySearch.row, &taken);
                taken.search = keySearch.search;
            }
            continue;
        }
        // one key of a number or a text, or an empty one: what it found before, while it
        // still holds
        LookupKeys::Found *found = nullptr;
        bool fresh = false;
        // the key field, when it is stored: the fields after this one on the same key fields
        // may take what it finds
        const Field *storedKey = nullptr;
        if (lk.fields.size() == 1) {
            if (size_t(lk.keyIndex) < fieldColumn.size() && fieldColumn[size_t(lk.keyIndex)] >= 0)
                storedKey = lk.fields.front();
            const QVariant &key = fieldValue(lk.keyIndex);
            const int type = keptKeyType(key);
            const bool empty = type == 0 && isEmptyKey(key);
            if (type != 0 || empty) {
                if (lk.foundIn != &in || lk.foundRows != in.rowsVersion
                    || !sameText(lk.foundKeyFields, f->lookupKeyFields)) {
                    lk.empty = {};
                    lk.foundKeyType = 0; // the kept keys are dropped below
                    lk.nextSlot = 0;     // their slots with them
                    lk.foundIn = &in;
                    lk.foundRows = in.rowsVersion;
                    lk.foundKeyFields = f->lookupKeyFields;
                }
                if (type != 0
                    && (lk.foundKeyType != type
                        || lk.byNumber.size() + lk.byText.size() + size_t(lk.smallKnown)
                               >= 4096)) {
                    lk.byNumber.clear();
                    lk.byText.clear();
                    lk.bySmall.clear();
                    lk.smallKnown = 0;
                    lk.last = nullptr;
                    lk.foundKeyType = type;
                    lk.nextSlot = 0; // an entry given a slot again is told by its search
                }
                if (empty) {
                    // `last` stays on the key before: the empty entry is no key of its maps
                    found = &lk.empty;
                    fresh = !found->known;
                    found->known = true;
                } else if (type == QMetaType::QString) {
                    const QString &text = *static_cast<const QString *>(key.constData());
                    if (lk.last && sameText(lk.lastText, text)) {
                        found = lk.last;
                    } else {
                        auto it = lk.byText.find(text);
                        fresh = it == lk.byText.end();
                        if (fresh)
                            it = lk.byText.insert(text, {});
                        found = &*it;
                        lk.lastText = text;
                    }
                } else {
                    const double x = keptNumber(key, type);
                    const quint64 bits = keptNumberKey(x);
                    if (lk.last && lk.lastNumber == bits) {
                        found = lk.last;
                    } else if (const int small = smallKey(x); small >= 0) {
                        if (size_t(small) >= lk.bySmall.size())
                            lk.bySmall.resize(size_t(small) + 1);
                        found = &lk.bySmall[size_t(small)];
                        fresh = !found->known;
                        if (fresh) {
                            found->known = true;
                            ++lk.smallKnown;
                        }
                        lk.lastNumber = bits;
                    } else {
                        auto it = lk.byNumber.find(bits);
                        fresh = it == lk.byNumber.end();
                        if (fresh)
                            it = lk.byNumber.insert(bits, {});
                        found = &*it;
                        lk.lastNumber = bits;
                    }
                }
                if (!empty)
                    lk.last = found;
                // a search that threw left its entry unfinished: search again
                if (!fresh && !found->valueKept && found->row < 0)
                    fresh = true;
                if (!fresh) {
                    if (storedKey && found->search != 0) {
                        keySearch = {storedKey, &lk.foundKeyFields, &in,  in.rowsVersion,
                                     found->search, found->slot,    found->row};
                    }
                    keptValue(i, f, lk, in, *found);
                    continue;
                }
            }
        }
        QVariantList keys;
        keys.reserve(qsizetype(lk.fields.size()));
        for (Field *k : lk.fields)
            keys << k->value();
        // Lookup fields reading one row of one dataset (a pupil's name, first name and
        // exemption) search it once: nothing a lookup does changes the rows searched.
        int row = -1;
        bool shared = false;
        for (const Searched &done : searched) {
            if (done.in == &in && done.fields == f->lookupKeyFields
                && sameKeys(done.keys, keys)) {
                row = done.row;
                shared = true;
                break;
            }
        }
        if (!shared) {
            row = in.lookupRow(f->lookupKeyFields, keys);
            searched.push_back({&in, f->lookupKeyFields, keys, row});
        }
        if (found) {
            found->search = 0; // until its value is made
            searchedValue(i, f, lk, in, row, found);
            if (found->slot < 0)
                found->slot = lk.nextSlot++;
            found->search = nextRowsVersion();
            if (storedKey) {
                keySearch = {storedKey, &lk.foundKeyFields, &in,  in.rowsVersion,
                             found->search, found->slot,    row};
            }
        } else {
            searchedValue(i, f, lk, in, row, nullptr);
        }
    }
    fire(q->onCalcFields, *q);
}

void Dataset::Private::notifyData(Field *field)
{
    if (disabled > 0) {
        pendingChange = true;
        return;
    }
    const QList<DataSource *> list = sources;
    for (DataSource *s : list)
        s->notifyDataChanged(field);
}

void Dataset::Private::notifyState()
{
    if (disabled > 0) {
        pendingChange = true;
        return;
    }
    const QList<DataSource *> list = sources;
    for (DataSource *s : list)
        s->notifyStateChanged();
}

void Dataset::Private::scrolled()
{
    invalidate();
    notifyData(nullptr);
    fire(q->afterScroll, *q);
}

void Dataset::Private::masterChanged(Field *field)
{
    if (!active)
        return;
    if (field) {
        bool linked = false;
        for (const QString &n : splitMasterFields())
            linked = linked || n.compare(field->name(), Qt::CaseInsensitive) == 0;
        if (!linked)
            return;
    }
    // A rollback re-reads the masters; a pending detail row is the user's, not the rollback's
    // to post.
    if (q->isEditing() && database && database->isReloading())
        return;
    q->checkBrowseMode();
    // a master post or cancel that kept its row and the linked values: the rows are the same
    if (!field && master && master->dataset() && master->dataset()->d->rowKept) {
        const auto range = q->masterRange();
        bool same = range.size() == loadedRange.size();
        for (qsizetype i = 0; same && i < range.size(); ++i) {
            const QVariant &a = range.at(i).second;
            const QVariant &b = loadedRange.at(i).second;
            same = range.at(i).first == loadedRange.at(i).first && isNullValue(a) == isNullValue(b)
                   && (isNullValue(a) || (typeIdOf(a) == typeIdOf(b) && a == b));
        }
        if (same)
            return;
    }
    if (master && master->dataset() == readMaster && canWait()) {
        wait();
        return;
    }
    q->requery();
}

bool Dataset::Private::canWait() const
{
    if (!active || eagerCalc || q->afterScroll || state != State::Browse)
        return false;
    for (DataSource *s : sources) {
        if (!detail::canDefer(s))
            return false;
    }
    return true;
}

void Dataset::Private::wait()
{
    if (stale || !active)
        return;
    stale = true;
    for (DataSource *s : sources)
        detail::deferFollowers(s);
}

namespace detail {
namespace {

struct Followers
{
    std::vector<Dataset::Private *> details;
    // parameter queries: each re-runs at a move while it is open
    std::vector<const Dataset *> queries;
};

// Datasets and their sources live in one thread.
std::unordered_map<const DataSource *, Followers> &followers()
{
    thread_local std::unordered_map<const DataSource *, Followers> map;
    return map;
}

// QObject's own test of a connection, reached through a class that makes it public.
struct Connections : QObject
{
    using QObject::isSignalConnected;
};

} // namespace

void addDetail(const DataSource *source, Dataset::Private *detail)
{
    followers()[source].details.push_back(detail);
}

void removeDetail(const DataSource *source, Dataset::Private *detail)
{
    auto &map = followers();
    const auto it = map.find(source);
    if (it == map.end())
        return;
    auto &list = it->second.details;
    list.erase(std::remove(list.begin(), list.end(), detail), list.end());
    if (list.empty() && it->second.queries.empty())
        map.erase(it);
}

void addEagerFollower(const DataSource *source, const Dataset *query)
{
    followers()[source].queries.push_back(query);
}

void removeEagerFollower(const DataSource *source, const Dataset *query)
{
    auto &map = followers();
    const auto it = map.find(source);
    if (it == map.end())
        return;
    auto &list = it->second.queries;
    list.erase(std::remove(list.begin(), list.end(), query), list.end());
    if (list.empty() && it->second.details.empty())
        map.erase(it);
}

bool canDefer(const DataSource *source)
{
    if (!source->isEnabled())
        return true; // it tells nothing anyway
    static const QMetaMethod changed = QMetaMethod::fromSignal(&DataSource::dataChanged);
    bool (QObject::*connected)(const QMetaMethod &) const = &Connections::isSignalConnected;
    if (source->onDataChange || (source->*connected)(changed))
        return false;
    const auto &map = followers();
    const auto it = map.find(source);
    if (it == map.end())
        return true;
    // a closed query reads its parameters when it opens: it need not see the move
    for (const Dataset *query : it->second.queries) {
        if (query->isActive())
            return false;
    }
    for (const Dataset::Private *d : it->second.details) {
        if (d->active && !d->canWait())
            return false;
    }
    return true;
}

void deferFollowers(const DataSource *source)
{
    if (!source->isEnabled())
        return;
    const auto &map = followers();
    const auto it = map.find(source);
    if (it == map.end())
        return;
    const std::vector<Dataset::Private *> list = it->second.details;
    for (Dataset::Private *d : list)
        d->wait();
}

} // namespace detail

void Dataset::Private::catchUp()
{
    if (!active) {
        stale = false;
        return;
    }
    q->requery();
}

// Dataset

Dataset::Dataset(Database *database)
    : d(new Private(this))
{
    d->database = database;
}

Dataset::~Dataset()
{
    setCalcsReadOwnRow(*this, false);
    if (d->master) {
        d->master->removeFollower(this);
        detail::removeDetail(d->master, d.get());
    }
    QObject::disconnect(d->masterState);
    if (d->openedOn)
        d->openedOn->unregisterDataset(this);
    const QList<DataSource *> list = d->sources;
    for (DataSource *s : list) {
        try {
            s->setDataset(nullptr);
        } catch (...) {
            // a follower's failure cannot leave a destructor
        }
    }
}

QString Dataset::name() const
{
    return d->name;
}

void Dataset::setName(const QString &name)
{
    d->name = name;
}

Database *Dataset::database() const
{
    return d->database;
}

void Dataset::setDatabase(Database *database)
{
    if (database == d->database)
        return;
    close();
    d->database = database;
}

Database &Dataset::effectiveDatabase() const
{
    return d->database ? *d->database : Database::work();
}

void Dataset::open()
{
    if (d->active)
        return;
    fire(beforeOpen, *this);
    Database &db = effectiveDatabase();
    db.open();
    d->load();
    db.registerDataset(this);
    d->openedOn = &db;
    d->active = true;
    d->state = State::Browse;
    d->current = d->rows.empty() ? -1 : 0;
    d->bof = true;
    d->eof = d->rows.empty();
    d->invalidate();
    d->notifyState();
    d->notifyData(nullptr);
    fire(afterOpen, *this);
    fire(afterScroll, *this);
}

void Dataset::close()
{
    if (!d->active)
        return;
    fire(beforeClose, *this);
    d->active = false;
    d->state = State::Inactive;
    d->rows.clear();
    d->rows.shrink_to_fit();
    d->rowsChanged();
    d->buffer = Row();
    d->current = -1;
    d->eof = d->bof = true;
    d->calcValues.clear();
    d->calcStale = false;
    d->stale = false;
    d->loadedRange.clear();
    if (d->openedOn)
        d->openedOn->unregisterDataset(this);
    d->openedOn = nullptr;
    d->notifyState();
    d->notifyData(nullptr);
    fire(afterClose, *this);
}

void Dataset::setActive(bool active)
{
    if (active)
        open();
    else
        close();
}

bool Dataset::isActive() const
{
    return d->active;
}

void Dataset::refresh()
{
    d->checkActive();
    d->fresh();
    checkBrowseMode();
    const bool had = d->current >= 0;
    const qint64 key = had ? d->rows[size_t(d->current)].key : 0;
    const int old = d->current;
    d->load();
    d->current = -1;
    if (had) {
        for (size_t i = 0; i < d->rows.size(); ++i) {
            if (d->rows[i].key == key) {
                d->current = int(i);
                break;
            }
        }
        if (d->current < 0 && !d->rows.empty())
            d->current = std::min(old, int(d->rows.size()) - 1);
    } else if (!d->rows.empty()) {
        d->current = 0;
    }
    d->bof = d->current <= 0;
    d->eof = d->rows.empty();
    d->invalidate();
    d->notifyData(nullptr);
}

void Dataset::requery()
{
    if (!d->active)
        return;
    d->load();
    d->current = d->rows.empty() ? -1 : 0;
    d->bof = true;
    d->eof = d->rows.empty();
    d->scrolled();
}

State Dataset::state() const
{
    return d->state;
}

bool Dataset::isEditing() const
{
    return d->state == State::Edit || d->state == State::Insert;
}

void Dataset::first()
{
    d->checkActive();
    d->fresh();
    checkBrowseMode();
    fire(beforeScroll, *this);
    d->current = d->rows.empty() ? -1 : 0;
    d->bof = true;
    d->eof = d->rows.empty();
    d->scrolled();
}

void Dataset::next()
{
    d->checkActive();
    d->fresh();
    checkBrowseMode();
    fire(beforeScroll, *this);
    if (d->current + 1 < int(d->rows.size())) {
        ++d->current;
        d->bof = false;
        d->eof = false;
    } else {
        d->eof = true;
    }
    d->scrolled();
}

void Dataset::prior()
{
    d->checkActive();
    d->fresh();
    checkBrowseMode();
    fire(beforeScroll, *this);
    if (d->current > 0) {
        --d->current;
        d->bof = false;
        d->eof = false;
    } else {
        d->bof = true;
    }
    d->scrolled();
}

void Dataset::last()
{
    d->checkActive();
    d->fresh();
    checkBrowseMode();
    fire(beforeScroll, *this);
    d->current = int(d->rows.size()) - 1;
    d->eof = true;
    d->bof = d->rows.empty();
    d->scrolled();
}

void Dataset::moveBy(int distance)
{
    d->checkActive();
    d->fresh();
    checkBrowseMode();
    if (distance == 0 || d->rows.empty())
        return;
    fire(beforeScroll, *this);
    const int target = d->current + distance;
    d->bof = target < 0;
    d->eof = target >= int(d->rows.size());
    d->current = std::clamp(target, 0, int(d->rows.size()) - 1);
    d->scrolled();
}

bool Dataset::eof() const
{
    d->fresh();
    return d->eof;
}

bool Dataset::bof() const
{
    d->fresh();
    return d->bof;
}

bool Dataset::isEmpty() const
{
    d->fresh();
    return d->rows.empty() && d->state != State::Insert;
}

int Dataset::recordCount() const
{
    d->fresh();
    return int(d->rows.size());
}

int Dataset::recNo() const
{
    d->fresh();
    if (d->state == State::Insert || d->current < 0)
        return 0;
    return d->current + 1;
}

void Dataset::setRecNo(int recNo)
{
    d->checkActive();
    d->fresh();
    checkBrowseMode();
    if (d->rows.empty())
        return;
    fire(beforeScroll, *this);
    d->current = std::clamp(recNo - 1, 0, int(d->rows.size()) - 1);
    d->bof = d->eof = false;
    d->scrolled();
}

void Dataset::edit()
{
    d->checkActive();
    d->fresh();
    if (isEditing())
        return;
    if (d->rows.empty()) {
        // the row appended takes the master's values: under a master row another workstation
        // deleted, it would be an orphan nothing shows or removes
        if (Dataset *master = d->master ? d->master->dataset() : nullptr;
            master && master->isActive() && master->state() == State::Browse) {
            const Private &m = *master->d;
            bool gone = master->isEmpty() || m.current < 0;
            if (!gone && !m.cachedUpdates && dynamic_cast<Table *>(master)) {
                Row row;
                gone = !master->readRow(m.rows[size_t(m.current)].key, row);
            }
            if (gone)
                throw RecordChanged(detail::masterDeletedMessage(), true);
        }
        append();
        return;
    }
    if (!canModify())
        throw Error(QStringLiteral("لا يمكن تعديل %1: البيانات للقراءة فقط").arg(d->name));
    fire(beforeEdit, *this);
    d->buffer = d->rows[size_t(d->current)];
    d->modified = false;
    d->state = State::Edit;
    d->notifyState();
    fire(afterEdit, *this);
}

void Dataset::beginInsert(bool appending)
{
    this->d->fresh();
    Dataset &ds = *this;
    Private &d = *this->d;
    d.checkActive();
    ds.checkBrowseMode();
    if (!canModify())
        throw Error(QStringLiteral("لا يمكن تعديل %1: البيانات للقراءة فقط").arg(d.name));
    fire(ds.beforeInsert, ds);
    fire(ds.beforeScroll, ds);
    d.buffer = {};
    d.buffer.values.assign(d.columns.size(), QVariant());
    d.insertAt = appending || d.current < 0 ? int(d.rows.size()) : d.current;
    d.state = State::Insert;
    d.eof = d.bof = false;
    try {
        for (const auto &r : masterRange()) {
            const int col = d.columnByName.value(r.first.toLower(), -1);
            if (col < 0)
                continue;
            Field *f = d.byName.value(r.first.toLower());
            d.buffer.values[size_t(col)] =
                emptiedInNewRow(f ? f->convert(r.second) : r.second, true);
        }
        d.invalidate();
        fire(ds.onNewRecord, ds);
    } catch (...) {
        d.state = State::Browse;
        d.buffer = {};
        d.eof = d.rows.empty() || d.current == int(d.rows.size()) - 1;
        d.invalidate();
        throw;
    }
    d.modified = false;
    d.invalidate();
    d.notifyState();
    d.notifyData(nullptr);
    fire(ds.afterInsert, ds);
    fire(ds.afterScroll, ds);
}

void Dataset::insert()
{
    beginInsert(false);
}

void Dataset::append()
{
    beginInsert(true);
}

void Dataset::post()
{
    d->checkActive();
    if (!isEditing())
        return;
    const QList<DataSource *> list = d->sources;
    for (DataSource *s : list)
        s->notifyUpdateData();
    fire(beforePost, *this);
    if (!isEditing())
        return; // a handler cancelled the row
    // the row and what afterPost writes, in one transaction when none runs
    std::optional<Transaction> transaction;
    if (d->transactionalPost && !d->cachedUpdates && !effectiveDatabase().inTransaction())
        transaction.emplace(effectiveDatabase());
    const bool inserting = d->state == State::Insert;
    const Row *old = inserting ? nullptr : &d->rows[size_t(d->current)];
    qint64 key;
    if (d->cachedUpdates) {
        key = inserting ? d->nextCachedKey-- : old->key;
    } else {
        detail::Operation doing("حفظ السجل", d->name);
        try {
            key = writeRow(old, d->buffer, inserting); // a failure leaves the row in edit
        } catch (const RecordChanged &) {
            rereadChangedRow();
            throw;
        }
    }
    Row row = std::move(d->buffer);
    row.key = key;
    if (inserting && !d->cachedUpdates)
        readRow(row.key, row);
    const bool stays = d->passes(row) && d->inMasterRange(row);
    const int here = d->current;
    const int count = int(d->rows.size());
    if (!inserting && stays
        && (d->sortColumns.empty()
            || ((here == 0 || d->compareRows(d->rows[size_t(here - 1)], row) < 0)
                && (here == count - 1 || d->compareRows(row, d->rows[size_t(here + 1)]) < 0)))) {
        // still in its place: the common case of a walk that edits rows
        d->rows[size_t(here)] = std::move(row);
        d->eof = d->bof = false;
    } else if (!inserting) {
        d->rows.erase(d->rows.begin() + here);
    }
    int pos = inserting ? d->insertAt : d->current;
    if (!inserting && stays && d->rows.size() == size_t(count)) {
        // replaced in place above
    } else if (stays) {
        if (!d->sortColumns.empty())
            pos = d->positionFor(row);
        pos = std::clamp(pos, 0, int(d->rows.size()));
        d->rows.insert(d->rows.begin() + pos, std::move(row));
        d->current = pos;
        d->eof = d->bof = false;
    } else {
        // the row left the filter or the master range: the cursor is on the row that followed
        if (d->rows.empty()) {
            d->current = -1;
            d->eof = d->bof = true;
        } else {
            d->eof = pos >= int(d->rows.size());
            d->current = std::min(pos, int(d->rows.size()) - 1);
            d->bof = false;
        }
    }
    d->rowsChanged();
    d->state = State::Browse;
    d->buffer = {};
    d->modified = false;
    d->invalidate();
    d->notifyState();
    {
        // details whose linked values the post left alone keep their rows
        Flag kept(d->rowKept);
        d->rowKept = stays;
        d->notifyData(nullptr);
    }
    fire(afterPost, *this);
    if (transaction)
        transaction->commit();
}

void Dataset::rereadChangedRow()
{
    const int here = d->current;
    Row fresh = d->rows[size_t(here)];
    const bool there = readRow(fresh.key, fresh);
    d->state = State::Browse;
    d->buffer = {};
    d->modified = false;
    d->rows.erase(d->rows.begin() + here);
    if (there && d->passes(fresh) && d->inMasterRange(fresh)) {
        const int pos = d->sortColumns.empty() ? here : d->positionFor(fresh);
        d->rows.insert(d->rows.begin() + std::clamp(pos, 0, int(d->rows.size())),
                       std::move(fresh));
        d->current = std::clamp(pos, 0, int(d->rows.size()) - 1);
        d->eof = d->bof = false;
    } else if (d->rows.empty()) {
        d->current = -1;
        d->eof = d->bof = true;
    } else {
        d->eof = here >= int(d->rows.size());
        d->current = std::min(here, int(d->rows.size()) - 1);
        d->bof = false;
    }
    d->rowsChanged();
    d->calculate();
    d->notifyState();
    d->notifyData(nullptr);
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    fire(beforeCancel, *this);
    const bool editing = d->state == State::Edit;
    d->state = State::Browse;
    d->buffer = {};
    d->modified = false;
    if (d->current >= int(d->rows.size()))
        d->current = int(d->rows.size()) - 1;
    d->eof = d->rows.empty();
    d->bof = d->rows.empty();
    d->invalidate();
    d->notifyState();
    {
        Flag kept(d->rowKept);
        d->rowKept = editing;
        d->notifyData(nullptr);
    }
    fire(afterCancel, *this);
}

void Dataset::remove()
{
    d->checkActive();
    d->fresh();
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    if (d->rows.empty())
        throw Error(QStringLiteral("لا يوجد أي سجل يحذف في %1")
                        .arg(d->name));
    if (!canModify())
        throw Error(QStringLiteral("لا يمكن تعديل %1: البيانات للقراءة فقط").arg(d->name));
    fire(beforeDelete, *this);
    if (!d->cachedUpdates) {
        detail::Operation doing("حذف السجل", d->name);
        deleteRow(d->rows[size_t(d->current)]);
    }
    if (d->state == State::Edit) {
        d->state = State::Browse;
        d->buffer = {};
        d->modified = false;
        d->notifyState();
    }
    const bool wasLast = d->current == int(d->rows.size()) - 1;
    d->rows.erase(d->rows.begin() + d->current);
    d->rowsChanged();
    if (d->rows.empty()) {
        d->current = -1;
        d->eof = d->bof = true;
    } else if (wasLast) {
        d->current = int(d->rows.size()) - 1;
        d->eof = true;
        d->bof = false;
    } else {
        d->eof = false;
    }
    d->invalidate();
    d->notifyData(nullptr);
    fire(afterDelete, *this);
    fire(afterScroll, *this);
}

void Dataset::checkBrowseMode()
{
    if (!isEditing())
        return;
    const QList<DataSource *> list = d->sources;
    for (DataSource *s : list)
        s->notifyUpdateData();
    if (d->modified)
        post();
    else
        cancel();
}

int Dataset::fieldCount() const
{
    return int(d->fields.size());
}

Field &Dataset::field(int index)
{
    if (index < 0 || size_t(index) >= d->fields.size())
        throw Error(QStringLiteral("لا يوجد حقل رقمه %1 في %2").arg(index).arg(d->name));
    return *d->fields[size_t(index)];
}

const Field &Dataset::field(int index) const
{
    if (index < 0 || size_t(index) >= d->fields.size())
        throw Error(QStringLiteral("لا يوجد حقل رقمه %1 في %2").arg(index).arg(d->name));
    return *d->fields[size_t(index)];
}

Field &Dataset::field(const QString &name)
{
    if (Field *f = findField(name))
        return *f;
    if (d->active)
        throw Error(QStringLiteral("الحقل «%1» غير موجود في %2").arg(name, d->name));
    // declared before open: bound to its column then
    d->all.push_back(std::make_unique<Field>(this, name.trimmed(), FieldType::Unknown, 0,
                                             FieldKind::Data));
    Field *f = d->all.back().get();
    d->byName.insert(name.trimmed().toLower(), f);
    d->forgetWrittenNames();
    ++d->layoutVersion;
    return *f;
}

Field *Dataset::findField(const QString &name)
{
    // the data code asks for the same few names again and again
    Private::NameHit &hit = d->nameHits[(quintptr(name.constData()) >> 4) % d->nameHits.size()];
    Field *f = nullptr;
    if (hit.field && hit.name == name) {
        f = hit.field;
    } else {
        f = d->byWrittenName.value(name);
        if (!f) {
            f = d->byName.value(name.trimmed().toLower());
            if (!f)
                return nullptr;
            d->byWrittenName.insert(name, f);
        }
        hit = {name, f};
    }
    if (d->active && f->index() < 0)
        return nullptr;
    return f;
}

int Dataset::fieldIndex(const QString &name) const
{
    Field *f = d->byWrittenName.value(name);
    if (!f) {
        f = d->byName.value(name.trimmed().toLower());
        if (f)
            d->byWrittenName.insert(name, f);
    }
    return f ? f->index() : -1;
}

QList<Field *> Dataset::fields() const
{
    return QList<Field *>(d->fields.begin(), d->fields.end());
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (Field *f : d->fields)
        names << f->name();
    return names;
}

QVariant Dataset::value(const QString &name)
{
    return field(name).value();
}

void Dataset::setValue(const QString &name, const QVariant &value)
{
    field(name).setValue(value);
}

static Field &declare(Dataset &ds, Dataset::Private &d, const QString &name, FieldType type,
                      int size, FieldKind kind)
{
    if (d.active)
        throw Error(QStringLiteral("لا يعرف الحقل %1 إلا و%2 مغلقة").arg(name, d.name));
    Field *f = d.byName.value(name.toLower());
    if (!f) {
        d.all.push_back(std::make_unique<Field>(&ds, name, type, size, kind));
        f = d.all.back().get();
        d.byName.insert(name.toLower(), f);
        d.forgetWrittenNames();
        ++d.layoutVersion;
    } else if (f->kind() != kind || f->type() != type || f->size() != size) {
        f->setKind(kind);
        f->setType(type, size);
        ++d.layoutVersion;
    }
    return *f;
}

Field &Dataset::addCalculatedField(const QString &name, FieldType type, int size)
{
    return declare(*this, *d, name, type, size, FieldKind::Calculated);
}

Field &Dataset::addLookupField(const QString &name, FieldType type, int size,
                               Dataset *lookupDataset, const QString &keyFields,
                               const QString &lookupKeyFields, const QString &lookupResultField)
{
    Field &f = declare(*this, *d, name, type, size, FieldKind::Lookup);
    f.lookupDataset = lookupDataset;
    f.keyFields = keyFields;
    f.lookupKeyFields = lookupKeyFields;
    f.lookupResultField = lookupResultField;
    return f;
}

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
    checkBrowseMode();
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

namespace {

// The datasets that promised it (RowCalcs.h); a set beside them, since few do.
std::unordered_set<const Dataset *> &ownRowDatasets()
{
    thread_local std::unordered_set<const Dataset *> set;
    return set;
}

} // namespace

std::vector<Dataset::Private::CalcStamp> Dataset::Private::keptStamp() const
{
    std::vector<CalcStamp> stamp;
    stamp.push_back({this, rowsVersion, active, {}, {}, {}});
    for (const int index : lookupIndexes) {
        const Field *f = fields[size_t(index)];
        const Dataset *in = f->lookupDataset;
        stamp.push_back({in ? in->d.get() : nullptr, in ? in->d->rowsVersion : 0,
                         in && in->d->active, f->keyFields, f->lookupKeyFields,
                         f->lookupResultField});
    }
    return stamp;
}

bool Dataset::Private::keptStampHolds() const
{
    if (keptSince.empty())
        return false;
    const CalcStamp &own = keptSince.front();
    if (own.dataset != this || own.rowsVersion != rowsVersion || own.active != active)
        return false;
    size_t i = 1;
    for (const int index : lookupIndexes) {
        const Field *f = fields[size_t(index)];
        if (i >= keptSince.size())
            return false;
        const CalcStamp &s = keptSince[i++];
        const Private *in = f->lookupDataset ? f->lookupDataset->d.get() : nullptr;
        if (s.dataset != in || s.rowsVersion != (in ? in->rowsVersion : 0)
            || s.active != (in && in->active) || !sameText(s.keyFields, f->keyFields)
            || !sameText(s.lookupKeyFields, f->lookupKeyFields)
            || !sameText(s.result, f->lookupResultField))
            return false;
    }
    return i == keptSince.size();
}

const Dataset::Private::CalcValues *Dataset::Private::keptRow(int row)
{
    if (eagerCalc || !ownRowDatasets().contains(q))
        return nullptr;
    if (!keptStampHolds()) {
        keptCalcs.clear();
        keptGeneration = nextRowsVersion();
        keptSince = keptStamp();
        return nullptr;
    }
    const auto it = keptCalcs.constFind(row);
    return it == keptCalcs.constEnd() ? nullptr : &*it;
}

bool Dataset::Private::keptStill(quint64 generation, int row) const
{
    return generation != 0 && generation == keptGeneration && row != current
           && state == State::Browse && !eagerCalc && ownRowDatasets().contains(q)
           && keptStampHolds();
}

void Dataset::Private::keepRow(int row)
{
    if (eagerCalc || !ownRowDatasets().contains(q))
        return;
    // keptRow() ran just before, on the same rows: keptSince holds
    keptCalcs.insert(row, calcValues);
}

void setCalcsReadOwnRow(Dataset &dataset, bool ownRow)
{
    if (ownRow)
        ownRowDatasets().insert(&dataset);
    else
        ownRowDatasets().erase(&dataset);
}

Bookmark Dataset::bookmark() const
{
    d->fresh();
    Bookmark b;
    if (d->current >= 0 && d->current < int(d->rows.size())) {
        b.row = d->current;
        b.key = d->rows[size_t(d->current)].key;
    }
    return b;
}

bool Dataset::gotoBookmark(const Bookmark &bookmark)
{
    d->checkActive();
    d->fresh();
    checkBrowseMode();
    if (!bookmark.isValid())
        return false;
    int r = -1;
    if (bookmark.row < int(d->rows.size()) && d->rows[size_t(bookmark.row)].key == bookmark.key)
        r = bookmark.row;
    for (size_t i = 0; r < 0 && i < d->rows.size(); ++i) {
        if (d->rows[i].key == bookmark.key)
            r = int(i);
    }
    if (r < 0)
        return false;
    fire(beforeScroll, *this);
    d->current = r;
    d->bof = d->eof = false;
    d->scrolled();
    return true;
}

QString Dataset::filter() const
{
    return d->filterText;
}

void Dataset::setFilter(const QString &filter)
{
    detail::Filter parsed = detail::Filter::parse(filter);
    if (d->active && d->filtered && !parsed.isEmpty())
        d->bindFilter(parsed);
    d->filterText = filter;
    d->filter = parsed;
    if (d->active && d->filtered) {
        checkBrowseMode();
        requery();
    }
}

bool Dataset::isFiltered() const
{
    return d->filtered;
}

void Dataset::setFiltered(bool filtered)
{
    if (filtered == d->filtered)
        return;
    if (d->active && filtered && !d->filter.isEmpty())
        d->bindFilter(d->filter);
    d->filtered = filtered;
    if (d->active) {
        checkBrowseMode();
        requery();
    }
}

static void reorder(Dataset &ds, Dataset::Private &d, const QString &fields, const QString &index)
{
    const QString oldFields = d.indexFieldNames;
    const QString oldIndex = d.indexName;
    d.indexFieldNames = fields;
    d.indexName = index;
    if (!d.active)
        return;
    ds.checkBrowseMode();
    d.fresh();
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
    reorder(*this, *d, fields, QString());
}

QString Dataset::indexName() const
{
    return d->indexName;
}

void Dataset::setIndexName(const QString &name)
{
    if (name == d->indexName && d->indexFieldNames.isEmpty())
        return;
    reorder(*this, *d, QString(), name);
}

QStringList Dataset::orderFields() const
{
    if (d->active)
        return d->order;
    if (!d->indexFieldNames.isEmpty())
        return splitNames(d->indexFieldNames);
    return d->order;
}

DataSource *Dataset::masterSource() const
{
    return d->master;
}

void Dataset::setMasterSource(DataSource *source, const QString &masterFields)
{
    if (d->master) {
        d->master->removeFollower(this);
        detail::removeDetail(d->master, d.get());
    }
    QObject::disconnect(d->masterState);
    d->master = source;
    if (!masterFields.isEmpty())
        d->masterFields = masterFields;
    if (source) {
        source->addFollower(this, [this](Field *f) { d->masterChanged(f); });
        detail::addDetail(source, d.get());
        d->masterState = QObject::connect(source, &QObject::destroyed, [this, source] {
            detail::removeDetail(source, d.get());
            d->master = nullptr;
        });
    }
    if (d->active) {
        checkBrowseMode();
        requery();
    }
}

QString Dataset::masterFields() const
{
    return d->masterFields;
}

void Dataset::setMasterFields(const QString &fields)
{
    if (fields == d->masterFields)
        return;
    const QString old = d->masterFields;
    d->masterFields = fields;
    if (d->active && d->master) {
        checkBrowseMode();
        try {
            requery();
        } catch (...) {
            d->masterFields = old;
            requery();
            throw;
        }
    }
}

void Dataset::setEagerCalcFields(bool eager)
{
    d->eagerCalc = eager;
    if (eager && d->calcStale)
        d->calculate();
}

bool Dataset::eagerCalcFields() const
{
    return d->eagerCalc;
}

quint64 Dataset::layoutId() const
{
    return d->layoutId;
}

void Dataset::setTransactionalPost(bool transactional)
{
    d->transactionalPost = transactional;
}

bool Dataset::transactionalPost() const
{
    return d->transactionalPost;
}

bool Dataset::cachedUpdates() const
{
    return d->cachedUpdates;
}

void Dataset::setCachedUpdates(bool cached)
{
    d->cachedUpdates = cached;
}

void Dataset::disableControls()
{
    ++d->disabled;
}

void Dataset::enableControls()
{
    if (d->disabled == 0)
        return;
    if (--d->disabled == 0 && d->pendingChange) {
        d->pendingChange = false;
        d->notifyState();
        d->notifyData(nullptr);
    }
}

bool Dataset::controlsDisabled() const
{
    return d->disabled > 0;
}

void Dataset::addDataSource(DataSource *source)
{
    if (!d->sources.contains(source))
        d->sources.append(source);
}

void Dataset::removeDataSource(DataSource *source)
{
    d->sources.removeAll(source);
}

QVariant Dataset::currentValue(int index) const
{
    return d->fieldValue(index);
}

const QVariant &Dataset::currentValueRef(int index) const
{
    return d->fieldValue(index);
}

void Dataset::setCurrentValue(int index, const QVariant &value)
{
    d->fresh();
    if (index < 0 || size_t(index) >= d->fields.size())
        return;
    const int col = d->fieldColumn[size_t(index)];
    if (col < 0) {
        if (d->calcStale && !d->calculating && !d->probe)
            d->calculate();
        d->calcValues.set(size_t(index), value);
    } else if (isEditing()) {
        d->buffer.values[size_t(col)] = emptiedInNewRow(value, d->state == State::Insert);
    }
}

QVariant Dataset::rowValue(int row, int index) const
{
    d->fresh();
    if (row < 0 || size_t(row) >= d->rows.size() || index < 0
        || size_t(index) >= d->fields.size())
        return {};
    const int col = d->fieldColumn[size_t(index)];
    if (col >= 0) {
        if (row == d->current && isEditing())
            return d->buffer.values[size_t(col)];
        return d->rows[size_t(row)].values[size_t(col)];
    }
    if (d->readRow)
        return d->calcValues.at(size_t(index));
    if (row == d->current)
        return d->calcValue(size_t(index));
    auto *self = const_cast<Dataset *>(this);
    self->setReadRow(row);
    const QVariant v = d->calcValues.at(size_t(index));
    self->clearReadRow();
    return v;
}

QString Dataset::rowDisplayText(int row, int index) const
{
    d->fresh();
    if (row < 0 || size_t(row) >= d->rows.size() || index < 0
        || size_t(index) >= d->fields.size())
        return {};
    auto *self = const_cast<Dataset *>(this);
    self->setReadRow(row);
    QString text;
    try {
        text = d->fields[size_t(index)]->displayText();
    } catch (...) {
        self->clearReadRow();
        throw;
    }
    self->clearReadRow();
    return text;
}

void Dataset::setReadRow(int row)
{
    d->fresh();
    clearReadRow();
    if (row < 0 || size_t(row) >= d->rows.size())
        return;
    if (row == d->current)
        return; // the current row, as it is (also while editing)
    d->savedCalc = d->calcValues;
    d->savedStale = d->calcStale;
    d->probe = &d->rows[size_t(row)];
    d->readRow = true;
    const State keep = d->state;
    d->state = State::Browse;
    try {
        d->calculate();
    } catch (...) {
        d->state = keep;
        clearReadRow();
        throw;
    }
    d->state = keep;
}

void Dataset::clearReadRow()
{
    if (!d->readRow)
        return;
    d->readRow = false;
    d->probe = nullptr;
    d->calcValues = std::move(d->savedCalc);
    d->savedCalc = Private::CalcValues();
    d->calcStale = d->savedStale;
}

bool Dataset::readRow(qint64, Row &)
{
    return false;
}

qint64 Dataset::writeRow(const Row *, Row &, bool)
{
    throw Error(QStringLiteral("لا يمكن تعديل %1: البيانات للقراءة فقط").arg(d->name));
}

void Dataset::deleteRow(const Row &)
{
    throw Error(QStringLiteral("لا يمكن تعديل %1: البيانات للقراءة فقط").arg(d->name));
}

bool Dataset::canModify() const
{
    return false;
}

QStringList Dataset::indexFields(const QString &)
{
    return {};
}

bool Dataset::rangeInSql() const
{
    return false;
}

QList<QPair<QString, QVariant>> Dataset::masterRange() const
{
    QList<QPair<QString, QVariant>> range;
    if (!d->master || !d->master->dataset() || !d->master->dataset()->isActive())
        return range;
    const QStringList names = d->splitMasterFields();
    if (names.isEmpty())
        return range;
    Dataset *m = d->master->dataset();
    for (qsizetype i = 0; i < names.size(); ++i) {
        // positionally onto the leading fields of the current order; by name past its end
        const QString detail = i < d->order.size() ? d->order.at(i) : names.at(i);
        range.append({detail, m->field(names.at(i)).value()});
    }
    return range;
}

std::vector<QVariant> Dataset::masterValuesAhead(int limit) const
{
    std::vector<QVariant> values;
    Dataset *master = d->master ? d->master->dataset() : nullptr;
    if (!master || !master->d->active || limit <= 0)
        return values;
    master->d->fresh();
    const QStringList names = d->splitMasterFields();
    if (names.size() != 1)
        return values;
    const int index = master->fieldIndex(names.first());
    if (index < 0 || master->d->fieldColumn[size_t(index)] < 0)
        return values;
    master->valuesAhead(master->d->fieldColumn[size_t(index)], limit, values);
    return values;
}

void Dataset::valuesAhead(int column, int limit, std::vector<QVariant> &values) const
{
    // an edited row may move: what follows is not known
    if (d->state != State::Browse || d->current < 0)
        return;
    for (size_t r = size_t(d->current) + 1; r < d->rows.size() && int(values.size()) < limit;
         ++r)
        values.push_back(d->rows[r].values[size_t(column)]);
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

void Dataset::notifyDataChanged(Field *field)
{
    d->notifyData(field);
}

} // namespace db
