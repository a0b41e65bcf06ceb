// Calculated and lookup values: held for the current row, kept for others, read on any row.
#include "platform/db/Dataset.h"

#include "platform/db/DatasetPrivate.h"
#include "platform/db/DatasetShared.h"
#include "platform/db/RowCalcs.h"
#include "platform/db/Variants.h"

#include <atomic>
#include <cmath>
#include <type_traits>
#include <unordered_set>

namespace db {

using detail::nullValue;
using detail::sameText;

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

quint64 Dataset::Private::nextRowsVersion()
{
    static std::atomic<quint64> versions{0};
    return ++versions;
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

QVariant Dataset::rowValue(int row, int index) const
{
    d->fresh();
    if (row < 0 || size_t(row) >= d->rows.size() || index < 0
        || size_t(index) >= d->fields.size())
        return {};
    const int col = d->fieldColumn[size_t(index)];
    if (col >= 0) {
        // (a row being inserted is not the stored row it shows beside)
        if (row == d->current && d->state == State::Edit)
            return d->buffer.values[size_t(col)];
        return d->rows[size_t(row)].values[size_t(col)];
    }
    if (d->readRow)
        return d->calcValues.at(size_t(index));
    if (row == d->current && d->state != State::Insert)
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
    if (row == d->current && d->state != State::Insert)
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

} // namespace db
