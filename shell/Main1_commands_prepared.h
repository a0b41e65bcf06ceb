#pragma once

// The commands that prepare the data module and open a window given by another folder.
#include <QString>

class TData1;

namespace shell {

struct CommandWindow;

// When the command puts the data module back in its neutral state.
enum class Neutral {
    No,
    First,
    // After the head counts of every class.
    AfterCounts,
    // After keeping the pupils filter in force.
    AfterSavingFilter,
};

enum class Opening {
    // Made for the command, shown modally, released.
    Modal,
    // Made for the command, shown modally; the window frees itself.
    ModalKept,
    // The long-lived window, shown.
    Shown,
    // The long-lived window, shown modally.
    LongLivedModal,
};

using Preparation = void (*)(TData1 &data);

// What a command runs again when its window, still open and prepared for that same command, is
// brought back as the user left it: the steps that compute what the window shows (head counts,
// filters) or hook its handlers, never those that move it.
enum Again : unsigned {
    Nothing = 0,
    // the data module's share before the window's own
    BeforeAgain = 1,
    // the window's own preparation (its handlers)
    PrepareAgain = 2,
    // the data module's share once the window is shown
    AfterAgain = 4,
};

struct PreparedCommand
{
    const char *handler;
    const char *window;
    Neutral neutral;
    Opening opening;
    const char *does;
    // The data module's share: before the window's own, after it (the window about to show),
    // and once the window is shown or, for a modal one, closed.
    Preparation before = nullptr;
    Preparation settle = nullptr;
    Preparation after = nullptr;
    unsigned again = Nothing;
};

const PreparedCommand *preparedCommand(const QString &handler);
// The window the command opens in the menu mode in force: the staff files differ by mode.
QString preparedWindow(const PreparedCommand &command, int modeMenu);
const CommandWindow *commandWindow(const QString &windowName);
// Prepares and opens; nothing at all when its window was not given.
void runPreparedCommand(const PreparedCommand &command, const QString &handler);

} // namespace shell
