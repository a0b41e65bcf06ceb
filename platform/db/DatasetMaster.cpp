// Master and detail: a detail's rows follow its master's row, read when they are needed.
#include "platform/db/Dataset.h"

#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetPrivate.h"
#include "platform/db/DatasetShared.h"
#include "platform/db/Error.h"
#include "platform/db/Variants.h"

#include <QMetaMethod>

#include <algorithm>
#include <unordered_map>

namespace db {

using detail::splitNames;

const QStringList &Dataset::Private::splitMasterFields()
{
    if (masterNamesOf != masterFields) {
        masterNames = splitNames(masterFields);
        masterNamesOf = masterFields;
    }
    return masterNames;
}

void Dataset::Private::masterChanged(Field *field)
{
    // pinned to a master row: the master's moves are not its own
    if (!active || pinned)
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
    if (Dataset *m = master ? master->dataset() : nullptr; !m || !m->isActive()) {
        // The master closed: a close cannot be refused, so a row whose text a control refused
        // goes with it (the stored values stay).
        try {
            saveBeforeChange();
        } catch (const Abort &) {
            if (q->isEditing())
                q->cancel();
        }
    } else {
        saveBeforeChange();
    }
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

bool Dataset::Private::followersEditing() const
{
    if (disabled > 0)
        return false;
    const auto &map = detail::followers();
    for (const DataSource *s : sources) {
        const auto it = map.find(s);
        if (it == map.end() || !s->isEnabled())
            continue;
        for (const Private *d : it->second.details) {
            if (d->active && (d->q->isEditing() || d->followersEditing()))
                return true;
        }
        for (const Dataset *query : it->second.queries) {
            if (query->isActive() && (query->isEditing() || query->d->followersEditing()))
                return true;
        }
    }
    return false;
}

void Dataset::Private::saveFollowers()
{
    // nothing to save on almost every move: no copies then
    if (!followersEditing())
        return;
    const QList<DataSource *> list = sources;
    for (DataSource *s : list) {
        const auto &map = detail::followers();
        const auto it = map.find(s);
        if (it == map.end() || !s->isEnabled())
            continue;
        const std::vector<Private *> details = it->second.details;
        const std::vector<const Dataset *> queries = it->second.queries;
        for (Private *d : details) {
            // a rollback re-reads the masters: a pending detail row is the user's to post
            if (d->active && !(d->database && d->database->isReloading()))
                d->saveBeforeChange();
        }
        for (const Dataset *query : queries) {
            if (query->isActive())
                const_cast<Dataset *>(query)->d->saveBeforeChange();
        }
    }
}

void Dataset::Private::saveBeforeChange()
{
    saveFollowers();
    q->checkBrowseMode();
}

void Dataset::Private::catchUp()
{
    if (!active) {
        stale = false;
        return;
    }
    q->requery();
}

DataSource *Dataset::masterSource() const
{
    return d->master;
}

void Dataset::setMasterSource(DataSource *source, const QString &masterFields)
{
    // a refused save keeps the old link
    if (d->active)
        d->saveBeforeChange();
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
    if (d->active)
        requery();
}

QString Dataset::masterFields() const
{
    return d->masterFields;
}

QList<Dataset *> Dataset::details() const
{
    QList<Dataset *> list;
    const auto &map = detail::followers();
    for (const DataSource *s : d->sources) {
        const auto it = map.find(s);
        if (it == map.end())
            continue;
        for (const Private *dd : it->second.details) {
            if (!list.contains(dd->q))
                list.append(dd->q);
        }
    }
    return list;
}

void Dataset::setMasterFields(const QString &fields)
{
    if (fields == d->masterFields)
        return;
    const bool reread = d->active && d->master;
    if (reread)
        d->saveBeforeChange(); // a refused save keeps the old fields
    const QString old = d->masterFields;
    d->masterFields = fields;
    if (reread) {
        try {
            requery();
        } catch (...) {
            d->masterFields = old;
            requery();
            throw;
        }
    }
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
        range.append({detail, d->pinned ? d->pin.value(i) : m->field(names.at(i)).value()});
    }
    return range;
}

QVariantList Dataset::masterValues() const
{
    QVariantList values;
    Dataset *m = d->master ? d->master->dataset() : nullptr;
    if (!m || !m->isActive())
        return values;
    for (const QString &name : d->splitMasterFields())
        values << m->field(name).value();
    return values;
}

void Dataset::pinMaster(const QVariantList &values)
{
    d->pinned = true;
    d->pin = values;
    if (d->active)
        requery();
}

void Dataset::unpinMaster()
{
    if (!d->pinned)
        return;
    if (d->active && isEditing())
        setAsideEdit();
    d->pinned = false;
    d->pin.clear();
    if (d->active)
        requery();
}

bool Dataset::isMasterPinned() const
{
    return d->pinned;
}

std::vector<QVariant> Dataset::masterValuesAhead(int limit) const
{
    std::vector<QVariant> values;
    Dataset *master = d->master ? d->master->dataset() : nullptr;
    if (!master || !master->d->active || limit <= 0 || d->pinned)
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

} // namespace db
