#pragma once

// Everything the pupils folder builds and the main window opens: its start windows, the
// windows it prepares and its whole commands. Called once from main() before the start
// dialog; calling it again changes nothing.
namespace pupils {
void registerCommands();
} // namespace pupils
