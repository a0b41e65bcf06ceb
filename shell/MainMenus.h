#pragma once

#include "platform/ui/Menus.h"

#include <QList>
#include <QStringList>

// The main window's two menu bars and two toolbars, one pair per mode, as tables: school
// management (MainMenu2, toolbar2) and administration (MainMenu3, toolbar3). No item has a
// shortcut of its own; F7 and F8 belong to the window.
namespace shell {

QList<ui::MenuEntry> mainMenu2();
QList<ui::MenuEntry> mainMenu3();
QList<ui::MenuEntry> toolbar2();
QList<ui::MenuEntry> toolbar3();

// Every handler the four tables name, each once, in the order they first appear.
QStringList menuHandlers();

} // namespace shell
