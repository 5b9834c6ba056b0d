#pragma once

#include "core/Error.h"

#include <QString>
#include <exception>
#include <utility>

// The one guard around a handler: runs work and turns whatever it throws into the message a user
// reads, given to report (the error box, or a signal that reaches one). An Error brings its own
// Russian message; any other exception its text; anything else a plain one. Returns false when work
// threw, so that the steps after it are left undone.
template<typename Work, typename Report> bool runGuarded(Work&& work, Report&& report) {
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const Error& error) {
        report(error.message());
    } catch (const std::exception& error) {
        report(QString::fromUtf8(error.what()));
    } catch (...) {
        report(QStringLiteral("Непредвиденная ошибка."));
    }
    return false;
}
