#pragma once

// Everything the grades folder builds and the main window opens: its start windows, the
// windows it prepares and its whole commands. Called once from main() before the start
// dialog; calling it again changes nothing.
namespace grades {
void registerCommands();
} // namespace grades
