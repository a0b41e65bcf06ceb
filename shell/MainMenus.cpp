/*
 * Flattens the four tables into one list: a submenu's handlers come before its own entry's,
 * headings with an empty handler add none, and repeats keep their first place.
 */
#include "shell/MainMenus.h"

namespace shell {

namespace {

void collect(const QList<ui::MenuEntry> &entries, QStringList &handlers)
{
    for (const ui::MenuEntry &entry : entries) {
        collect(entry.items, handlers);
        if (!entry.handler.isEmpty() && !handlers.contains(entry.handler))
            handlers.append(entry.handler);
    }
}

} // namespace

QStringList menuHandlers()
{
    QStringList handlers;
    for (const auto &table : {mainMenu2(), mainMenu3(), toolbar2(), toolbar3()})
        collect(table, handlers);
    return handlers;
}

} // namespace shell
