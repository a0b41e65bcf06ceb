#pragma once

#include <QApplication>

#include <functional>

namespace ui {

// The programs' application object: whatever an event or a queued call lets escape is shown in
// the run-time error box (db::Abort silently), as the handler guards do, so that nothing ever
// leaves Qt's event loop as an exception.
class GuardedApplication : public QApplication
{
    Q_OBJECT

public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // One delivery, guarded: false when it threw.
    static bool deliver(const std::function<bool()> &delivery);
};

} // namespace ui
