// Editing a dataset's rows: setting values, inserting, posting, cancelling and deleting.
#include "platform/db/Dataset.h"

#include "platform/db/Captions.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetPrivate.h"
#include "platform/db/Typing.h"
#include "platform/db/DatasetShared.h"
#include "platform/db/Error.h"
#include "platform/db/Sqlite.h"
#include "platform/db/Filter.h"
#include "platform/db/Table.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace db {

using detail::fire;
using detail::Flag;
using detail::emptiedInNewRow;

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
    // What the user types in a row the program is still making is his.
    if (programPartDepth >= 0 && Typing::active())
        takeProgramPart();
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
    d->refusedRow.reset(); // a new edit, against the row as it is read now
    d->buffer = d->rows[size_t(d->current)];
    d->modified = false;
    d->dropProgramPart(); // the row as read, kept as the current row (hasUserInput)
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
    d.saveBeforeChange();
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
    // The program's part: what it puts in the row until the handler making it is over.
    d.madeValues = d.buffer.values;
    d.awaitProgramPart();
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
    // A new row the handler making it tried to store is the user's from then on: refused, it
    // is kept as his (stored on leaving or told), not dropped as the program's defaults.
    bool stored = false;
    const auto refused = qScopeGuard([this, &stored] {
        if (!stored && d->state == State::Insert && d->programPartDepth >= 0)
            d->setProgramPart(d->madeValues);
    });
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
            // a failure leaves the row in edit
            key = d->ownWrite([&] { return writeRow(old, d->buffer, inserting); });
        } catch (const RecordChanged &refused) {
            // The whole edit is dropped (the fields of a row go together: a mark and the
            // average made from it), so each value the database does not hold is named.
            const Row read = *old;
            Row now;
            const bool there = readRow(read.key, now);
            const QStringList lost = d->typingNotIn(read, there ? &now : nullptr);
            rereadChangedRow();
            if (lost.isEmpty())
                throw;
            throw RecordChanged(refused.message() + QStringLiteral("\nلم يحفظ ما كتبته:\n")
                                    + lost.join(QLatin1Char('\n')),
                                refused.isDeleted());
        }
    }
    Row row = std::move(d->buffer);
    row.key = key;
    if (inserting && !d->cachedUpdates)
        readRow(row.key, row);
    d->lastPosted = row;
    ++d->postCount;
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
    d->dropProgramPart();
    stored = true;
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

QStringList Dataset::Private::typingNotIn(const Row &read, const Row *now) const
{
    QStringList lines;
    for (const Field *field : fields) {
        const int col = field->index() < 0 ? -1 : fieldColumn[size_t(field->index())];
        if (col < 0 || size_t(col) >= buffer.values.size() || size_t(col) >= read.values.size())
            continue;
        const QVariant &typed = buffer.values[size_t(col)];
        if (detail::stillHolds(read.values[size_t(col)], typed)
            || (now && detail::stillHolds(typed, now->values[size_t(col)])))
            continue;
        const QString caption = shownFieldCaption(*q, *field);
        if (caption.isEmpty())
            continue; // the program's, shown nowhere
        // (the text isolated: a number or a Latin name keeps its own order in the Arabic line)
        lines << QStringLiteral("«%1» : \u2068%2\u2069").arg(caption, field->displayText());
    }
    return lines;
}

void Dataset::rereadChangedRow()
{
    const int here = d->current;
    Row fresh = d->rows[size_t(here)];
    d->refusedRow = fresh;
    const bool there = readRow(fresh.key, fresh);
    d->state = State::Browse;
    d->buffer = {};
    d->modified = false;
    d->dropProgramPart();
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
    // What the user wrote in the rows a new master takes with it, told once for the record.
    thread_local QStringList *told = nullptr;
    QStringList dropped;
    QStringList *const outer = told;
    if (!editing) {
        // A new master is one record with the detail rows begun under it: they go with it,
        // rather than be stored under a number that no longer has its master.
        told = outer ? outer : &dropped;
        const auto back = qScopeGuard([outer] { told = outer; });
        for (Dataset *detail : details()) {
            if (!detail->isActive() || !detail->isEditing())
                continue;
            // a box not left yet holds typing its field has not taken
            bool typed = hasUserInput(*detail);
            for (DataSource *s : detail->d->sources)
                typed = typed || s->holdsUnwrittenInput();
            if (typed && !told->contains(detail->name()))
                told->append(detail->name());
            detail->cancel();
        }
        if (!isEditing()) {
            // a handler of a detail's cancel cancelled this row too
            if (!outer)
                detail::tellDroppedInput(*this, dropped);
            return;
        }
    }
    d->state = State::Browse;
    d->buffer = {};
    d->modified = false;
    d->dropProgramPart();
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
    if (!outer)
        detail::tellDroppedInput(*this, dropped);
}

Dataset::SetAside Dataset::setAsideEdit()
{
    SetAside kept = editInProgress();
    if (!kept.isEmpty())
        cancel();
    return kept;
}

Dataset::SetAside Dataset::editInProgress() const
{
    SetAside kept;
    if (!isEditing())
        return kept;
    kept.state = d->state;
    for (const Column &c : d->columns)
        kept.columns << c.name;
    kept.values = d->buffer.values;
    // The user's input, not what the program put there: only that is his to keep.
    kept.modified = hasUserInput(*this);
    kept.programPart = d->programPartDepth >= 0 ? d->buffer.values : d->programPart;
    if (d->state == State::Edit && d->current >= 0 && d->current < int(d->rows.size())) {
        kept.key = d->rows[size_t(d->current)].key;
        kept.original = d->rows[size_t(d->current)].values;
    }
    return kept;
}

