#pragma once

#include "platform/db/Error.h"

#include <QScopeGuard>

#include <exception>
#include <functional>
#include <utility>

namespace db {

// An error caught where nothing may escape. Without a reporter it is logged; the windows layer
// sets one that shows it in the error box once that can be done safely.
void reportQuietly(std::exception_ptr error) noexcept;
void setQuietReporter(std::function<void(std::exception_ptr)> reporter);

// Runs fn where nothing may escape: a destructor, a scope guard, a close once the event loop
// has ended. Abort (a stop the user was already told of) is dropped; any other error is
// reported through reportQuietly.
template<typename Fn>
void runQuietly(Fn &&fn) noexcept
{
    try {
        std::forward<Fn>(fn)();
    } catch (const Abort &) {
    } catch (...) {
        reportQuietly(std::current_exception());
    }
}

// A scope guard whose body runs quietly: the restore after a print or a loop may meet a
// refusal or a failure, and a throw out of a destructor ends the program.
template<typename Fn>
[[nodiscard]] auto quietGuard(Fn fn)
{
    return qScopeGuard([fn = std::move(fn)]() mutable { runQuietly(fn); });
}

} // namespace db
