#include "structure/Commands.h"

#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "shell/StartWindows.h"
#include "structure/affect1.h"

namespace structure {

void registerCommands()
{
    const QString assignments = QStringLiteral("Taffect1");
    if (!shell::isStartWindowRegistered(assignments)) {
        shell::registerStartWindow(assignments, [] {
            delete affect1;
            affect1 = new Taffect1(Main1);
        });
    }
    if (!shell::isCommandWindowRegistered(assignments)) {
        shell::registerCommandWindow(
            assignments, {[]() -> ui::Form * { return affect1; },
                          [](ui::Form &window, const QString &) {
                              static_cast<Taffect1 &>(window).prepare();
                          }});
    }
}

} // namespace structure
