#pragma once

#include "core/HandlerGuard.h"

#include <QString>
#include <utility>

// The one convention of the entry points of the program's loaded libraries (the engine's library, the
// private libraries of PrivateLibrary.h): nothing is thrown across extern "C". An entry point returns
// whether it succeeded and, when not, the message of what it threw in its error text; what it makes goes
// out through its parameters. The caller turns a failure back into the exception its own side throws.
namespace libraryEntry {

// The library's side: runs work; false with the message of whatever it threw in error.
template<typename Work> bool answer(QString& error, Work&& work) noexcept {
    return runGuarded(std::forward<Work>(work), [&error](const QString& message) { error = message; });
}

// The caller's side: throws Failure with the library's message when the call did not succeed.
template<typename Failure> void require(bool succeeded, const QString& error) {
    if (!succeeded) {
        throw Failure(error);
    }
}

} // namespace libraryEntry
