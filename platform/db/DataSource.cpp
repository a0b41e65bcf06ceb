/*
 * Passes a dataset's changes on to what watches it: first the followers by plain calls, then the
 * Qt signal, then the handler. A disabled source passes none of these on. A refusal during
 * updateData is noted in a static table keyed by source, and notifyUpdateData turns it into an
 * Abort once the signal has returned.
 */
#include "platform/db/DataSource.h"

#include "platform/db/Dataset.h"
#include "platform/db/Error.h"
#include "platform/db/UpdateRefusal.h"

#include <QHash>
#include <QScopeGuard>

namespace db {

DataSource::DataSource(Dataset *dataset, QObject *parent)
    : QObject(parent)
{
    setDataset(dataset);
}

DataSource::~DataSource()
{
    if (m_dataset)
        m_dataset->removeDataSource(this);
}

Dataset *DataSource::dataset() const
{
    return m_dataset;
}

void DataSource::setDataset(Dataset *dataset)
{
    if (dataset == m_dataset)
        return;
    if (m_dataset)
        m_dataset->removeDataSource(this);
    m_dataset = dataset;
    if (m_dataset)
        m_dataset->addDataSource(this);
    // Watchers hear of both state and data, since a new dataset, or none, may differ in each.
    notifyStateChanged();
    notifyDataChanged(nullptr);
}

bool DataSource::autoEdit() const
{
    return m_autoEdit;
}

void DataSource::setAutoEdit(bool autoEdit)
{
    m_autoEdit = autoEdit;
}

bool DataSource::isEnabled() const
{
    return m_enabled;
}

void DataSource::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

void DataSource::addFollower(const void *owner, std::function<void(Field *)> follow)
{
    // Keeps one entry per owner: adding again replaces the earlier function.
    removeFollower(owner);
    m_followers.append({owner, std::move(follow)});
}

void DataSource::removeFollower(const void *owner)
{
    for (qsizetype i = 0; i < m_followers.size(); ++i) {
        if (m_followers.at(i).owner == owner) {
            m_followers.removeAt(i);
            return;
        }
    }
}

void DataSource::notifyDataChanged(Field *field)
{
    if (!m_enabled)
        return;
    // The walk goes over a copy because a follower may add or remove followers while it runs. One
    // removed meanwhile is missing from the live list and is skipped.
    const QList<Follower> followers = m_followers;
    for (const Follower &f : followers) {
        bool still = false;
        for (const Follower &g : std::as_const(m_followers))
            still = still || g.owner == f.owner;
        if (still)
            f.follow(field);
    }
    emit dataChanged(field);
    if (onDataChange)
        onDataChange(*this, field);
}

void DataSource::notifyStateChanged()
{
    if (!m_enabled)
        return;
    emit stateChanged();
    if (onStateChange)
        onStateChange(*this);
}

namespace {

// The sources whose updateData is being delivered, and whether a control refused.
QHash<const DataSource *, bool> &refusals()
{
    static QHash<const DataSource *, bool> asking;
    return asking;
}

} // namespace

void refuseUpdate(DataSource &source)
{
    auto it = refusals().find(&source);
    if (it != refusals().end())
        *it = true;
}

void DataSource::notifyUpdateData()
{
    if (!m_enabled)
        return;
    // The entry exists only during this delivery, so refuseUpdate() at another time finds nothing
    // to mark.
    refusals().insert(this, false);
    const auto done = qScopeGuard([this] { refusals().remove(this); });
    emit updateData();
    // Thrown here, not from the slot: an exception must not cross Qt's signal delivery.
    if (refusals().value(this))
        throw Abort();
}

bool DataSource::holdsUnwrittenInput()
{
    // The slots write into this stack variable, so they must be connected directly and finish
    // before emit returns.
    bool holds = false;
    emit askUnwrittenInput(&holds);
    return holds;
}

} // namespace db
