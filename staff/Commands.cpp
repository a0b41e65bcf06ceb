#include "staff/Commands.h"

namespace staff {

void registerCommands()
{
}

} // namespace staff
