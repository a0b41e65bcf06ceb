// Computing a row's calculated and lookup fields, with the keys its lookups found before.
#include "platform/db/Dataset.h"

#include "platform/db/DatasetPrivate.h"
#include "platform/db/DatasetShared.h"
#include "platform/db/Variants.h"

#include <cstring>

namespace db {

using detail::fire;
using detail::Flag;
using detail::splitNames;
using detail::isEmptyKey;
using detail::sameText;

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

} // namespace db
