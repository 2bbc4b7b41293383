// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application error handler. An error raised inside an event handler is not caught
// by the handler itself: it ends that handler, its message is shown in a message box
// (critical icon, the application title as caption) and the program goes on.
//
// Every handler is connected through Guarded(...), which catches at the handler's own
// frame, so an exception never unwinds through Qt's frames; MurmeliApplication::notify
// catches whatever still escapes an event as a backstop. Both end in
// ShowApplicationError.
//
// Errors are std::exception objects whose what() holds Windows-1251 text, like all text
// of the core; code that throws writes its message in Windows-1251 (ToCp1251). A
// FileError, which names a file, is shown by its Text() instead, so that the name reads
// as Qt shows file names even where Windows-1251 has no letter for it.

#include <QString>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

void ShowApplicationError(const QString& message);

// The one message for memory that ran out, wherever in the window it did.
QString OutOfMemoryText();

// The message of an exception for the user: OutOfMemoryText() for std::bad_alloc, a
// FileError's Text(), what() decoded from Windows-1251, or a fixed text for an exception
// of any other type.
QString ErrorMessage(const std::exception_ptr& error);

// Wraps a handler so that an exception it raises ends up in ShowApplicationError. The
// wrapper takes the signal's arguments and passes them on when the handler wants them.
template <class Handler> auto Guarded(Handler handler) {
    return [handler = std::move(handler)](auto&&... args) {
        try {
            if constexpr (std::is_invocable_v<Handler&, decltype(args)...>) {
                std::invoke(handler, std::forward<decltype(args)>(args)...);
            } else {
                std::invoke(handler);
            }
        } catch (...) {
            ShowApplicationError(ErrorMessage(std::current_exception()));
        }
    };
}
