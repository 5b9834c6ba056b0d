#pragma once

#include <QString>
#include <stdexcept>

// Failures of the data layer. The layer never shows anything itself: it throws, and the guard around
// every window handler turns the exception into the error box.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString())
        , text(message) {}
    QString message() const { return text; }

private:
    QString text;
};

// The database file is missing or malformed, a statement failed, or a cursor was used wrongly.
class DatabaseError : public Error {
public:
    using Error::Error;
};

// A text could not be taken as a number or a date.
class ConversionError : public Error {
public:
    using Error::Error;
};
