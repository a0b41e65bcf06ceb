#include "grades/Commands.h"

namespace grades {

void registerCommands()
{
}

} // namespace grades
