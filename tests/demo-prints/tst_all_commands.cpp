// Every command of the main window's menus and toolbars has a handler once each folder has
// registered its commands, as the program's main() does.
#include "grades/Commands.h"
#include "orientation/Commands.h"
#include "pupils/Commands.h"
#include "shell/Commands.h"
#include "shell/Main1_commands.h"
#include "staff/Commands.h"
#include "structure/Commands.h"

#include <gtest/gtest.h>

TEST(MainWindowCommands, EveryCommandDoesSomething)
{
    shell::registerCommands();
    structure::registerCommands();
    pupils::registerCommands();
    grades::registerCommands();
    orientation::registerCommands();
    staff::registerCommands();
    QStringList unwired;
    for (const shell::CommandInfo &row : shell::commandTable()) {
        // The home screen is made at start, with the main window.
        if (!shell::isWired(row.handler) && row.handler != QLatin1String("ASB12Click"))
            unwired << row.handler;
    }
    unwired.sort();
    EXPECT_TRUE(unwired.isEmpty()) << unwired.join(QLatin1Char(' ')).toStdString();
}
