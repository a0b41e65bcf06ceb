#include "grades/Commands.h"

#include "grades/passe1.h"
#include "shell/AccessPrompt.h"

namespace grades {

void registerCommands()
{
    // The main window's guarded commands ask through the access-code prompt.
    shell::accessCodePrompt = [](QWidget *parent) { return askAccessCode(parent); };
}

} // namespace grades
