#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The access-code prompt of the main window's guarded commands (module switch, access-codes
// window): the typed code, or nothing when cancelled. The grades folder gives its prompt from
// its registerCommands(); until then the interaction service's password prompt stands in.
namespace shell {

using AccessCodePrompt = std::function<std::optional<QString>(QWidget *parent)>;
extern AccessCodePrompt accessCodePrompt;

std::optional<QString> askAccessCode(QWidget *parent);

} // namespace shell
