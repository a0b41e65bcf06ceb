#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

class QWidget;

namespace ui {

// Runs a handler at a point where Qt calls our code (a slot, an event). Whatever the handler
// lets escape is shown in the run-time error box through the interaction service, with the
// window it belongs to; db::Abort is swallowed silently. Nothing escapes into Qt's event loop.
// Returns false when the handler did not complete.
bool runGuarded(const std::function<void()> &handler, QWidget *window = nullptr);

// The text the error box shows for an exception.
QString errorText(const std::exception &error);

// Wraps a handler for connect(): the returned callable takes the signal's arguments and runs
// the handler guarded (with them when it takes them, else without).
//     connect(button, &QPushButton::clicked, this, ui::guard([this] { BT1Click(); }, this));
template<typename Handler>
auto guard(Handler handler, QWidget *window = nullptr)
{
    return [handler = std::move(handler), window](auto &&...args) {
        runGuarded(
            [&] {
                if constexpr (std::is_invocable_v<const Handler &, decltype(args)...>)
                    handler(std::forward<decltype(args)>(args)...);
                else
                    handler(); // the signal's arguments are not wanted
            },
            window);
    };
}

} // namespace ui
