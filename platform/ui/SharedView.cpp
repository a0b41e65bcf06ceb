#include "platform/ui/SharedView.h"

#include "platform/db/StoreTogether.h"

#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/db/Typing.h"
#include "platform/ui/Interaction.h"

#include <QHash>

namespace ui {

namespace {

QVariantList keyOf(db::Dataset &d, const QString &key)
{
    QVariantList values;
    if (d.isActive() && !d.isEmpty() && !key.isEmpty()) {
        for (const QString &field : key.split(QLatin1Char(';')))
            values << d.field(field).value();
    }
    return values;
}

} // namespace

SharedView::SharedView() = default;

SharedView::~SharedView()
{
    // The slots this window holds are let go; their handlers stay only while the datasets do.
    unhook();
}

void SharedView::watch(db::Dataset &dataset, const QString &key)
{
    for (Watched &w : m_watched) {
        if (w.dataset == &dataset) {
            w.serial = dataset.serial();
            w.key = key;
            return;
        }
    }
    m_watched.append({&dataset, dataset.serial(), key});
}

QList<db::Dataset *> SharedView::datasets() const
{
    QList<db::Dataset *> list;
    for (const Watched &w : m_watched) {
        if (db::Dataset::alive(w.dataset, w.serial))
            list << w.dataset;
    }
    return list;
}

bool SharedView::alive() const
{
    for (const Watched &w : m_watched) {
        if (!db::Dataset::alive(w.dataset, w.serial))
            return false;
    }
    return true;
}

SharedView::Hook &SharedView::hookFor(const void *slot)
{
    for (const auto &h : m_hooks) {
        if (h->slot == slot)
            return *h;
    }
    m_hooks.push_back(std::make_unique<Hook>());
    m_hooks.back()->slot = slot;
    return *m_hooks.back();
}

namespace {

// Who holds each hooked slot now, and what it held before any window hooked it.
struct SlotOwner
{
    SharedView *view = nullptr;
    std::shared_ptr<void> base;
};

QHash<const void *, SlotOwner> &slotOwners()
{
    static QHash<const void *, SlotOwner> owners;
    return owners;
}

} // namespace

void SharedView::install(Hook &hook)
{
    SlotOwner &owner = slotOwners()[hook.slot];
    if (owner.view != this) {
        if (owner.view && owner.view->alive()) {
            owner.view->displaced(hook.slot);
        } else {
            owner.base = hook.takeBase();
        }
        owner.view = this;
    }
    hook.installed = true;
    hook.set();
}

void SharedView::remove(Hook &hook, bool restore)
{
    if (!hook.installed)
        return;
    hook.installed = false;
    const auto it = slotOwners().find(hook.slot);
    if (it == slotOwners().end() || it->view != this)
        return;
    if (restore)
        hook.putBase(it->base);
    slotOwners().erase(it);
}

void SharedView::displaced(const void *slot)
{
    for (const auto &h : m_hooks) {
        if (h->slot == slot)
            h->installed = false;
    }
}

void SharedView::unhook()
{
    const bool restore = alive();
    for (const auto &h : m_hooks)
        remove(*h, restore);
}

bool SharedView::isHooked() const
{
    for (const auto &h : m_hooks) {
        if (h->installed)
            return true;
    }
    return false;
}

void SharedView::leave(bool keepTyping)
{
    if (m_left)
        return;
    m_taken.clear();
    if (!alive()) {
        unhook();
        return;
    }
    // What is typed first, so that the rows are taken as they stand without it (an inserted
    // row set aside leaves the cursor on the row it was inserted at).
    // Details before their masters: a new master's row set aside would take its details' with
    // it.
    QList<db::Dataset::SetAside> typing;
    for (qsizetype i = 0; i < m_watched.size(); ++i)
        typing << db::Dataset::SetAside{};
    for (qsizetype i = m_watched.size() - 1; i >= 0; --i) {
        const Watched &w = m_watched[i];
        try {
            if (!keepTyping && w.dataset->isActive())
                typing[i] = w.dataset->setAsideEdit();
        } catch (const db::Error &) {
        } catch (const db::Abort &) {
        }
    }
    for (int i = 0; i < m_watched.size(); ++i) {
        db::Dataset &d = *m_watched[i].dataset;
        Taken t;
        t.active = d.isActive();
        t.filter = d.filter();
        t.filtered = d.isFiltered();
        t.indexFieldNames = d.indexFieldNames();
        t.indexName = d.indexName();
        t.master = d.masterSource();
        t.masterFields = d.masterFields();
        t.row = keyOf(d, m_watched[i].key);
        if (m_watched[i].key.isEmpty() && t.active && !d.isEmpty())
            t.mark = d.bookmark();
        t.typing = typing[i];
        m_taken << t;
    }
    unhook();
    m_left = true;
}

bool SharedView::giveBack(const Watched &w, const Taken &t)
{
    db::Dataset &d = *w.dataset;
    // A row another window leaves in edit is that window's: nothing is moved under it.
    if (d.isEditing())
        return false;
    bool differed = false;
    // (link fields left behind without a master link nothing)
    if (d.masterSource() != t.master || (t.master && d.masterFields() != t.masterFields)) {
        d.setMasterSource(t.master, t.masterFields);
        differed = true;
    }
    if (d.filter() != t.filter) {
        d.setFilter(t.filter);
        differed = true;
    }
    if (d.isFiltered() != t.filtered) {
        d.setFiltered(t.filtered);
        differed = true;
    }
    if (!t.indexName.isEmpty() && d.indexName() != t.indexName) {
        d.setIndexName(t.indexName);
        differed = true;
    } else if (t.indexName.isEmpty() && d.indexFieldNames() != t.indexFieldNames) {
        d.setIndexFieldNames(t.indexFieldNames);
        differed = true;
    }
    if (d.isActive() != t.active) {
        t.active ? d.open() : d.close();
        differed = true;
    }
    if (!t.row.isEmpty() && d.isActive() && keyOf(d, w.key) != t.row) {
        d.locate(w.key, t.row);
        differed = true;
    }
    const auto moved = [&t](const db::Bookmark &now) {
        return now.key != t.mark.key || (t.mark.key == 0 && now.row != t.mark.row);
    };
    if (t.mark.isValid() && d.isActive() && !d.isEmpty() && moved(d.bookmark())) {
        d.gotoBookmark(t.mark);
        differed = true;
    }
    return differed;
}

bool SharedView::enter()
{
    if (!m_left)
        return false;
    m_left = false;
    if (!alive()) {
        m_taken.clear();
        return false;
    }
    bool differed = false;
    for (int i = 0; i < m_watched.size() && i < m_taken.size(); ++i) {
        try {
            differed = giveBack(m_watched[i], m_taken[i]) || differed;
        } catch (const db::Error &) {
        } catch (const db::Abort &) {
        }
    }
    for (const auto &h : m_hooks) {
        if (!h->installed && h->set)
            install(*h);
    }
    bool lost = false;
    for (int i = 0; i < m_watched.size() && i < m_taken.size(); ++i) {
        const Taken &t = m_taken[i];
        if (t.typing.isEmpty())
            continue;
        db::Dataset &d = *m_watched[i].dataset;
        bool resumed = false;
        try {
            resumed = d.resumeEdit(t.typing);
            // Found by the window's key, not by the row number alone: a row deleted meanwhile
            // may have given its number to another record.
            if (resumed && t.typing.state == db::State::Edit && !t.row.isEmpty()
                && keyOf(d, m_watched[i].key) != t.row) {
                d.cancel();
                resumed = false;
            }
        } catch (const db::Error &) {
        } catch (const db::Abort &) {
        }
        differed = differed || resumed;
        lost = lost || (!resumed && t.typing.modified);
    }
    m_taken.clear();
    // The row typed in was deleted meanwhile (another workstation) or no longer shows: what
    // was typed cannot go anywhere else, and the user is told so.
    if (lost) {
        interaction().warning(QStringLiteral(
            "لم يعد السجل الذي كنت تكتب فيه قبل مغادرة هذه النافذة موجودا (حذف أو تغير من مكان "
            "آخر)، فلم يحفظ ما كتبته فيه. اعرض السجل من جديد وأعد كتابة ما يلزم."));
    }
    return differed;
}

bool SharedView::hasTyping() const
{
    if (!m_left)
        return false;
    for (const Taken &t : m_taken) {
        if (t.typing.modified)
            return true;
    }
    return false;
}

void SharedView::postTyping(const db::SaveOf &saveOf)
{
    if (!hasTyping())
        return;
    enter();
    // Record by record, masters first, as a window leaving the front stores them.
    if (!db::storeUserRecords(datasets(), saveOf))
        throw db::Abort();
}

void SharedView::forget()
{
    postTyping();
    m_taken.clear();
    m_left = false;
}

} // namespace ui
