// A dataset's life and its cursor: opening, closing, moving, bookmarks and the row buffer.
#include "platform/db/Dataset.h"

#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetPrivate.h"
#include "platform/db/DatasetShared.h"
#include "platform/db/Error.h"
#include "platform/db/RowCalcs.h"
#include "platform/db/Typing.h"

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <utility>

namespace db {

using detail::emptiedInNewRow;
using detail::fire;
using detail::Flag;

// Guard for the calls that need an open dataset. It throws db::Error with the dataset's name,
// whereas refreshIfStale() and requery() quietly return when closed.
void Dataset::Private::checkActive() const
{
    if (!active)
        throw Error(QStringLiteral("البيانات %1 مغلقة").arg(name));
}

// A null field stands for the whole row. While controls are disabled nothing is sent; the change
// is only remembered, and enableControls() makes up for it with one notification.
void Dataset::Private::notifyData(Field *field)
{
    if (disabled > 0) {
        pendingChange = true;
        return;
    }
    // Loops over a copy, because a notified source may add or remove sources and that would
    // invalidate iterators into the member list.
    const QList<DataSource *> list = sources;
    for (DataSource *s : list)
        s->notifyDataChanged(field);
}

void Dataset::Private::notifyState()
{
    // Done before the disabled check, so the record of who is editing stays right even while the
    // sources are kept quiet.
    detail::noteEditing(q, state == State::Edit || state == State::Insert);
    if (disabled > 0) {
        pendingChange = true;
        return;
    }
    const QList<DataSource *> list = sources;
    for (DataSource *s : list)
        s->notifyStateChanged();
}

// Last step of a cursor move. Callers set current, bof and eof first, since the sources and
// afterScroll handlers look at the new position. afterScroll fires even while controls are
// disabled.
void Dataset::Private::scrolled()
{
    invalidate();
    notifyData(nullptr);
    fire(q->afterScroll, *q);
}

namespace {

// The datasets there now, each with its serial. Workstations on threads of their own make
// and drop datasets too, so the list is shared under a lock.
struct LiveDatasets
{
    QMutex lock;
    // Keyed by address, which a later dataset may reuse; the serial tells the two apart.
    QHash<const Dataset *, quint64> serials;
    // Incremented before use, so the first serial is 1 and 0 stays free to mean "not there".
    quint64 last = 0;
};

LiveDatasets &liveDatasets()
{
    static LiveDatasets live;
    return live;
}

} // namespace

Dataset::Dataset(Database *database)
    : d(new Private(this))
{
    d->database = database;
    LiveDatasets &live = liveDatasets();
    QMutexLocker locker(&live.lock);
    // Drawn under the lock, so two threads cannot get the same number.
    m_serial = ++live.last;
    live.serials.insert(this, m_serial);
}

quint64 Dataset::serial() const
{
    return m_serial;
}

// The pointer serves only as a hash key and is not dereferenced, so it may point to a destroyed
// dataset. If serial 7 is gone and serial 8 now lives at its address, asking for 7 gives false.
bool Dataset::alive(const Dataset *dataset, quint64 serial)
{
    LiveDatasets &live = liveDatasets();
    QMutexLocker locker(&live.lock);
    return live.serials.value(dataset, 0) == serial && serial != 0;
}

// Does not go through close(): beforeClose and afterClose do not fire, and an edit in progress is
// not kept.
Dataset::~Dataset()
{
    detail::notePending(this, false);
    detail::noteEditing(this, false);
    {
        // The lock is held for this block only. The sources told below may run code that asks for
        // the same lock, and a QMutex locked twice by one thread deadlocks.
        LiveDatasets &live = liveDatasets();
        QMutexLocker locker(&live.lock);
        live.serials.remove(this);
    }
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
            // Each source has its own try, so one that fails does not keep the rest from letting
            // go of this dataset.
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
    // Closed before the pointer changes, so the close still works against the old database, whose
    // folder it notes for a later reopen.
    close();
    d->database = database;
}

Database &Dataset::effectiveDatabase() const
{
    return d->database ? *d->database : Database::work();
}

// The rows are loaded before active is set, so a failed read throws and leaves the dataset closed.
// beforeOpen fires before the database is looked up, so a handler can still change it.
void Dataset::open()
{
    if (d->active)
        return;
    fire(beforeOpen, *this);
    Database &db = effectiveDatabase();
    db.open();
    {
        // what its lookups show is read from their datasets: up to date with their tables
        std::vector<const Private *> seen{d.get()};
        bool complete = true;
        d->catchUpLookups(seen, Database::writesEverywhere(), complete);
    }
    d->load();
    db.registerDataset(this);
    // Remembers where the dataset was registered, so close() and the destructor unregister from
    // that same database.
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
    resumeKeptOnClose();
}

void Dataset::resumeKeptOnClose()
{
    if (d->keptOnClose.isEmpty())
        return;
    // Emptied before the attempt, so input that cannot be restored is reported once and not tried
    // again on the next open.
    const SetAside kept = std::exchange(d->keptOnClose, SetAside{});
    // A key only identifies the same row within the same view: same master, link fields, folder
    // and filter in force. A filter text counts only while filtering is on.
    const bool sameView = d->keptMaster == d->master && d->keptMasterFields == d->masterFields
                          && d->keptFilter == (d->filtered ? d->filterText : QString())
                          && d->keptFolder == effectiveDatabase().folder();
    bool resumed = false;
    try {
        // An Error or Abort here must not make open() fail, as the dataset is already open; the
        // user is told instead.
        resumed = sameView && resumeEdit(kept);
    } catch (const Error &) {
    } catch (const Abort &) {
    }
    if (!resumed)
        detail::tellUnrestoredInput(*this);
}

// beforeClose fires while the rows are still there, and an exception from it leaves the dataset
// open.
void Dataset::close()
{
    if (!d->active)
        return;
    fire(beforeClose, *this);
    // What the user typed outlives a close and reopen (a page shown afresh): it comes back on
    // the next open on the same row, or the user is told it could not.
    d->keptOnClose = isEditing() && hasUserInput(*this) ? editInProgress() : SetAside{};
    // Noted now because master, filter or folder may be changed before the next open, which
    // compares against these.
    d->keptMaster = d->master;
    d->keptMasterFields = d->masterFields;
    d->keptFilter = d->filtered ? d->filterText : QString();
    d->keptFolder = effectiveDatabase().folder();
    d->active = false;
    d->state = State::Inactive;
    d->rows.clear();
    // clear() alone keeps the capacity; this asks for the memory back.
    d->rows.shrink_to_fit();
    d->rowsChanged();
    d->buffer = Row();
    d->current = -1;
    // Both ends are true when closed, so a loop that runs until eof() stops.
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

// Typed input is set aside, the rows are read, and the edit is resumed. Without such input, or
// when followers are editing, saveBeforeChange() runs first, while the old rows are still loaded.
void Dataset::refresh()
{
    d->checkActive();
    d->fresh();
    const auto readAgain = [this] {
        {
            std::vector<const Private *> seen{d.get()};
            bool complete = true;
            d->catchUpLookups(seen, Database::writesEverywhere(), complete);
        }
        const bool had = d->current >= 0;
        // The row is found again by key, as its position may have shifted. If it is gone the old
        // position is clamped: position 4 with 3 rows left becomes 2.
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
    };
    // What the user typed is his to store, not a re-read's: it is kept, back in edit on its row
    // once the rows are read again (told when it is no longer there).
    if (isEditing() && hasUserInput(*this) && !d->followersEditing()) {
        const SetAside kept = setAsideEdit();
        readAgain();
        bool resumed = false;
        try {
            resumed = resumeEdit(kept);
        } catch (const Error &) {
        } catch (const Abort &) {
        }
        if (!resumed)
            detail::tellUnrestoredInput(*this);
        return;
    }
    d->saveBeforeChange();
    readAgain();
}

// True when this dataset or one of its lookup datasets read its rows again; false also when a
// needed read had to wait.
bool Dataset::refreshIfStale()
{
    if (!d->active)
        return false;
    std::vector<const Private *> seen;
    bool complete = true;
    return d->catchUpWithTables(seen, Database::writesEverywhere(), complete);
}

bool Dataset::tablesChanged() const
{
    // a detail waiting for its master's move reads its rows anew on its first use anyway
    return d->active && !d->stale && !d->cachedUpdates && d->readWrites != tableWriteCount();
}

quint64 Dataset::tableWriteCount() const
{
    // Names no table, so a write to any table of the database moves this count and makes
    // tablesChanged() true. An unrelated write costs a re-read.
    return effectiveDatabase().writeCount();
}

// Rows may be replaced only when nobody depends on them: no edit here or in followers, no cached
// updates, no loop under disabled controls, no calculation running, no reload after a rollback.
bool Dataset::Private::canReread() const
{
    return active && state == State::Browse && !cachedUpdates && disabled == 0 && !calculating
           && !probe && !(openedOn && openedOn->isReloading()) && !followersEditing();
}

bool Dataset::Private::catchUpLookups(std::vector<const Private *> &seen, quint64 now,
                                      bool &complete)
{
    bool read = false;
    // the declared lookup fields: before the first read they are not bound yet
    for (const auto &field : all) {
        if (field->kind() != FieldKind::Lookup)
            continue;
        Dataset *lookup = field->lookupDataset;
        // The call stands before "|| read" on purpose: the other way round, the first lookup that
        // read would short-circuit the calls for the rest.
        if (lookup && lookup->d->active)
            read = lookup->d->catchUpWithTables(seen, now, complete) || read;
    }
    return read;
}

// Lookups are brought up to date before the dataset itself. The caller takes now once for the
// whole walk, so a write made during it still counts as new next time. seen stops lookups that
// lead back in a circle.
bool Dataset::Private::catchUpWithTables(std::vector<const Private *> &seen, quint64 now,
                                         bool &complete)
{
    if (std::find(seen.begin(), seen.end(), this) != seen.end())
        return false;
    seen.push_back(this);
    if (!active || checkedAt == now)
        return false;
    // Whether this dataset and its lookups are really up to date. checkedAt moves only then, so a
    // read that had to wait is tried again on the next call.
    bool mine = true;
    const bool lookupsRead = catchUpLookups(seen, now, mine);
    bool read = lookupsRead;
    if (q->tablesChanged()) {
        if (canReread()) {
            reread();
            read = true;
        } else {
            mine = false;
        }
    } else if (lookupsRead && canReread()) {
        // the same rows, other values looked up: shown again, followers kept
        invalidate();
        Flag kept(rowKept);
        notifyData(nullptr);
    }
    if (mine)
        checkedAt = now;
    complete = complete && mine;
    return read;
}

void Dataset::Private::reread()
{
    const bool had = current >= 0;
    const qint64 key = had ? rows[size_t(current)].key : 0;
    const int old = current;
    load();
    current = -1;
    if (had) {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].key == key) {
                current = int(i);
                break;
            }
        }
        if (current < 0 && !rows.empty())
            current = std::min(old, int(rows.size()) - 1);
    } else if (!rows.empty()) {
        current = 0;
    }
    // Keys 10, 20, 30 with the cursor on 30: if 30 was deleted, the cursor lands on 20 and this is
    // false, so followers are not told that the row was kept.
    const bool sameRow = had && current >= 0 && rows[size_t(current)].key == key;
    bof = current <= 0;
    eof = rows.empty();
    invalidate();
    Flag kept(rowKept);
    rowKept = sameRow;
    notifyData(nullptr);
}

