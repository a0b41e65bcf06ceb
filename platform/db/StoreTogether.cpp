#include "platform/db/StoreTogether.h"

#include "platform/db/Database.h"
#include "platform/db/Error.h"

namespace db {

namespace {

StoreTogether *s_outermost = nullptr;

} // namespace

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
        for (const auto &transaction : m_transactions)
            transaction->commit();
    } catch (...) {
        for (const auto &transaction : m_transactions)
            transaction->rollback();
        restore();
        throw;
    }
    m_transactions.clear();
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
    restore();
}

void StoreTogether::restore()
{
    // A row stored meanwhile is back in edit as it was; one still in edit is as its save left
    // it (refused, having said why).
    for (const Kept &k : std::as_const(m_kept)) {
        if (!Dataset::alive(k.dataset, k.serial) || k.row.isEmpty() || !k.dataset->isActive()
            || k.dataset->isEditing())
            continue;
        try {
            k.dataset->resumeEdit(k.row);
        } catch (const Error &) {
        } catch (const Abort &) {
        }
    }
}

} // namespace db
