#include "orientation/Commands.h"

namespace orientation {

void registerCommands()
{
}

} // namespace orientation
