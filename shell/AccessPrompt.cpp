/*
 * Routes a request for an access code to whichever prompt is installed at the time of the call.
 */
#include "shell/AccessPrompt.h"

#include "platform/ui/Interaction.h"

namespace shell {

AccessCodePrompt accessCodePrompt;

std::optional<QString> askAccessCode(QWidget *parent)
{
    // Calling an empty std::function throws std::bad_function_call, hence the test.
    if (accessCodePrompt)
        return accessCodePrompt(parent);
    return ui::interaction().password(QStringLiteral("VESKAN"),
                                      QString::fromUtf8("أدخل رمز المستعمل من فضلك "), parent);
}

} // namespace shell