// Unlike refresh(), goes back to the first row, saves nothing and does not fire beforeScroll.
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

bool Dataset::isModified() const
{
    return isEditing() && d->modified;
}


// The moves share this order: bring the rows up to date, save pending edits, fire beforeScroll,
// then change the position. A failed save or a handler that throws leaves the cursor where it was.
void Dataset::first()
{
    d->checkActive();
    d->fresh();
    d->saveBeforeChange();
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
    d->saveBeforeChange();
    fire(beforeScroll, *this);
    if (d->current + 1 < int(d->rows.size())) {
        ++d->current;
        d->bof = false;
        d->eof = false;
    } else {
        // Reaching the last row does not set eof; only a further call does. With 3 rows, the third
        // next() from the first row stays on the last one and sets it, so a loop until eof()
        // visits them all.
        d->eof = true;
    }
    d->scrolled();
}

void Dataset::prior()
{
    d->checkActive();
    d->fresh();
    d->saveBeforeChange();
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
    d->saveBeforeChange();
    fire(beforeScroll, *this);
    // Gives -1 when there are no rows. Unlike next(), eof is set at once.
    d->current = int(d->rows.size()) - 1;
    d->eof = true;
    d->bof = d->rows.empty();
    d->scrolled();
}

void Dataset::moveBy(int distance)
{
    d->checkActive();
    d->fresh();
    d->saveBeforeChange();
    if (distance == 0 || d->rows.empty())
        return;
    fire(beforeScroll, *this);
    const int target = d->current + distance;
    // The flags tell of overshooting, not of standing at an end. With 5 rows and the cursor at
    // index 3, a distance of 4 aims at 7: eof is set and the cursor stops at 4. A distance of 1
    // also ends at 4, with eof false.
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
    // A row being inserted counts as content, even with no stored rows.
    return d->rows.empty() && d->state != State::Insert;
}

