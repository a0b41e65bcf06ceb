#pragma once

#include "platform/ui/Form.h"

#include <QPointer>

namespace ui {

// For the life of a command: the window in front leaves the front first, and takes it back once
// the command is done when the command left no window in front (not as soon as one of the
// command's windows closes: the command may still reset datasets after it).
class CommandFront
{
public:
    CommandFront();
    ~CommandFront();
    CommandFront(const CommandFront &) = delete;
    CommandFront &operator=(const CommandFront &) = delete;

private:
    QPointer<Form> m_front;
};

} // namespace ui
