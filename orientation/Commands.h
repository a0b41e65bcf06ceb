#pragma once

// Everything the orientation folder builds and the main window opens: its commands, and the
// report pages it gives to the pupil prints. Called once from main() before the start
// dialog; calling it again changes nothing.
namespace orientation {
void registerCommands();
} // namespace orientation