int Dataset::recordCount() const
{
    d->fresh();
    return int(d->rows.size());
}

// Counts from 1; 0 means no current row or one still being inserted.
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
    d->saveBeforeChange();
    if (d->rows.empty())
        return;
    fire(beforeScroll, *this);
    // Out-of-range numbers go to the nearest row: with 5 rows, 0 gives the first and 99 the last.
    d->current = std::clamp(recNo - 1, 0, int(d->rows.size()) - 1);
    d->bof = d->eof = false;
    d->scrolled();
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
    d->saveBeforeChange();
    if (!bookmark.isValid())
        return false;
    int r = -1;
    // The remembered position is a shortcut, trusted only if the key still matches; otherwise the
    // rows are searched. When the key is gone the cursor stays put and beforeScroll does not fire.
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

// Calls nest: after two disableControls(), only the second enable notifies. One without a matching
// disable is ignored, so the count cannot go negative.
void Dataset::enableControls()
{
    if (d->disabled == 0)
        return;
    if (--d->disabled == 0 && d->pendingChange) {
        // Cleared before notifying, so a change held back during these notifications is marked
        // afresh.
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

// Makes no copy; use currentValue() for a value that must outlast a move or a write.
const QVariant &Dataset::currentValueRef(int index) const
{
    return d->fieldValue(index);
}

// A field without a stored column is set in calcValues, whether or not the dataset is editing. A
// stored field goes to the row buffer, and outside an edit the value is silently dropped.
void Dataset::setCurrentValue(int index, const QVariant &value)
{
    d->fresh();
    if (index < 0 || size_t(index) >= d->fields.size())
        return;
    const int col = d->fieldColumn[size_t(index)];
    if (col < 0) {
        // A calculation still due runs first; left for later, it could overwrite the value set
        // here. Skipped while calculating, when the call may come from the calculation itself.
        if (d->calcStale && !d->calculating && !d->probe)
            d->calculate();
        d->calcValues.set(size_t(index), value);
    } else if (isEditing()) {
        d->buffer.values[size_t(col)] = emptiedInNewRow(value, d->state == State::Insert);
    }
}

void Dataset::notifyDataChanged(Field *field)
{
    d->notifyData(field);
}

} // namespace db
