#include "structure/Commands.h"

namespace structure {

void registerCommands()
{
}

} // namespace structure
