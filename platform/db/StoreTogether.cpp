#include "platform/db/StoreTogether.h"

#include "platform/db/Captions.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Typing.h"

#include <QScopeGuard>

namespace db {

namespace {

StoreTogether *s_outermost = nullptr;

// A detail row set aside while its master is stored, with those set aside under it.
struct Pending
{
    Dataset *dataset = nullptr;
    quint64 serial = 0;
    Dataset::SetAside row;
    QList<Pending> under;
    QVariantList link; // the master's linked values it was typed under
};

bool holdsInput(const Pending &pending)
{
    if (pending.row.modified)
        return true;
    for (const Pending &p : pending.under) {
        if (holdsInput(p))
            return true;
    }
    return false;
}

Dataset *masterOf(const Dataset &dataset)
{
    const DataSource *source = dataset.masterSource();
    return source ? source->dataset() : nullptr;
}

// The rows in edit under the master's row, set aside deepest first (a new row cancelled takes
// its details with it), each kept by `together` as it stands.
QList<Pending> setAsideUnder(Dataset &master, StoreTogether &together)
{
    QList<Pending> list;
    for (Dataset *detail : master.details()) {
        if (!detail->isActive() || !detail->isEditing())
            continue;
        together.add(*detail);
        Pending p{detail, detail->serial(), {}, {}, detail->masterValues()};
        p.under = setAsideUnder(*detail, together);
        p.row = detail->setAsideEdit();
        list.append(p);
    }
    return list;
}

void resumeAll(const QList<Pending> &list)
{
    for (const Pending &p : list) {
        if (!Dataset::alive(p.dataset, p.serial))
            continue;
        p.dataset->resumeEdit(p.row);
        resumeAll(p.under);
    }
}

// The master's row stored first (its details set aside, so that nothing is posted under the
// number it had before its own save gave it its final one), then each detail under it: under
// the row the master's save wrote, wherever that save left the master's cursor (a row that
// left the list's filter or group, a number taken again).
bool storeRecord(Dataset &master, const QList<Pending> &under, const SaveOf &saveOf)
{
    bool saved = false;
    if (master.isEditing()) {
        const quint64 posts = master.postCount();
        if (const std::function<void()> save = saveOf ? saveOf(master) : nullptr) {
            save();
            if (master.isEditing())
                return false; // refused, having said why
        } else {
            master.post();
        }
        saved = master.postCount() != posts;
    }
    for (const Pending &p : under) {
        if (!Dataset::alive(p.dataset, p.serial))
            continue;
        Dataset::SetAside row = p.row;
        const QVariantList shown = p.dataset->masterValues();
        QVariantList stored = shown;
        if (saved) {
            stored.clear();
            for (const QString &name : p.dataset->masterFields().split(QLatin1Char(';')))
                stored << master.postedValue(name.trimmed());
            p.dataset->relink(row, p.link, stored);
        }
        const bool pinned = stored != shown;
        if (pinned)
            p.dataset->pinMaster(stored);
        const auto unpin = qScopeGuard([&p, pinned] {
            if (!pinned || !Dataset::alive(p.dataset, p.serial))
                return;
            // (on the way out of a failure: the undo puts the row back as it was kept)
            try {
                p.dataset->unpinMaster();
            } catch (const Error &) {
            } catch (const Abort &) {
            }
        });
        if (!p.dataset->resumeEdit(row)) {
            if (!holdsInput(p))
                continue;
            throw Error(QStringLiteral("لم يعد السجل الذي كتبت فيه موجودا في «%1».")
                            .arg(tableCaption(p.dataset->name())));
        }
        if (holdsInput(p)) {
            if (!storeRecord(*p.dataset, p.under, saveOf))
                return false;
        } else {
            resumeAll(p.under);
        }
    }
    return true;
}

} // namespace

bool recordHoldsUserInput(const Dataset &dataset)
{
    if (!dataset.isActive() || !dataset.isEditing())
        return false;
    if (hasUserInput(dataset))
        return true;
    if (dataset.state() != State::Insert)
        return false;
    for (const Dataset *detail : dataset.details()) {
        if (recordHoldsUserInput(*detail))
            return true;
    }
    return false;
}

bool storeUserRecords(const QList<Dataset *> &datasets, const SaveOf &saveOf)
{
    StoreTogether together;
    for (Dataset *d : datasets) {
        if (!recordHoldsUserInput(*d))
            continue;
        // A detail holding the user's input makes the new masters above it his.
        Dataset *root = d;
        for (Dataset *m = masterOf(*root); m && m->isActive() && m->state() == State::Insert;
             m = masterOf(*m)) {
            root = m;
        }
        together.add(*root);
        const QList<Pending> under = setAsideUnder(*root, together);
        if (!storeRecord(*root, under, saveOf)) {
            together.undo();
            return false;
        }
    }
    together.commit();
    return true;
}

bool storeRow(Dataset &rows, const SaveOf &saveOf)
{
    if (!rows.isEditing())
        return true;
    const Dataset *master = masterOf(rows);
    if (!master || !master->isActive() || master->state() != State::Insert) {
        rows.post();
        return true;
    }
    claimForUser(rows);
    return storeUserRecords({&rows}, saveOf);
}

StoreTogether::StoreTogether()
{
    if (s_outermost)
        m_outer = s_outermost;
    else
        s_outermost = this;
}

StoreTogether::~StoreTogether()
{
    if (!m_outer) {
        if (!m_done) {
            try {
                undo();
            } catch (...) {
            }
        }
        s_outermost = nullptr;
    }
}

void StoreTogether::add(Dataset &dataset)
{
    if (m_outer) {
        m_outer->add(dataset);
        return;
    }
    if (m_done)
        return;
    for (const Kept &k : std::as_const(m_kept)) {
        if (k.dataset == &dataset)
            return;
    }
    m_kept.append({&dataset, dataset.serial(), dataset.editInProgress()});
    Database *database = dataset.database();
    if (!dataset.cachedUpdates() && database && !m_databases.contains(database)) {
        m_databases.append(database);
        m_transactions.push_back(std::make_unique<Transaction>(*database));
    }
}

void StoreTogether::commit()
{
    if (m_outer || m_done)
        return;
    m_done = true;
    try {
        // Two databases are two files: all that can refuse is done on each before any commits.
        if (m_transactions.size() > 1) {
            for (const auto &transaction : m_transactions)
                transaction->prepareCommit();
        }
        for (const auto &transaction : m_transactions)
            transaction->commit();
    } catch (...) {
        for (const auto &transaction : m_transactions)
            transaction->rollback();
        m_then.clear();
        restore();
        throw;
    }
    m_transactions.clear();
    const std::vector<std::function<void()>> then = std::move(m_then);
    m_then.clear();
    for (const auto &f : then)
        f();
}

void StoreTogether::afterCommit(std::function<void()> then)
{
    if (!then)
        return;
    if (s_outermost && !s_outermost->m_done)
        s_outermost->m_then.push_back(std::move(then));
    else
        then();
}

void StoreTogether::undo()
{
    if (m_outer || m_done)
        return;
    m_done = true;
    // (rolled back, each database reads its datasets not in edit again)
    for (auto it = m_transactions.rbegin(); it != m_transactions.rend(); ++it)
        (*it)->rollback();
    m_transactions.clear();
    m_then.clear();
    restore();
}

void StoreTogether::restore()
{
    // A row stored meanwhile is back in edit as it was; one still in edit is as its save left it
    // (refused, having said why); one whose post another workstation's change refused stays as
    // read again (resumeEdit refuses it: the message named what was dropped). Those are set
    // aside first, details before masters, so that a master resumed posts no detail row under
    // it.
    const auto resumed = [this](const Dataset *d) {
        for (const Kept &k : std::as_const(m_kept)) {
            if (k.dataset == d)
                return Dataset::alive(k.dataset, k.serial) && !k.row.isEmpty()
                       && k.dataset->isActive() && !k.dataset->isEditing();
        }
        return false;
    };
    const auto underResumed = [&resumed](const Dataset *d) {
        for (const Dataset *m = masterOf(*d); m; m = masterOf(*m)) {
            if (resumed(m))
                return true;
        }
        return false;
    };
    std::vector<Dataset::SetAside> left(size_t(m_kept.size()));
    for (qsizetype i = m_kept.size() - 1; i >= 0; --i) {
        const Kept &k = m_kept[i];
        if (!Dataset::alive(k.dataset, k.serial) || !k.dataset->isActive()
            || !k.dataset->isEditing() || !underResumed(k.dataset))
            continue;
        left[size_t(i)] = k.dataset->setAsideEdit();
    }
    for (qsizetype i = 0; i < m_kept.size(); ++i) {
        const Kept &k = m_kept[i];
        const Dataset::SetAside &row = left[size_t(i)].isEmpty() ? k.row : left[size_t(i)];
        if (!Dataset::alive(k.dataset, k.serial) || row.isEmpty() || !k.dataset->isActive()
            || k.dataset->isEditing())
            continue;
        try {
            k.dataset->resumeEdit(row);
        } catch (const Error &) {
        } catch (const Abort &) {
        }
    }
}

} // namespace db
