#include "platform/ui/Guard.h"

#include "platform/db/Error.h"
#include "platform/ui/Interaction.h"

#include <QLoggingCategory>

#include <new>
#include <stdexcept>

namespace ui {

namespace {

Q_LOGGING_CATEGORY(guardLog, "veskan.ui")

const QString unexpected = QStringLiteral("حدث خطأ غير متوقع فلم تتم العملية");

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
    try {
        handler();
        return true;
    } catch (const db::Abort &) {
        return false;
    } catch (const InteractionFailure &) {
        // A test script already reported it; showing a box would only repeat the failure.
        return false;
    } catch (const std::exception &e) {
        try {
            interaction().showError(errorText(e), window);
        } catch (...) {
        }
        return false;
    } catch (...) {
        try {
            interaction().showError(unexpected, window);
        } catch (...) {
        }
        return false;
    }
}

} // namespace ui