QVariant Dataset::postedValue(const QString &field) const
{
    const int col = d->columnByName.value(field.toLower(), -1);
    if (d->postCount == 0 || col < 0 || size_t(col) >= d->lastPosted.values.size())
        return {};
    return d->lastPosted.values[size_t(col)];
}

quint64 Dataset::postCount() const
{
    return d->postCount;
}

namespace {

int keptColumn(const Dataset::SetAside &kept, const QString &name)
{
    for (int i = 0; i < kept.columns.size(); ++i) {
        if (kept.columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return size_t(i) < kept.values.size() ? i : -1;
    }
    return -1;
}

} // namespace

void Dataset::relink(SetAside &kept, const QVariantList &from, const QVariantList &to) const
{
    if (kept.state != State::Insert)
        return;
    const QStringList names = d->splitMasterFields();
    for (qsizetype i = 0; i < names.size() && i < from.size() && i < to.size(); ++i) {
        const QString name = i < d->order.size() ? d->order.at(i) : names.at(i);
        const int k = keptColumn(kept, name);
        const int col = d->columnByName.value(name.toLower(), -1);
        if (k < 0 || col < 0)
            continue;
        QVariant &v = kept.values[size_t(k)];
        if (!isNullValue(v)
            && detail::compareValues(v, from.at(i), d->columns[size_t(col)].type) != 0)
            continue; // begun under another master row: not this one's to move
        v = to.at(i);
        if (size_t(k) < kept.programPart.size())
            kept.programPart[size_t(k)] = to.at(i);
    }
}

bool Dataset::resumeEdit(const SetAside &kept)
{
    if (kept.isEmpty() || !isActive() || isEditing())
        return false;
    // A new row belongs to the master row it was begun under, never to whichever row the
    // master's cursor stands on now.
    QSet<int> linked;
    if (kept.state == State::Insert) {
        for (const auto &r : masterRange()) {
            const int col = d->columnByName.value(r.first.toLower(), -1);
            const int k = keptColumn(kept, r.first);
            if (col < 0 || k < 0)
                continue;
            const QVariant &was = kept.values[size_t(k)];
            if (!isNullValue(was)
                && detail::compareValues(was, r.second, d->columns[size_t(col)].type) != 0)
                return false;
            linked.insert(col);
        }
    }
    const detail::UsersRow users; // back as the user left it: no handler's write to undo
    if (kept.state == State::Edit) {
        if (kept.original.size() != kept.values.size())
            return false;
        if (bookmark().key != kept.key && !gotoBookmark(Bookmark{kept.key, 0}))
            return false;
        // Typing is never put back over another's change: not on a row whose post of it was
        // refused (the user was told what was dropped), nor where a field typed now holds a
        // value stored since (the row read again). The row shows what the database holds.
        if (d->refusedRow && d->refusedRow->key == kept.key
            && d->refusedRow->values == kept.original)
            return false;
        const Row &now = d->rows[size_t(d->current)];
        for (int i = 0; i < kept.columns.size() && size_t(i) < kept.values.size(); ++i) {
            const int col = d->columnByName.value(kept.columns[i].toLower(), -1);
            if (col < 0 || size_t(col) >= now.values.size())
                continue;
            const QVariant &read = kept.original[size_t(i)];
            const QVariant &typed = kept.values[size_t(i)];
            const QVariant &stored = now.values[size_t(col)];
            if (!detail::stillHolds(read, typed) && !detail::stillHolds(read, stored)
                && !detail::stillHolds(typed, stored))
                return false;
        }
        edit();
    } else {
        insert();
    }
    bool changed = false;
    for (int i = 0; i < kept.columns.size() && size_t(i) < kept.values.size(); ++i) {
        const int col = d->columnByName.value(kept.columns[i].toLower(), -1);
        if (col < 0 || size_t(col) >= d->buffer.values.size() || linked.contains(col))
            continue;
        // Only what was typed: a field another window stored meanwhile keeps its new value.
        if (kept.state == State::Edit && kept.values[size_t(i)] == kept.original[size_t(i)])
            continue;
        if (d->buffer.values[size_t(col)] != kept.values[size_t(i)]) {
            d->buffer.values[size_t(col)] = kept.values[size_t(i)];
            changed = true;
        }
    }
    d->modified = kept.modified || changed;
    // What was the program's stays the program's; an edited row's is the row as read now.
    if (kept.state == State::Insert && kept.programPart.empty()) {
        d->dropProgramPart(); // claimed for the user (claimForUser): all of it is his
    } else if (kept.state == State::Insert) {
        std::vector<QVariant> part = d->buffer.values;
        for (int i = 0; i < kept.columns.size() && size_t(i) < kept.programPart.size(); ++i) {
            const int col = d->columnByName.value(kept.columns[i].toLower(), -1);
            if (col >= 0 && size_t(col) < part.size() && !linked.contains(col))
                part[size_t(col)] = kept.programPart[size_t(i)];
        }
        d->setProgramPart(std::move(part));
    }
    d->invalidate();
    d->notifyData(nullptr);
    return true;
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
        d->ownWrite([&] { deleteRow(d->rows[size_t(d->current)]); });
    }
    if (d->state == State::Edit) {
        d->state = State::Browse;
        d->buffer = {};
        d->modified = false;
        d->dropProgramPart();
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

} // namespace db
