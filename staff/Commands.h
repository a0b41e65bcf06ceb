#pragma once

// Everything the staff folder builds and the main window opens: the administration-side
// staff file and its commands. Called once from main() before the start dialog; calling it
// again changes nothing.
namespace staff {
void registerCommands();
} // namespace staff
