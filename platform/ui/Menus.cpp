#include "platform/ui/Menus.h"

#include "platform/db/Error.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Refusals.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace ui {

Commands::Commands(QWidget *owner)
    : QObject(owner)
    , m_owner(owner)
{
}

Commands::~Commands() = default;

void Commands::setHandler(const QString &handlerName, std::function<void()> handler)
{
    m_handlers.insert(handlerName, std::move(handler));
}

bool Commands::hasHandler(const QString &handlerName) const
{
    return m_handlers.contains(handlerName);
}

bool Commands::run(const QString &handlerName)
{
    const auto handler = m_handlers.value(handlerName);
    if (!handler)
        return false;
    bool stopped = false;
    const bool done = runGuarded(
        [&] {
            try {
                handler();
            } catch (const db::Abort &) {
                stopped = true;
                throw;
            }
        },
        m_owner);
    // Stopped silently by a value a window still holds refused: the command did nothing, so
    // the user is told the refusal again and taken to it.
    if (stopped)
        backToRefusedValue();
    return done;
}

QAction *Commands::makeAction(const MenuEntry &entry, QObject *parent)
{
    auto *action = new QAction(entry.caption, parent);
    if (entry.caption == QLatin1String("-"))
        action->setSeparator(true);
    action->setObjectName(entry.name);
    if (!entry.shortcut.isEmpty())
        action->setShortcut(QKeySequence(entry.shortcut));
    action->setVisible(entry.visible);
    action->setEnabled(entry.enabled);
    action->setCheckable(entry.checkable || entry.checked);
    action->setChecked(entry.checked);
    action->setStatusTip(entry.hint);
    action->setToolTip(entry.hint.isEmpty() ? entry.caption : entry.hint);
    if (!entry.icon.isEmpty())
        action->setIcon(QIcon::fromTheme(entry.icon));
    if (entry.isDefault) {
        QFont f = action->font();
        f.setBold(true);
        action->setFont(f);
    }
    if (!entry.name.isEmpty()) {
        m_actions.insert(entry.name, action);
        if (!m_entryHandlers.contains(entry.name) || !entry.handler.isEmpty())
            m_entryHandlers.insert(entry.name, entry.handler);
    }
    const QString name = entry.name;
    const QString fixedHandler = entry.handler;
    connect(action, &QAction::triggered, this, [this, name, fixedHandler] {
        run(name.isEmpty() ? fixedHandler : m_entryHandlers.value(name));
    });
    return action;
}

void Commands::fill(QMenu *menu, const QList<MenuEntry> &entries)
{
    for (const MenuEntry &entry : entries) {
        if (!entry.items.isEmpty()) {
            QMenu *sub = menu->addMenu(entry.caption);
            sub->setObjectName(entry.name);
            sub->menuAction()->setVisible(entry.visible);
            sub->menuAction()->setEnabled(entry.enabled);
            if (!entry.name.isEmpty())
                m_actions.insert(entry.name, sub->menuAction());
            fill(sub, entry.items);
        } else {
            menu->addAction(makeAction(entry, menu));
        }
    }
}

QMenuBar *Commands::menuBar(const QList<MenuEntry> &entries, QWidget *parent)
{
    auto *bar = new QMenuBar(parent ? parent : m_owner);
    for (const MenuEntry &entry : entries) {
        if (entry.items.isEmpty()) {
            bar->addAction(makeAction(entry, bar));
            continue;
        }
        QMenu *menu = bar->addMenu(entry.caption);
        menu->setObjectName(entry.name);
        menu->menuAction()->setVisible(entry.visible);
        menu->menuAction()->setEnabled(entry.enabled);
        if (!entry.name.isEmpty())
            m_actions.insert(entry.name, menu->menuAction());
        fill(menu, entry.items);
    }
    return bar;
}

QMenu *Commands::menu(const QString &title, const QList<MenuEntry> &entries, QWidget *parent)
{
    auto *menu = new QMenu(title, parent ? parent : m_owner);
    fill(menu, entries);
    return menu;
}

QToolBar *Commands::toolBar(const QString &title, const QList<MenuEntry> &entries,
                            QWidget *parent)
{
    auto *bar = new QToolBar(title, parent ? parent : m_owner);
    // A button with a picture shows it above its caption; one without shows the caption.
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(32, 32));
    for (const MenuEntry &entry : entries) {
        if (entry.caption == QLatin1String("-") && entry.name.isEmpty())
            bar->addSeparator();
        else
            bar->addAction(makeAction(entry, bar));
    }
    return bar;
}

QAction *Commands::action(const QString &name) const
{
    return m_actions.value(name);
}

void Commands::setEntryHandler(const QString &entryName, const QString &handlerName)
{
    m_entryHandlers.insert(entryName, handlerName);
}

QString Commands::entryHandler(const QString &entryName) const
{
    return m_entryHandlers.value(entryName);
}

} // namespace ui
