#include "core/LibraryEntry.h"

#include "platform/os/FileError.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Whatever the library's side throws comes out as a status and a text, and the caller's side throws the
// failure it names with that text again.
TEST(LibraryEntryTest, WhatTheLibraryThrowsComesBackAsTheCallersOwnFailure) {
    struct Case {
        const char* what;
        std::function<void()> work;
        QString message;
    } cases[] = {
        {"an error of ours", [] { throw Error(QStringLiteral("Сервер недоступен.")); },
         QStringLiteral("Сервер недоступен.")},
        {"a standard exception", [] { throw std::runtime_error("broken"); }, QStringLiteral("broken")},
        {"anything else", [] { throw 42; }, QStringLiteral("Непредвиденная ошибка.")},
    };
    for (const Case& c : cases) {
        QString error;
        const bool succeeded = libraryEntry::answer(error, c.work);
        EXPECT_FALSE(succeeded) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
        try {
            libraryEntry::require<FileError>(succeeded, error);
            ADD_FAILURE() << c.what << ": nothing thrown";
        } catch (const FileError& failure) {
            EXPECT_EQ(failure.message(), c.message) << c.what;
        }
    }
    QString error;
    EXPECT_TRUE(libraryEntry::answer(error, [] {}));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_NO_THROW(libraryEntry::require<FileError>(true, error));
}

} // namespace
