#include "platform/ui/Guard.h"

#include "platform/db/Error.h"
#include "platform/ui/Interaction.h"

namespace ui {

QString errorText(const std::exception &error)
{
    if (const auto *dbError = dynamic_cast<const db::Error *>(&error))
        return dbError->message();
    return QString::fromUtf8(error.what());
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
            interaction().showError(QStringLiteral("Exception"), window);
        } catch (...) {
        }
        return false;
    }
}

} // namespace ui
