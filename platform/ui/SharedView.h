#pragma once

#include "platform/db/Dataset.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <type_traits>

namespace ui {

// What a window needs of datasets it shares with other windows, stated once: the datasets it
// shows (their open state, master link, filter, order and current row by key) and its handlers
// on them. Another window, or the neutral state set before each command, may refilter, relink,
// move or unhook them while the window is behind; the window's Form takes the state when the
// window leaves the front and gives it back when it returns, before formActivate().
//
// What the user typed is stored by the window's Form before the view is taken. A row still in
// edit when the view is taken is set aside and resumed when the window returns, on its own row
// found by the window's key, so that another window's moves neither post it nor carry it onto
// another row.
class SharedView
{
public:
    SharedView();
    ~SharedView();
    SharedView(const SharedView &) = delete;
    SharedView &operator=(const SharedView &) = delete;

    // Masters before their details. key: the fields that find the current row again (empty:
    // the row itself, by its bookmark).
    void watch(db::Dataset &dataset, const QString &key = {});

    // A handler of the window's: set now, taken away (the slot's previous handler back) while
    // the window is behind, set again when it returns. Stating it again replaces the handler.
    template<typename Signature>
    void hook(std::function<Signature> &slot,
              std::type_identity_t<std::function<Signature>> handler)
    {
        Hook &h = hookFor(&slot);
        using Handler = std::function<Signature>;
        h.takeBase = [&slot] { return std::static_pointer_cast<void>(std::make_shared<Handler>(slot)); };
        h.putBase = [&slot](const std::shared_ptr<void> &base) {
            slot = *std::static_pointer_cast<Handler>(base);
        };
        h.set = [&slot, handler = std::move(handler)] { slot = handler; };
        install(h);
    }
    // The datasets stated that are still there, masters first.
    QList<db::Dataset *> datasets() const;

    // Takes the window's handlers away now (a window that closes).
    void unhook();
    bool isHooked() const;

    // The window leaves the front: state taken, typing set aside, handlers taken away. With
    // keepTyping (a window that closes, or leaves for a command), its pending row stays in edit
    // for the close's or the command's own paths to store.
    void leave(bool keepTyping = false);
    bool isLeft() const { return m_left; }
    // The window is in front again: what differs given back (a failure ignored: a row deleted
    // meanwhile stays away), the handlers set again, the typing resumed. True when something
    // differed or was resumed. Nothing when the window had not left. Typing that cannot be
    // resumed (its row deleted or gone from view meanwhile) is told in a warning.
    bool enter();
    // The window is prepared anew: nothing to give back. Typing set aside is posted first
    // (posting it may throw; it is then back in edit).
    void forget();
    // Something typed was set aside (a row merely in edit is not typing).
    bool hasTyping() const;
    // The typing set aside is given back and stored on its row, record by record, each master
    // by `saveOf`'s save when it gives one (the program quitting); a refusal goes to the caller
    // with the row back in edit (db::Abort when a save refused having said why).
    void postTyping(const std::function<std::function<void()>(db::Dataset &)> &saveOf = {});

private:
    struct Watched
    {
        db::Dataset *dataset = nullptr;
        quint64 serial = 0;
        QString key;
    };
    struct Taken
    {
        bool active = false;
        QString filter;
        bool filtered = false;
        QString indexFieldNames;
        QString indexName;
        db::DataSource *master = nullptr;
        QString masterFields;
        QVariantList row;
        db::Bookmark mark;
        db::Dataset::SetAside typing;
    };
    // A handler of the window's on one slot. What the slot held before any window hooked it
    // is kept once per slot, so that it comes back whichever window lets the slot go last.
    struct Hook
    {
        const void *slot = nullptr;
        std::function<std::shared_ptr<void>()> takeBase;
        std::function<void(const std::shared_ptr<void> &)> putBase;
        std::function<void()> set;
        bool installed = false;
    };

    // The datasets stated are still there (the data module outlives no window for sure): a view
    // over datasets gone touches nothing, its hooks included.
    bool alive() const;
    Hook &hookFor(const void *slot);
    void install(Hook &hook);
    void remove(Hook &hook, bool restore);
    // Another window hooked a slot this one held.
    void displaced(const void *slot);
    bool giveBack(const Watched &watched, const Taken &taken);

    QList<Watched> m_watched;
    QList<Taken> m_taken;
    std::vector<std::unique_ptr<Hook>> m_hooks;
    bool m_left = false;
};

} // namespace ui
