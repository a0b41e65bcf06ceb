#include "platform/ui/Guard.h"

#include "platform/db/Error.h"
#include "platform/db/Quiet.h"
#include "platform/db/Typing.h"
#include "platform/ui/Interaction.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>

#include <new>
#include <stdexcept>

namespace ui {

namespace {

Q_LOGGING_CATEGORY(guardLog, "veskan.ui")

const QString unexpected = QStringLiteral("حدث خطأ غير متوقع فلم تتم العملية");

// An error caught in a destructor or a scope guard is shown from the event loop, where a box
// can open; once the loop has ended it can only be logged.
void reportLater(std::exception_ptr error)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (app && !QCoreApplication::closingDown() && QThread::currentThread() == app->thread()
        && QThread::currentThread()->loopLevel() > 0) {
        QMetaObject::invokeMethod(
            app, [error] { runGuarded([error] { std::rethrow_exception(error); }); },
            Qt::QueuedConnection);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        qCWarning(guardLog, "%s", qUtf8Printable(errorText(e)));
    } catch (...) {
        qCWarning(guardLog, "%s", qUtf8Printable(unexpected));
    }
}

[[maybe_unused]] const bool reporterSet = [] {
    db::setQuietReporter(reportLater);
    return true;
}();

} // namespace

QString errorText(const std::exception &error)
{
    if (const auto *dbError = dynamic_cast<const db::Error *>(&error))
        return dbError->message();
    if (dynamic_cast<const std::bad_alloc *>(&error))
        return QStringLiteral("الذاكرة غير كافية لإتمام العملية");
    // Every layer's errors are runtime errors that say what failed for the user; any other
    // (a library's logic error, a bad cast) has only an English text, for the log.
    if (dynamic_cast<const std::runtime_error *>(&error))
        return QString::fromUtf8(error.what());
    qCWarning(guardLog, "%s", error.what());
    return unexpected;
}

bool runGuarded(const std::function<void()> &handler, QWidget *window)
{
    // (a row the handler makes is the program's until it is over; stopped, what it began in
    // the rows is undone before the user is told why)
    db::HandlerRun run;
    try {
        handler();
        return true;
    } catch (const db::Abort &) {
        run.stopped();
        return false;
    } catch (const InteractionFailure &) {
        // A test script already reported it; showing a box would only repeat the failure.
        run.stopped();
        return false;
    } catch (const std::exception &e) {
        run.stopped();
        try {
            interaction().showError(errorText(e), window);
        } catch (...) {
        }
        return false;
    } catch (...) {
        run.stopped();
        try {
            interaction().showError(unexpected, window);
        } catch (...) {
        }
        return false;
    }
}

} // namespace ui
