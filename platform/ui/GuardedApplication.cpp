#include "platform/ui/GuardedApplication.h"

#include "platform/ui/Guard.h"

namespace ui {

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The box names the active window; the event's receiver may be gone by now.
        runGuarded([] { throw; });
        return false;
    }
}

bool GuardedApplication::deliver(const std::function<bool()> &delivery)
{
    try {
        return delivery();
    } catch (...) {
        runGuarded([] { throw; });
        return false;
    }
}

} // namespace ui
