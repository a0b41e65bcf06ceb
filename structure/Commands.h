#pragma once

// Everything the structure folder builds and the main window opens: its start windows, the
// windows the shell prepares and its whole commands. Called once from main() before the start
// dialog; calling it again changes nothing.
namespace structure {
void registerCommands();
} // namespace structure
