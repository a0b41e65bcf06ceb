#pragma once

// Short forms for the menu tables.
#include "platform/ui/Menus.h"

namespace shell {

inline ui::MenuEntry item(const char *name, const char *caption, const char *handler)
{
    return {name, caption, {}, handler};
}

// A toolbar button: its caption under a picture of the icon theme.
inline ui::MenuEntry button(const char *name, const char *caption, const char *handler,
                            const char *icon)
{
    ui::MenuEntry entry{name, caption, {}, handler};
    entry.icon = QString::fromUtf8(icon);
    return entry;
}

// The mode and photo items carry a check mark.
inline ui::MenuEntry check(const char *name, const char *caption, const char *handler)
{
    ui::MenuEntry entry{name, caption, {}, handler};
    entry.checkable = true;
    return entry;
}

inline ui::MenuEntry menu(const char *name, const char *caption, QList<ui::MenuEntry> items)
{
    return {name, caption, {}, {}, std::move(items)};
}

} // namespace shell
